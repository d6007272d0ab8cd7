#pragma once
// The store of named assets that the game finds its pictures, fonts, sounds and data in, and
// the queue that fills it from files a little at a time through the frame loop.

#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>
#include <pugixml.hpp>

#include "vexel/text/BitmapFont.h"
#include "vexel/textures/Texture.h"
#include "vexel/textures/TextureAtlas.h"

namespace vexel {

/// An encoded sound kept until the sound system decodes it.
struct SoundAsset {
    std::string name;
    /// Lower-case file extension without the dot ("mp3", "wav", "ogg").
    std::string format;
    std::vector<uint8_t> bytes;
};

/// Named textures, texture atlases, bitmap fonts, sounds, XML documents, data objects (parsed
/// JSON) and raw bytes. Assets are named after their file without the extension; adding an
/// asset under a name its kind already holds replaces it (logged).
///
/// Files are enqueued, then loadQueue() starts the load and every step() (called once a frame)
/// handles a bounded number of files, so the game thread stays responsive. Bad files are
/// logged and skipped; the load always completes, reporting progress 0..1 and finally 1.0.
class AssetManager {
public:
    using Progress = std::function<void(double ratio)>;

    /// `scaleFactor` is the scale of textures whose names carry no "_MD", "_SD" or "_HD" suffix.
    explicit AssetManager(double scaleFactor = 1.0);

    double scaleFactor() const { return scaleFactor_; }
    void setScaleFactor(double scale) { scaleFactor_ = scale > 0 ? scale : 1.0; }
    /// The scale of a texture of this name: 0.5, 1 or 2 by its suffix, else the manager's.
    double scaleForName(const std::string& name) const;

    // Adding directly.
    void addTexture(const std::string& name, std::shared_ptr<Texture> texture);
    void addTextureAtlas(const std::string& name, std::shared_ptr<TextureAtlas> atlas);
    /// Keeps a bitmap font and registers it for text under `name`.
    void addBitmapFont(const std::string& name, std::shared_ptr<BitmapFont> font);
    void addSound(const std::string& name, std::shared_ptr<SoundAsset> sound);
    void addXml(const std::string& name, std::shared_ptr<pugi::xml_document> xml);
    void addObject(const std::string& name, std::shared_ptr<nlohmann::json> object);
    void addByteArray(const std::string& name, std::shared_ptr<std::vector<uint8_t>> bytes);

    // Looking up. Every getter gives nullptr when the name is unknown.
    /// A single texture of that name, else the first atlas region of that name (atlases by name).
    std::shared_ptr<Texture> getTexture(const std::string& name) const;
    /// Single textures and atlas regions whose names begin with `prefix`, ascending by name.
    std::vector<std::shared_ptr<Texture>> getTextures(const std::string& prefix = "") const;
    std::vector<std::string> getTextureNames(const std::string& prefix = "") const;
    std::shared_ptr<TextureAtlas> getTextureAtlas(const std::string& name) const;
    /// Atlas names, ascending.
    std::vector<std::string> getTextureAtlasNames() const;
    std::shared_ptr<BitmapFont> getBitmapFont(const std::string& name) const;
    std::shared_ptr<SoundAsset> getSound(const std::string& name) const;
    std::vector<std::string> getSoundNames() const;
    std::shared_ptr<pugi::xml_document> getXml(const std::string& name) const;
    std::vector<std::string> getXmlNames() const;
    std::shared_ptr<nlohmann::json> getObject(const std::string& name) const;
    std::vector<std::string> getObjectNames() const;
    std::shared_ptr<std::vector<uint8_t>> getByteArray(const std::string& name) const;

    // Removing (the assets live on where they are still used).
    void removeTexture(const std::string& name);
    void removeTextureAtlas(const std::string& name);
    void removeBitmapFont(const std::string& name);
    void removeSound(const std::string& name);
    void removeXml(const std::string& name);
    void removeObject(const std::string& name);
    void removeByteArray(const std::string& name);
    /// Forgets every asset and the queue (a load under way stops without calling back).
    void purge();

    // Loading.
    /// Queues a file, or every file under a folder (sorted by path, hidden files left out).
    void enqueue(const std::filesystem::path& path);
    /// Queues one file under a name of the caller's choice.
    void enqueueWithName(const std::filesystem::path& file, const std::string& name);
    size_t numQueuedAssets() const { return queue_.size(); }
    /// Starts loading what is queued; false (logged) when a load is already under way.
    bool loadQueue(Progress onProgress);
    bool isLoading() const { return loading_; }
    /// Does one frame's share of the load; true while the load goes on.
    bool step();
    /// Files handled per step (at least one).
    void setFilesPerStep(int count) { filesPerStep_ = count > 0 ? count : 1; }

private:
    struct Queued {
        std::filesystem::path path;
        std::string name;
    };
    struct Deferred {
        std::string name;
        std::shared_ptr<pugi::xml_document> doc;
    };

    void loadFile(const Queued& item);
    void loadPicture(const Queued& item);
    void loadXml(const Queued& item, bool fontOnly);
    void loadJson(const Queued& item);
    void loadSound(const Queued& item, const std::string& format);
    void loadBytes(const Queued& item);
    void processDeferred();
    void makeAtlas(const Deferred& d);
    void makeFont(const Deferred& d);
    void finish();
    void report(double ratio);

    double scaleFactor_;
    std::map<std::string, std::shared_ptr<Texture>> textures_;
    std::map<std::string, std::shared_ptr<TextureAtlas>> atlases_;
    std::map<std::string, std::shared_ptr<BitmapFont>> fonts_;
    std::map<std::string, std::shared_ptr<SoundAsset>> sounds_;
    std::map<std::string, std::shared_ptr<pugi::xml_document>> xmls_;
    std::map<std::string, std::shared_ptr<nlohmann::json>> objects_;
    std::map<std::string, std::shared_ptr<std::vector<uint8_t>>> bytes_;

    std::deque<Queued> queue_;
    std::deque<Queued> loadingQueue_;
    std::vector<Deferred> deferred_;
    size_t total_ = 0;
    size_t done_ = 0;
    bool loading_ = false;
    int filesPerStep_ = 2;
    Progress onProgress_;
};

}  // namespace vexel

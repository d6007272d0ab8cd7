#pragma once
// Reading the content folder into the shared asset store, group by group.

#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>
#include <pugixml.hpp>

#include "game/utils/cache/AssetsCache.h"
#include "vexel/events/Subscription.h"
#include "vexel/runtime/ListenerList.h"
#include "vexel/textures/Texture.h"

namespace nestora {

/// What the bytes of a source are taken for.
enum class AssetKind { Sound, Picture, Json, Xml, Bytes };

/// Loads the content folder's files into the asset store in groups: the start-up group once,
/// one group per map location, and the in-level group around each level. A group comes from
/// its disk cache when there is one; otherwise its files are read, at most three at a time,
/// the last queued first, each read completing on a later pass of the frame loop, and the
/// cache is written when the group is complete and every one of its files was read. A read
/// that fails is logged and skipped, so every group completes. A cache that lacks a file the
/// group's folders hold is rebuilt from the files.
class AssetLoader {
public:
    using Callback = std::function<void()>;
    using LocationCallback = std::function<void(int32_t location)>;

    static constexpr int MAX_COUTN_LOAD = 3;
    static inline const std::string TEXTURES_PREFIX = "textures/";

    static AssetLoader& instance();
    /// Drops the loader (reads under way are forgotten), for tests.
    static void resetInstance();

    // Queueing.
    /// A file or folder: absolute, or relative to the content folder. Folders are walked
    /// depth first in name order, hidden entries left out; files are also recorded.
    void add(const std::filesystem::path& fileOrFolder);
    void add(const std::vector<std::filesystem::path>& sources);
    /// An address text (a local path), queued but never recorded and so never unloaded.
    void addAddress(const std::string& address);

    /// Reads the queue as a group and calls back once, when every asset is in.
    void load(Callback callback);

    // Groups.
    void loadForBegin(Callback callback = nullptr);
    void loadLocations(std::vector<int32_t> locs, Callback callback = nullptr,
                       LocationCallback forEachCallback = nullptr);
    void unloadLocation(int32_t location);
    void loadIngame(Callback callback);
    void unloadIngame();
    /// Loads the neighbours of the map's centre location.
    void loadMap(Callback callback);
    /// The neighbours of the last played location, or every loaded location with `all`.
    void unloadMap(bool all = false);
    /// Forgets the assets recorded from folders named `category`.
    void removeResourcesInCategory(const std::string& category);

    /// Reads every texture made from a file again (the GPU context was lost and restored).
    void restoreTextures();

    /// Locations whose assets are loaded, in the order their loads finished.
    std::vector<int32_t> locationsLodedList;
    bool isLoading() const { return busy_; }
    /// A restore of textures is under way.
    bool isRestoring() const { return restoring_; }
    bool isLocationLoading(int32_t location) const { return waiters_.count(location) != 0; }

    /// Where the map's centre comes from: the player's current location and the location of
    /// the last level played (the player record installs them).
    struct PlayerLocations {
        std::function<int32_t()> loc;
        std::function<int32_t()> lastLocaton;
    };
    static PlayerLocations& playerLocations();

    /// Hears every localisation document as it is filed (the localisation takes it here).
    vexel::Subscription onLocalization(
        std::function<void(const std::string& language, std::shared_ptr<pugi::xml_document> doc)> listener);

    /// The asset name of a source: file name without folder and last extension, "%20" a blank.
    static std::string assetName(const std::string& address);
    /// The lower-case extension of a source, cut before any "?".
    static std::string extensionOf(const std::string& address);
    /// The kind of a source by its extension, then by its first significant byte.
    static AssetKind kindOf(const std::string& extension, const std::vector<uint8_t>& bytes);

    /// The recorded list: name and address of every asset read from a folder or a cache.
    struct Recorded {
        std::string name;
        std::string url;
    };
    const std::vector<Recorded>& recorded() const { return recorded_; }
    /// Reads under way now (never more than MAX_COUTN_LOAD).
    int runningCount() const { return static_cast<int>(running_.size()); }
    /// The most reads that were ever under way at once (for checks of the limit).
    int peakRunning() const { return peakRunning_; }

    AssetLoader(const AssetLoader&) = delete;
    AssetLoader& operator=(const AssetLoader&) = delete;
    ~AssetLoader();

private:
    AssetLoader();

    struct Named {
        std::string name;
        std::string url;
    };
    struct Running {
        uint64_t id = 0;
        Named asset;
        std::string extension;
        bool started = false;
        bool read = false;  // its bytes are in; the hand-over may still wait
    };
    struct ReadResult {
        uint64_t id = 0;
        Named asset;
        std::string extension;
        std::optional<std::vector<uint8_t>> bytes;
        std::optional<vexel::PixelBuffer> pixels;
        std::string error;
    };
    struct Deferred {
        std::string name;
        std::string url;
        std::shared_ptr<pugi::xml_document> doc;
    };

    void addFolder(const std::filesystem::path& folder, int depth = 0);
    void queueFile(const std::filesystem::path& file);
    void validMaxActiveLoad();
    void startRead(const Running& entry);
    void postDrain();
    void drain();
    static ReadResult readNow(const Named& asset, const std::string& extension);
    void handOver(std::function<void()> step);
    void onRead(ReadResult result);
    void takeIn(ReadResult& result);
    void takeInPicture(const Named& asset, vexel::PixelBuffer pixels);
    void takeInXml(const Named& asset, std::shared_ptr<pugi::xml_document> doc);
    void finishRead(uint64_t id);
    void complete();
    void loadFromCache(std::unique_ptr<AssetsCache> cache, Callback callback);
    void takeInCached(const AssetsCache::Entry& entry);
    void processXmls();
    void makeAtlas(const Deferred& d);
    void makeFont(const Deferred& d);
    void keepLocalization(const Deferred& d);
    void resetGroup();

    /// Runs a group now, or after the group under way (callers chain, but need not).
    void startGroup(std::function<void()> start);
    void loadGroup(std::unique_ptr<AssetsCache> cache, const std::vector<std::string>& folders,
                   Callback callback);
    /// The first file of the listing that the cache holds nothing for, if any.
    static std::optional<std::string> firstUncached(const AssetsCache& cache, const std::deque<Named>& files);
    void loadLocation(int32_t location, Callback callback);
    void nextLocation(std::shared_ptr<std::deque<int32_t>> left, Callback callback, LocationCallback each);
    void postRestoreStep();
    void restoreStep();
    void attachRestore(const std::shared_ptr<vexel::Texture>& texture, const std::string& url);

    std::deque<Named> queue_;
    std::vector<Running> running_;
    std::vector<Deferred> deferred_;
    std::vector<Recorded> recorded_;
    std::unique_ptr<AssetsCache> cache_;
    Callback callback_;
    bool busy_ = false;
    std::deque<std::function<void()>> waitingGroups_;
    std::map<int32_t, std::vector<Callback>> waiters_;
    // Texture sources made from files, with their address, for a restore.
    std::vector<std::pair<std::weak_ptr<vexel::TextureSource>, std::string>> restorable_;
    std::deque<std::pair<std::weak_ptr<vexel::TextureSource>, std::string>> restoreQueue_;
    bool restoring_ = false;
    int peakRunning_ = 0;
    uint64_t nextReadId_ = 1;
    bool drainPosted_ = false;
    // Files of the group under way that could not be read or parsed: its cache is not written.
    int unreadFiles_ = 0;
    // Hand-overs held while a device application is in the background.
    std::vector<std::function<void()>> heldBack_;
    vexel::Subscription activation_;
    vexel::ListenerList<void(const std::string&, std::shared_ptr<pugi::xml_document>)> localizationListeners_;
    // Completions posted by an earlier loader are ignored once it is gone.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace nestora

#pragma once
// One asset group kept on disk in decoded form, so later runs read one file instead of
// walking folders, decoding pictures and parsing documents.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>
#include <pugixml.hpp>

#include "vexel/assets/AssetManager.h"
#include "vexel/textures/Texture.h"

namespace nestora {

/// A decoded asset as the cache files it: a sound, a picture's pixels, an XML document, the
/// bytes of any other file, or a parsed JSON value.
using CachedAsset = std::variant<std::shared_ptr<vexel::SoundAsset>, std::shared_ptr<vexel::PixelBuffer>,
                                 std::shared_ptr<pugi::xml_document>, std::shared_ptr<std::vector<uint8_t>>,
                                 std::shared_ptr<nlohmann::json>>;

/// The group cache "cache/<name>.bin" under the storage folder: a zlib stream of a CBOR record
/// with one map per kind (name -> data and source address). The base class has no name; the
/// subclasses name the start-up, location and in-level groups.
class AssetsCache {
public:
    /// One filed asset with the address it was read from.
    struct Entry {
        std::string name;
        CachedAsset asset;
        std::string url;
    };

    AssetsCache() = default;
    virtual ~AssetsCache() = default;
    AssetsCache(const AssetsCache&) = delete;
    AssetsCache& operator=(const AssetsCache&) = delete;

    virtual std::string name() const { return ""; }
    virtual std::string dirName() const { return CACHE_DIR; }
    /// The group's file under the storage folder.
    virtual std::filesystem::path getFile() const;
    /// The cache is on and the group's file exists.
    virtual bool isCached() const;
    /// Files the asset into the map of its kind; pictures and bytes are copied.
    virtual void push(const std::string& assetName, const CachedAsset& asset, const std::string& url);
    /// Sounds, pictures, documents, bytes, then JSON values.
    virtual std::vector<Entry> getAll() const;
    /// Writes the group's file unless the disk lacks the room (logged and alerted).
    virtual bool write();
    /// Fills the maps from the group's file; false (logged) when it cannot be read back.
    virtual bool read();
    virtual void destroy();

    /// Deletes the whole cache folder.
    static void clear();

    static inline const std::string CACHE_DIR = "cache";

    /// The built-in text of a key (the alert of a full disk); replaced by the localisation.
    static std::function<std::string(const std::string& key)>& embedText();

    /// The serialised and compressed record of the maps (what write() puts on disk).
    std::string encode() const;
    /// Takes the maps from the bytes of a file; false when they are no record of ours.
    bool decode(std::string_view compressed);

private:
    using Map = std::map<std::string, Entry>;
    std::optional<Map> sounds_, bitmaps_, xmls_, byteArrays_, jsons_;
};

}  // namespace nestora

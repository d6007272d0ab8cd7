#include "game/utils/cache/AssetsCache.h"

#include <sstream>
#include <string_view>
#include <system_error>

#include "game/mobile/Config.h"
#include "game/utils/Log.h"
#include "game/utils/LogText.h"
#include "vexel/assets/FileBytes.h"
#include "vexel/codec/DeflateStream.h"
#include "vexel/codec/InflateStream.h"
#include "vexel/codec/Xml.h"
#include "vexel/runtime/TestReset.h"
#include "vexel/services/AtomicFile.h"
#include "vexel/services/NativeAlert.h"
#include "vexel/services/StorageFolder.h"
#include "vexel/textures/UndrawnPixels.h"

namespace nestora {

namespace {

using nlohmann::json;

// Fast compression: the file is written once, behind the preloader, and pixels dominate it.
constexpr int kCompressionLevel = 1;
constexpr double kBytesPerMb = 1048576.0;

// Field names of the record, one per kind of asset.
constexpr const char* kSounds = "sounds";
constexpr const char* kBitmaps = "bitmaps";
constexpr const char* kXmls = "xmls";
constexpr const char* kByteArrays = "byteArrays";
constexpr const char* kJsons = "jsons";

std::string sizeInMb(size_t bytes) {
    return LogText::number(static_cast<double>(bytes) / kBytesPerMb);
}

std::string xmlText(const pugi::xml_document& doc) {
    std::ostringstream out;
    doc.save(out, "", pugi::format_raw, pugi::encoding_utf8);
    return out.str();
}

std::vector<uint8_t>* binaryOf(json& j) {
    return j.is_binary() ? &j.get_binary() : nullptr;
}

// The asset of one kind back from its CBOR form; nothing when the data is not of that kind. The
// bytes are moved out of `data`, not copied: a group's pixels then live once while it is read.
std::optional<CachedAsset> assetOf(const std::string& kind, const std::string& name, json& data) {
    if (kind == kSounds) {
        if (!data.is_object() || !data.contains("format") || !data["format"].is_string()) return std::nullopt;
        auto* bytes = data.contains("bytes") ? binaryOf(data["bytes"]) : nullptr;
        if (!bytes) return std::nullopt;
        return CachedAsset{std::make_shared<vexel::SoundAsset>(
            vexel::SoundAsset{name, data["format"].get<std::string>(), std::move(*bytes)})};
    }
    if (kind == kBitmaps) {
        if (!data.is_object() || !data.contains("w") || !data.contains("h") ||
            !data["w"].is_number_integer() || !data["h"].is_number_integer())
            return std::nullopt;
        auto* rgba = data.contains("rgba") ? binaryOf(data["rgba"]) : nullptr;
        const auto w = data["w"].get<int64_t>(), h = data["h"].get<int64_t>();
        // Left out on reading (RecordParser): the picture's size alone, its texture decodes it later.
        const bool leftOut = rgba && rgba->empty() && !vexel::undrawnPixelsKept();
        if (!rgba || w <= 0 || h <= 0 || w > 16384 || h > 16384 ||
            (!leftOut && rgba->size() != static_cast<size_t>(w) * static_cast<size_t>(h) * 4))
            return std::nullopt;
        auto pixels = std::make_shared<vexel::PixelBuffer>();
        pixels->width = static_cast<int>(w);
        pixels->height = static_cast<int>(h);
        pixels->rgba = std::move(*rgba);
        pixels->rgba.shrink_to_fit();  // read byte by byte, its capacity may have run ahead
        return CachedAsset{pixels};
    }
    if (kind == kXmls) {
        if (!data.is_string()) return std::nullopt;
        std::shared_ptr<pugi::xml_document> doc = vexel::loadXml(data.get_ref<const std::string&>());
        if (!doc) return std::nullopt;
        return CachedAsset{doc};
    }
    if (kind == kByteArrays) {
        auto* bytes = binaryOf(data);
        if (!bytes) return std::nullopt;
        return CachedAsset{std::make_shared<std::vector<uint8_t>>(std::move(*bytes))};
    }
    return CachedAsset{std::make_shared<nlohmann::json>(std::move(data))};
}

// The parts of the record's CBOR form, written straight into the compressed stream.
class CborWriter {
public:
    explicit CborWriter(vexel::DeflateStream& out) : out_(out) {}
    void map(size_t count) { head(5, count); }
    void text(const std::string& value) {
        head(3, value.size());
        out_.write(value.data(), value.size());
    }
    void bytes(const std::vector<uint8_t>& value) {
        head(2, value.size());
        out_.write(value.data(), value.size());
    }
    void value(const json& value) {
        const std::vector<uint8_t> encoded = json::to_cbor(value);
        out_.write(encoded.data(), encoded.size());
    }

private:
    // A major type with its count, in the shortest form.
    void head(uint8_t major, uint64_t count) {
        uint8_t buffer[9];
        size_t length = 0;
        const auto put = [&](int extra, int bytes) {
            buffer[length++] = static_cast<uint8_t>(major << 5 | extra);
            for (int i = bytes - 1; i >= 0; --i) buffer[length++] = static_cast<uint8_t>(count >> (8 * i));
        };
        if (count < 24)
            put(static_cast<int>(count), 0);
        else if (count <= 0xFF)
            put(24, 1);
        else if (count <= 0xFFFF)
            put(25, 2);
        else if (count <= 0xFFFFFFFFu)
            put(26, 4);
        else
            put(27, 8);
        out_.write(buffer, length);
    }

    vexel::DeflateStream& out_;
};

// One asset's data in the record (what the reading side's assetOf takes back).
void writeData(CborWriter& cbor, const CachedAsset& asset) {
    if (auto* s = std::get_if<std::shared_ptr<vexel::SoundAsset>>(&asset)) {
        cbor.map(2);
        cbor.text("bytes");
        cbor.bytes((*s)->bytes);
        cbor.text("format");
        cbor.text((*s)->format);
    } else if (auto* b = std::get_if<std::shared_ptr<vexel::PixelBuffer>>(&asset)) {
        cbor.map(3);
        cbor.text("h");
        cbor.value((*b)->height);
        cbor.text("rgba");
        cbor.bytes((*b)->rgba);
        cbor.text("w");
        cbor.value((*b)->width);
    } else if (auto* x = std::get_if<std::shared_ptr<pugi::xml_document>>(&asset)) {
        cbor.text(xmlText(**x));
    } else if (auto* a = std::get_if<std::shared_ptr<std::vector<uint8_t>>>(&asset)) {
        cbor.bytes(**a);
    } else {
        cbor.value(*std::get<std::shared_ptr<nlohmann::json>>(asset));
    }
}

// Builds the record from its CBOR form. Where pictures hold no pixels until they are drawn (a
// headless run that draws only its screenshots), the bytes of the pictures are left out as they
// are read: the textures decode them again from their files when drawn, and a group never has
// its pixels in memory all at once.
class RecordParser : public nlohmann::detail::json_sax_dom_parser<json> {
public:
    RecordParser(json& record, bool keepPictures)
        : json_sax_dom_parser(record, false), keepPictures_(keepPictures) {}

    bool start_object(std::size_t length) {
        ++depth_;
        return json_sax_dom_parser::start_object(length);
    }
    bool end_object() {
        --depth_;
        return json_sax_dom_parser::end_object();
    }
    bool key(std::string& name) {
        if (depth_ == 1) inPictures_ = name == kBitmaps;
        return json_sax_dom_parser::key(name);
    }
    bool binary(json::binary_t& bytes) {
        if (!keepPictures_ && inPictures_) {
            json::binary_t none;
            return json_sax_dom_parser::binary(none);
        }
        return json_sax_dom_parser::binary(bytes);
    }

private:
    bool keepPictures_;
    bool inPictures_ = false;
    int depth_ = 0;
};

}  // namespace

std::function<std::string(const std::string&)>& AssetsCache::embedText() {
    static std::function<std::string(const std::string&)> text = [](const std::string& key) -> std::string {
        if (key == "TitleSpaceError") return "Недостаточно места на диске";
        if (key == "MsgSpaceError") return "Освободите место на диске и перезапустите игру.";
        return key;
    };
    return text;
}

std::filesystem::path AssetsCache::getFile() const {
    return vexel::StorageFolder::instance().dataDir() / dirName() / (name() + ".bin");
}

bool AssetsCache::isCached() const {
    std::error_code ec;
    return Config::USE_ASSET_CACHE && std::filesystem::is_regular_file(getFile(), ec);
}

void AssetsCache::push(const std::string& assetName, const CachedAsset& asset, const std::string& url) {
    std::optional<Map>* map = &jsons_;
    CachedAsset copy = asset;
    if (std::holds_alternative<std::shared_ptr<vexel::SoundAsset>>(asset)) {
        map = &sounds_;
    } else if (auto* b = std::get_if<std::shared_ptr<vexel::PixelBuffer>>(&asset)) {
        map = &bitmaps_;
        copy = std::make_shared<vexel::PixelBuffer>(**b);  // the loader frees its own pixels
    } else if (std::holds_alternative<std::shared_ptr<pugi::xml_document>>(asset)) {
        map = &xmls_;
    } else if (auto* a = std::get_if<std::shared_ptr<std::vector<uint8_t>>>(&asset)) {
        map = &byteArrays_;
        copy = std::make_shared<std::vector<uint8_t>>(**a);
    }
    if (!*map) map->emplace();
    (**map)[assetName] = Entry{assetName, std::move(copy), url};
}

std::vector<AssetsCache::Entry> AssetsCache::getAll() const {
    std::vector<Entry> all;
    for (const auto* map : {&sounds_, &bitmaps_, &xmls_, &byteArrays_, &jsons_}) {
        if (!*map) continue;
        for (const auto& [key, entry] : **map) all.push_back(entry);
    }
    return all;
}

std::string AssetsCache::encode() const {
    // Written as it is compressed: the pixels go from the maps into the stream once, with no
    // record or uncompressed form of the whole group beside them.
    vexel::DeflateStream out(kCompressionLevel);
    CborWriter cbor(out);
    const std::pair<const char*, const std::optional<Map>*> maps[] = {{kSounds, &sounds_},
                                                                      {kBitmaps, &bitmaps_},
                                                                      {kXmls, &xmls_},
                                                                      {kByteArrays, &byteArrays_},
                                                                      {kJsons, &jsons_}};
    size_t present = 0;
    for (const auto& [field, map] : maps) present += map->has_value();
    cbor.map(present);
    for (const auto& [field, map] : maps) {
        if (!*map) continue;
        cbor.text(field);
        cbor.map((*map)->size());
        for (const auto& [key, entry] : **map) {
            cbor.text(key);
            cbor.map(2);
            cbor.text("data");
            writeData(cbor, entry.asset);
            cbor.text("url");
            cbor.text(entry.url);
        }
    }
    return out.finish();
}

bool AssetsCache::decode(std::string_view compressed) {
    // Inflated as it is parsed: the group's pixels are in memory once, in the record, never also
    // as one uncompressed buffer (a start-up group at the HD scale is some 170 MB of them).
    vexel::InflateStream stream(compressed);
    json record;
    RecordParser parser(record, vexel::undrawnPixelsKept());
    const bool parsed = json::sax_parse(stream.begin(), vexel::InflateStream::end(), &parser,
                                        json::input_format_t::cbor, true);
    if (!parsed || parser.is_errored() || !stream.complete() || !record.is_object()) return false;
    std::optional<Map> fresh[5];
    const char* fields[] = {kSounds, kBitmaps, kXmls, kByteArrays, kJsons};
    for (int i = 0; i < 5; ++i) {
        auto it = record.find(fields[i]);
        if (it == record.end()) continue;
        if (!it->is_object()) return false;
        fresh[i].emplace();
        for (auto& [key, value] : it->items()) {
            if (!value.is_object() || !value.contains("data") || !value.contains("url") ||
                !value["url"].is_string())
                return false;
            auto asset = assetOf(fields[i], key, value["data"]);
            if (!asset) return false;
            (*fresh[i])[key] = Entry{key, std::move(*asset), value["url"].get<std::string>()};
        }
    }
    sounds_ = std::move(fresh[0]);
    bitmaps_ = std::move(fresh[1]);
    xmls_ = std::move(fresh[2]);
    byteArrays_ = std::move(fresh[3]);
    jsons_ = std::move(fresh[4]);
    return true;
}

bool AssetsCache::write() {
    const std::string content = encode();
    auto& storage = vexel::StorageFolder::instance();
    const auto free = storage.freeSpaceBytes();
    if (free && *free <= content.size()) {
        Log::add("[AssetsCache] Disk is full");
        vexel::NativeAlert::show(embedText()("TitleSpaceError"), embedText()("MsgSpaceError"), {"OK"},
                                 nullptr);
        return false;
    }
    const auto file = getFile();
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    storage.markDoNotBackUp(file);
    if (!vexel::AtomicFile::write(file, content)) {
        Log::add("[AssetsCache] cannot write", file.string());
        return false;
    }
    Log::add("Write " + name() + " cache, file size = " + sizeInMb(content.size()) + " mb");
    return true;
}

bool AssetsCache::read() {
    std::string error;
    auto bytes = vexel::readFileBytes(getFile(), &error);
    if (!bytes) {
        Log::add("[AssetsCache] cannot read", name(), error);
        return false;
    }
    if (!decode(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()))) {
        Log::add("[AssetsCache] damaged cache file", getFile().string());
        return false;
    }
    Log::add("Read " + name() + " cache, file size = " + sizeInMb(bytes->size()) + " mb");
    return true;
}

void AssetsCache::destroy() {
    sounds_.reset();
    bitmaps_.reset();
    xmls_.reset();
    byteArrays_.reset();
    jsons_.reset();
}

void AssetsCache::clear() {
    const auto dir = vexel::StorageFolder::instance().dataDir() / CACHE_DIR;
    std::error_code ec;
    if (std::filesystem::is_directory(dir, ec)) std::filesystem::remove_all(dir, ec);
}

namespace {
const vexel::TestReset resetsAssetsCache{vexel::ResetStage::Services, &AssetsCache::clear};
}  // namespace

}  // namespace nestora

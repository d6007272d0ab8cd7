/*
 * Loads files into maps by name and hands out shared pointers to what they hold, or null for an
 * unknown name. Paths are queued first, loadQueue takes the queue over, and each step call then
 * loads a few files, choosing a loader by extension. Atlas and font documents are set aside until
 * the queue is empty, because they need pictures that may come later in it. A file that cannot be
 * read or parsed is logged and skipped, and the load goes on. Fonts are also entered in the shared
 * FontRegistry, so adding and removing them must keep both places in step.
 */
#include "vexel/assets/AssetManager.h"

#include <algorithm>
#include <cctype>
#include <system_error>

#include "vexel/assets/FileBytes.h"
#include "vexel/runtime/LogSink.h"

namespace vexel {

namespace {

void log(const std::string& message) {
    logLine("[AssetManager] " + message);
}

// Gives the extension without its dot, so "Hero.PNG" gives "png" and a file without an extension
// gives an empty string.
std::string lowerExtension(const std::filesystem::path& path) {
    std::string ext = path.extension().string();
    if (!ext.empty() && ext[0] == '.') ext.erase(0, 1);
    // The parameter is an unsigned char because tolower is undefined for negative values, which a
    // plain char can hold for bytes above 127.
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return ext;
}

bool endsWith(const std::string& s, const std::string& tail) {
    // The size test must come first: without it the subtraction would wrap for a string shorter
    // than the tail.
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

template <typename Map, typename Value>
void put(Map& map, const std::string& name, Value value, const char* kind) {
    // The last asset added under a name wins. Code that already holds the old one keeps it alive
    // through its own pointer.
    if (map.count(name)) log(std::string("replaced ") + kind + ": " + name);
    map[name] = std::move(value);
}

template <typename Map>
typename Map::mapped_type find(const Map& map, const std::string& name) {
    // Looks up without inserting, so asking for an unknown name leaves no empty entry behind.
    auto it = map.find(name);
    return it == map.end() ? nullptr : it->second;
}

// Returns a copy of the names, so a caller can erase from the map while going through them, as
// purge does with the fonts.
template <typename Map>
std::vector<std::string> keys(const Map& map) {
    std::vector<std::string> out;
    out.reserve(map.size());
    for (const auto& entry : map) out.push_back(entry.first);
    return out;
}

std::string baseName(const std::string& file) {
    // Drops the folders and the last extension: "fonts/title.png" gives "title".
    return std::filesystem::path(file).stem().string();
}

}  // namespace

// A scale factor of zero, below zero or NaN fails the test and becomes 1.0.
AssetManager::AssetManager(double scaleFactor) : scaleFactor_(scaleFactor > 0 ? scaleFactor : 1.0) {}

// A suffix in the name beats the manager's own factor, so "title_HD" gets 2.0 whatever
// scaleFactor_ is. The match is case-sensitive.
double AssetManager::scaleForName(const std::string& name) const {
    if (endsWith(name, "_HD")) return 2.0;
    if (endsWith(name, "_SD")) return 1.0;
    if (endsWith(name, "_MD")) return 0.5;
    return scaleFactor_;
}

void AssetManager::addTexture(const std::string& name, std::shared_ptr<Texture> texture) {
    put(textures_, name, std::move(texture), "texture");
}
void AssetManager::addTextureAtlas(const std::string& name, std::shared_ptr<TextureAtlas> atlas) {
    put(atlases_, name, std::move(atlas), "atlas");
}
void AssetManager::addBitmapFont(const std::string& name, std::shared_ptr<BitmapFont> font) {
    // The registry must get its pointer before the next line moves from font, which leaves it
    // null.
    FontRegistry::registerFont(name, font);
    put(fonts_, name, std::move(font), "font");
}
void AssetManager::addSound(const std::string& name, std::shared_ptr<SoundAsset> sound) {
    put(sounds_, name, std::move(sound), "sound");
}
void AssetManager::addXml(const std::string& name, std::shared_ptr<pugi::xml_document> xml) {
    put(xmls_, name, std::move(xml), "XML");
}
void AssetManager::addObject(const std::string& name, std::shared_ptr<nlohmann::json> object) {
    put(objects_, name, std::move(object), "object");
}
void AssetManager::addByteArray(const std::string& name, std::shared_ptr<std::vector<uint8_t>> bytes) {
    put(bytes_, name, std::move(bytes), "bytes");
}

std::shared_ptr<Texture> AssetManager::getTexture(const std::string& name) const {
    // A picture standing by itself hides an atlas region of the same name; after that the first
    // atlas that knows the name answers.
    if (auto t = find(textures_, name)) return t;
    for (const auto& [atlasName, atlas] : atlases_) {
        if (auto t = atlas->getTexture(name)) return t;
    }
    return nullptr;
}

std::vector<std::shared_ptr<Texture>> AssetManager::getTextures(const std::string& prefix) const {
    std::vector<std::pair<std::string, std::shared_ptr<Texture>>> found;
    // The map is sorted, so the names sharing a prefix stand side by side: the scan starts at the
    // first and stops at the first that differs. An empty prefix takes them all.
    for (auto it = textures_.lower_bound(prefix); it != textures_.end() && it->first.starts_with(prefix);
         ++it) {
        found.emplace_back(it->first, it->second);
    }
    for (const auto& [atlasName, atlas] : atlases_) {
        for (const auto& name : atlas->getNames(prefix)) found.emplace_back(name, atlas->getTexture(name));
    }
    // Merges the pictures and the regions into one order by name, which is what makes a numbered
    // sequence play correctly. The order is textual, so "walk_10" comes before "walk_2" unless the
    // numbers are padded. Equal names are all kept, and the stable sort leaves the single picture
    // ahead of the regions.
    std::stable_sort(found.begin(), found.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<std::shared_ptr<Texture>> out;
    out.reserve(found.size());
    for (auto& f : found) out.push_back(std::move(f.second));
    return out;
}

std::vector<std::string> AssetManager::getTextureNames(const std::string& prefix) const {
    std::vector<std::string> out;
    for (auto it = textures_.lower_bound(prefix); it != textures_.end() && it->first.starts_with(prefix);
         ++it) {
        out.push_back(it->first);
    }
    for (const auto& [atlasName, atlas] : atlases_) {
        auto names = atlas->getNames(prefix);
        out.insert(out.end(), names.begin(), names.end());
    }
    // Follows the same order as getTextures, so for one prefix the name at an index belongs to the
    // texture at that index.
    std::sort(out.begin(), out.end());
    return out;
}

std::shared_ptr<TextureAtlas> AssetManager::getTextureAtlas(const std::string& name) const {
    return find(atlases_, name);
}
std::vector<std::string> AssetManager::getTextureAtlasNames() const {
    return keys(atlases_);
}
std::shared_ptr<BitmapFont> AssetManager::getBitmapFont(const std::string& name) const {
    return find(fonts_, name);
}
std::shared_ptr<SoundAsset> AssetManager::getSound(const std::string& name) const {
    return find(sounds_, name);
}
std::vector<std::string> AssetManager::getSoundNames() const {
    return keys(sounds_);
}
std::shared_ptr<pugi::xml_document> AssetManager::getXml(const std::string& name) const {
    return find(xmls_, name);
}
std::vector<std::string> AssetManager::getXmlNames() const {
    return keys(xmls_);
}
std::shared_ptr<nlohmann::json> AssetManager::getObject(const std::string& name) const {
    return find(objects_, name);
}
std::vector<std::string> AssetManager::getObjectNames() const {
    return keys(objects_);
}
std::shared_ptr<std::vector<uint8_t>> AssetManager::getByteArray(const std::string& name) const {
    return find(bytes_, name);
}

void AssetManager::removeTexture(const std::string& name) {
    // Drops the single picture alone; an atlas region of that name can still be found by
    // getTexture afterwards.
    textures_.erase(name);
}
void AssetManager::removeTextureAtlas(const std::string& name) {
    atlases_.erase(name);
}
void AssetManager::removeBitmapFont(const std::string& name) {
    auto it = fonts_.find(name);
    if (it == fonts_.end()) return;
    // Only unregister the font if it is still ours (another manager may have replaced it).
    if (FontRegistry::get(name) == it->second) FontRegistry::remove(name);
    fonts_.erase(it);
}
void AssetManager::removeSound(const std::string& name) {
    sounds_.erase(name);
}
void AssetManager::removeXml(const std::string& name) {
    xmls_.erase(name);
}
void AssetManager::removeObject(const std::string& name) {
    objects_.erase(name);
}
void AssetManager::removeByteArray(const std::string& name) {
    bytes_.erase(name);
}

void AssetManager::purge() {
    // Fonts go through removeBitmapFont rather than a plain clear, so their entries in the shared
    // registry go too.
    for (const auto& name : keys(fonts_)) removeBitmapFont(name);
    textures_.clear();
    atlases_.clear();
    sounds_.clear();
    xmls_.clear();
    objects_.clear();
    bytes_.clear();
    queue_.clear();
    loadingQueue_.clear();
    deferred_.clear();
    // Ends a load under way: later step calls return false, and the progress callback is dropped
    // without a final 1.0.
    loading_ = false;
    onProgress_ = nullptr;
}

void AssetManager::enqueue(const std::filesystem::path& path) {
    std::error_code ec;
    // A path that does not exist is no directory, so it is queued like a file and reported when
    // its turn to load comes.
    if (std::filesystem::is_directory(path, ec)) {
        std::vector<std::filesystem::path> files;
        std::filesystem::recursive_directory_iterator it(
            path, std::filesystem::directory_options::skip_permission_denied, ec);
        for (; !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
            const auto& p = it->path();
            if (p.filename().string().starts_with(".")) {
                // A hidden folder is pruned before the iterator moves on; otherwise the walk would
                // go down into it and queue its files.
                if (it->is_directory(ec)) it.disable_recursion_pending();
                continue;
            }
            if (it->is_regular_file(ec)) files.push_back(p);
        }
        // A walk that breaks off is logged, but the files found up to then are still queued.
        if (ec) log("cannot list all of " + path.string() + ": " + ec.message());
        // Directory order depends on the file system. Sorting fixes which file wins when two share
        // a stem: of "a/hero.png" and "b/hero.png", the second is loaded later and replaces the
        // first.
        std::sort(files.begin(), files.end());
        for (const auto& f : files) enqueueWithName(f, f.stem().string());
        return;
    }
    enqueueWithName(path, path.stem().string());
}

void AssetManager::enqueueWithName(const std::filesystem::path& file, const std::string& name) {
    queue_.push_back(Queued{file, name});
}

bool AssetManager::loadQueue(Progress onProgress) {
    // A second call during a load changes nothing, and the callback passed to it is never called.
    if (loading_) {
        log("a load is already under way");
        return false;
    }
    loadingQueue_ = std::move(queue_);
    // A moved-from container has no promised content, so it is emptied explicitly. Files queued
    // from here on wait for the next loadQueue.
    queue_.clear();
    total_ = loadingQueue_.size();
    done_ = 0;
    deferred_.clear();
    onProgress_ = std::move(onProgress);
    loading_ = true;
    return true;
}

// Does one slice of the load and returns true while more is left, so the caller repeats it until
// it returns false. The call that empties the queue also builds the atlases and fonts and reports
// 1.0. An empty queue goes straight there on its first step.
bool AssetManager::step() {
    if (!loading_) return false;
    for (int i = 0; i < filesPerStep_ && !loadingQueue_.empty(); ++i) {
        Queued item = std::move(loadingQueue_.front());
        loadingQueue_.pop_front();
        loadFile(item);
        // Counts skipped files too, so progress reaches its end even when some cannot be loaded.
        ++done_;
    }
    if (!loadingQueue_.empty()) {
        // The last share belongs to the deferred documents, so 1.0 comes only at the end.
        report(static_cast<double>(done_) / static_cast<double>(total_ + 1));
        return loading_;  // the callback may have purged the manager
    }
    processDeferred();
    finish();
    return false;
}

void AssetManager::report(double ratio) {
    if (onProgress_) onProgress_(ratio);
}

void AssetManager::finish() {
    // The state is cleared and the callback moved to a local before it is called, so the callback
    // can start another loadQueue without its new progress function being wiped here.
    loading_ = false;
    Progress callback = std::move(onProgress_);
    onProgress_ = nullptr;
    if (callback) callback(1.0);
}

void AssetManager::loadFile(const Queued& item) {
    const std::string ext = lowerExtension(item.path);
    if (ext == "png" || ext == "jpg" || ext == "jpeg" || ext == "gif") return loadPicture(item);
    if (ext == "xml") return loadXml(item, false);
    if (ext == "fnt") return loadXml(item, true);
    if (ext == "json") return loadJson(item);
    if (ext == "mp3" || ext == "wav" || ext == "ogg") return loadSound(item, ext);
    // Any other extension, or none, is kept as raw bytes.
    loadBytes(item);
}

void AssetManager::loadPicture(const Queued& item) {
    std::string error;
    auto texture = Texture::fromFile(item.path, item.name, scaleForName(item.name), &error);
    if (!texture) {
        log("skipped picture " + item.path.string() + ": " + error);
        return;
    }
    addTexture(item.name, std::move(texture));
}

void AssetManager::loadXml(const Queued& item, bool fontOnly) {
    std::string error;
    auto bytes = readFileBytes(item.path, &error);
    if (!bytes) {
        log("skipped " + item.path.string() + ": " + error);
        return;
    }
    auto doc = std::make_shared<pugi::xml_document>();
    pugi::xml_parse_result parsed = doc->load_buffer(bytes->data(), bytes->size());
    if (!parsed) {
        log("skipped malformed XML " + item.path.string() + ": " + parsed.description());
        return;
    }
    const std::string root = doc->document_element().name();
    // The root element decides, not the extension, so an atlas or a font in a plain .xml file is
    // deferred as well. Such documents are not stored among the XML assets.
    if (root == "TextureAtlas" || root == "font") {
        deferred_.push_back(Deferred{item.name, std::move(doc)});
        return;
    }
    if (fontOnly) {
        log("skipped " + item.path.string() + ": not a bitmap font");
        return;
    }
    addXml(item.name, std::move(doc));
}

void AssetManager::loadJson(const Queued& item) {
    std::string error;
    auto bytes = readFileBytes(item.path, &error);
    if (!bytes) {
        log("skipped " + item.path.string() + ": " + error);
        return;
    }
    // The last two arguments mean no callback and no exceptions: bad input comes back as a
    // discarded value, tested next.
    auto value = nlohmann::json::parse(bytes->begin(), bytes->end(), nullptr, false);
    if (value.is_discarded()) {
        log("skipped malformed JSON " + item.path.string());
        return;
    }
    addObject(item.name, std::make_shared<nlohmann::json>(std::move(value)));
}

void AssetManager::loadSound(const Queued& item, const std::string& format) {
    std::string error;
    auto bytes = readFileBytes(item.path, &error);
    // An empty sound file is refused, whereas loadBytes stores an empty file as it is. The bytes
    // are kept undecoded, with the extension as their format.
    if (!bytes || bytes->empty()) {
        log("skipped sound " + item.path.string() + ": " + (bytes ? "empty file" : error));
        return;
    }
    addSound(item.name, std::make_shared<SoundAsset>(SoundAsset{item.name, format, std::move(*bytes)}));
}

void AssetManager::loadBytes(const Queued& item) {
    std::string error;
    auto bytes = readFileBytes(item.path, &error);
    if (!bytes) {
        log("skipped " + item.path.string() + ": " + error);
        return;
    }
    addByteArray(item.name, std::make_shared<std::vector<uint8_t>>(std::move(*bytes)));
}

void AssetManager::processDeferred() {
    // Atlases first: a font's picture may be one of their regions.
    std::stable_partition(deferred_.begin(), deferred_.end(), [](const Deferred& d) {
        return std::string(d.doc->document_element().name()) == "TextureAtlas";
    });
    for (const auto& d : deferred_) {
        if (std::string(d.doc->document_element().name()) == "TextureAtlas") {
            makeAtlas(d);
        } else {
            // loadXml defers just two kinds of root, so whatever is not an atlas here is a font.
            makeFont(d);
        }
    }
    deferred_.clear();
}

void AssetManager::makeAtlas(const Deferred& d) {
    std::string textureName = baseName(d.doc->document_element().attribute("imagePath").value());
    // An imagePath of "ui/sheet.png" looks for "sheet". If it is missing or no such picture is
    // loaded, the picture with the document's own name is tried.
    if (textureName.empty() || !textures_.count(textureName)) textureName = d.name;
    auto texture = find(textures_, textureName);
    if (!texture) {
        log("atlas " + d.name + " skipped: no picture for it");
        return;
    }
    auto atlas = TextureAtlas::fromDocument(texture, *d.doc);
    if (!atlas) {
        log("atlas " + d.name + " skipped");
        return;
    }
    // The atlas is filed under its picture's name, which can differ from the name of its document.
    // A document that fails above leaves the picture in place as a single texture.
    addTextureAtlas(textureName, std::move(atlas));
    textures_.erase(textureName);  // the atlas owns the picture now
}

void AssetManager::makeFont(const Deferred& d) {
    const auto files = BitmapFont::pageFilesOf(*d.doc);
    std::vector<std::shared_ptr<Texture>> pages;
    // Pages stay in step with files by index, with null for an empty file name or a picture not
    // found. Only the first page is required. The lookup goes through getTexture, so a page can
    // also be an atlas region.
    for (const auto& file : files) pages.push_back(file.empty() ? nullptr : getTexture(baseName(file)));
    if (pages.empty() || !pages[0]) {
        log("font " + d.name + " skipped: no picture for it");
        return;
    }
    // The font takes the name of its first page, not of its document: "title.fnt" with the page
    // "title_0.png" is registered as "title_0".
    const std::string name = baseName(files[0]);
    auto font = BitmapFont::fromDocument(*d.doc, pages);
    if (!font) {
        log("font " + d.name + " skipped");
        return;
    }
    addBitmapFont(name, std::move(font));
    // Reached only when the font was made, so a failed one keeps its pictures available. A page
    // that came from an atlas has no entry of its own here, and the atlas keeps it.
    for (const auto& file : files) textures_.erase(baseName(file));  // the font owns its pictures now
}

}  // namespace vexel

/*
 * Brings groups of content files, or a cache that already holds them, into the shared asset store,
 * one group at a time. startGroup runs or parks a group, and loadGroup lists its folders and
 * chooses between cache and files. Files move from queue_ to running_, are read in drain on the
 * frame loop, and are filed by kind in takeIn; finishRead refills the running reads until complete
 * ends the group. Atlas, font and localization documents wait in deferred_ for that moment. Apart
 * from groups, restoreTextures decodes pictures again from their files.
 */
#include "game/utils/AssetLoader.h"

#include <algorithm>
#include <cctype>
#include <string_view>
#include <system_error>

#include "game/AssetLib.h"
#include "game/mobile/Config.h"
#include "game/utils/Log.h"
#include "game/utils/cache/InGameAssetsCache.h"
#include "game/utils/cache/LaunchGameAssetsCache.h"
#include "game/utils/cache/LocationAssetsCache.h"
#include "vexel/assets/FileBytes.h"
#include "vexel/codec/Json.h"
#include "vexel/codec/Xml.h"
#include "vexel/runtime/Clock.h"
#include "vexel/runtime/FrameLoop.h"
#include "vexel/runtime/Lifecycle.h"
#include "vexel/runtime/TestReset.h"
#include "vexel/text/BitmapFont.h"
#include "vexel/textures/ImageDecoder.h"
#include "vexel/textures/TextureAtlas.h"
#include "vexel/textures/UndrawnPixels.h"

namespace nestora {

namespace {

namespace fs = std::filesystem;

// A pass does at least one read, then stops once it has spent this long: big pictures take
// their decode time over several passes instead of holding one frame.
constexpr int64_t kPassBudgetMs = 10;
constexpr int kMaxFolderDepth = 16;

std::unique_ptr<AssetLoader>& slot() {
    static std::unique_ptr<AssetLoader> loader;
    return loader;
}

bool isPictureExtension(const std::string& ext) {
    return ext == "jpg" || ext == "jpeg" || ext == "png" || ext == "gif";
}

// These documents wait for the end of the group: an atlas or font looks up its pictures by name,
// and a picture may be taken in after the document that names it.
bool isDeferredRoot(const std::string& root) {
    return root == "TextureAtlas" || root == "font" || root == "LocalizationText";
}

std::string rootOf(const pugi::xml_document& doc) {
    return doc.document_element().name();
}

std::string lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

bool isHidden(const fs::path& path) {
    return path.filename().string().starts_with(".");
}

// The file-name part of an address, query cut off.
std::string fileNameOf(const std::string& address) {
    std::string s = address.substr(0, address.find('?'));
    auto slash = s.find_last_of("/\\");
    return slash == std::string::npos ? s : s.substr(slash + 1);
}

// A device application takes results in only while it is in front (no GPU uploads behind).
bool handOverHeld() {
    return (Config::isAndroid || Config::isIOS) && !vexel::Lifecycle::instance().active();
}

vexel::AssetManager& store() {
    return AssetLib::getAssetManager();
}

const std::vector<std::string>& startUpFolders() {
    static const std::vector<std::string> folders{AssetLoader::TEXTURES_PREFIX + "pets",
                                                  AssetLoader::TEXTURES_PREFIX + "gui_mob",
                                                  AssetLoader::TEXTURES_PREFIX + "map/elements",
                                                  "font",
                                                  "localization",
                                                  "anim_mob/gui",
                                                  "anim_mob/map/elements",
                                                  "data/figures",
                                                  "data/levels/test"};
    return folders;
}

// Each path ends in the folder location_<n>, which is the name unloadLocation later searches for,
// so the two must change together.
std::vector<std::string> locationFolders(int32_t n) {
    const std::string location = "location_" + std::to_string(n);
    return {AssetLoader::TEXTURES_PREFIX + "map/locations/" + location, "anim_mob/map/locations/" + location,
            "data/levels/" + location};
}

// Sounds, pictures and everything else are filed apart, so two files of one name and one of
// these slots leave a single entry in a cache.
int slotOf(const std::string& extension) {
    return extension == "mp3" ? 0 : isPictureExtension(extension) ? 1 : 2;
}

}  // namespace

// Returns the address of the first listed file the cache does not cover, or nullopt when it covers
// them all. A file counts as covered by its address or by its name and slot, because same-named
// files of one slot share an entry: a cached owl.png also covers an owl.jpg in another folder, but
// not owl.xml, which is in slot 2.
std::optional<std::string> AssetLoader::firstUncached(const AssetsCache& cache,
                                                      const std::deque<Named>& files) {
    std::set<std::string> urls;
    std::set<std::pair<std::string, int>> slots;
    for (const auto& entry : cache.getAll()) {
        urls.insert(entry.url);
        slots.insert({entry.name, slotOf(extensionOf(entry.url))});
    }
    for (const auto& file : files) {
        if (urls.count(file.url) || slots.count({file.name, slotOf(extensionOf(file.url))})) continue;
        return file.url;
    }
    return std::nullopt;
}

AssetLoader& AssetLoader::instance() {
    auto& loader = slot();
    if (!loader) loader.reset(new AssetLoader());
    return *loader;
}

// Steps already posted to the frame loop hold alive_ weakly and return once it has expired with
// the loader. The next instance() call builds a fresh one.
void AssetLoader::resetInstance() {
    slot().reset();
}

AssetLoader::AssetLoader() {
    activation_ = vexel::Lifecycle::instance().onActivate([this] {
        // The held steps are moved out before they run, in the order they were held, so a step
        // that holds back another one does not change the list being walked.
        auto held = std::move(heldBack_);
        heldBack_.clear();
        for (auto& step : held) step();
    });
}

AssetLoader::~AssetLoader() {
    *alive_ = false;
}

AssetLoader::PlayerLocations& AssetLoader::playerLocations() {
    static PlayerLocations locations;
    return locations;
}

vexel::Subscription AssetLoader::onLocalization(
    std::function<void(const std::string&, std::shared_ptr<pugi::xml_document>)> listener) {
    return localizationListeners_.add(std::move(listener));
}

// --- names and kinds ---

std::string AssetLoader::assetName(const std::string& address) {
    // Builds the name an asset is filed under: gui/big%20owl.png?v=2 first becomes gui/big
    // owl.png?v=2, then loses its query and folder, and ends as big owl.
    std::string file;
    for (size_t i = 0; i < address.size();) {
        if (address.compare(i, 3, "%20") == 0) {
            file += ' ';
            i += 3;
        } else {
            file += address[i++];
        }
    }
    file = fileNameOf(file);
    auto dot = file.rfind('.');
    if (dot == std::string::npos) return file;
    const std::string ext = file.substr(dot + 1);
    // Only a suffix of one to four letters, digits or underscores counts as an extension: owl.png
    // becomes owl, while map.elements keeps its whole name.
    const bool word =
        !ext.empty() && ext.size() <= 4 &&
        std::all_of(ext.begin(), ext.end(), [](unsigned char c) { return std::isalnum(c) || c == '_'; });
    return word ? file.substr(0, dot) : file;
}

// Sets no limit on length, unlike assetName: map.Elements gives elements here. The result is in
// lower case, which the comparisons with mp3, png and the others rely on.
std::string AssetLoader::extensionOf(const std::string& address) {
    const std::string file = fileNameOf(address);
    auto dot = file.rfind('.');
    return dot == std::string::npos ? "" : lower(file.substr(dot + 1));
}

AssetKind AssetLoader::kindOf(const std::string& extension, const std::vector<uint8_t>& bytes) {
    if (extension == "mp3") return AssetKind::Sound;
    if (isPictureExtension(extension)) return AssetKind::Picture;
    // Reads past the end give -1, which matches no byte, so empty and very short files fall
    // through to Bytes.
    auto at = [&](size_t i) { return i < bytes.size() ? bytes[i] : -1; };
    size_t i = 0;
    // Steps over a byte order mark. The four-byte marks are tested first because FF FE 00 00 also
    // begins with the two-byte mark FF FE.
    if ((at(0) == 0x00 && at(1) == 0x00 && at(2) == 0xFE && at(3) == 0xFF) ||
        (at(0) == 0xFF && at(1) == 0xFE && at(2) == 0x00 && at(3) == 0x00)) {
        i = 4;
    } else if (at(0) == 0xEF && at(1) == 0xBB && at(2) == 0xBF) {
        i = 3;
    } else if ((at(0) == 0xFE && at(1) == 0xFF) || (at(0) == 0xFF && at(1) == 0xFE)) {
        i = 2;
    }
    while (i < bytes.size() && (bytes[i] == 0 || bytes[i] == 10 || bytes[i] == 13 || bytes[i] == 32)) ++i;
    // Zero bytes were skipped along with blanks because wide text has them: big-endian UTF-16
    // stores '<' as 00 3C, and the 3C is what decides.
    const int first = at(i);
    if (first == '{' || first == '[') return AssetKind::Json;
    if (first == '<') return AssetKind::Xml;
    return AssetKind::Bytes;
}

// --- queueing ---

void AssetLoader::add(const fs::path& fileOrFolder) {
    const fs::path path = fileOrFolder.is_absolute() ? fileOrFolder : Config::contentDir / fileOrFolder;
    if (isHidden(path)) return;
    std::error_code ec;
    if (fs::is_directory(path, ec)) {
        addFolder(path);
    } else if (fs::is_regular_file(path, ec)) {
        queueFile(path);
    } else {
        Log::add("File or directory not found: '" + path.string() + "'");
    }
}

void AssetLoader::add(const std::vector<fs::path>& sources) {
    for (const auto& source : sources) add(source);
}

void AssetLoader::addAddress(const std::string& address) {
    // Nothing goes into recorded_ here, so removeResourcesInCategory will not find an asset queued
    // by address.
    queue_.push_back(Named{assetName(address), address});
}

void AssetLoader::addFolder(const fs::path& folder, int depth) {
    // Content folders are a few levels deep; a link that loops back must not walk forever.
    if (depth > kMaxFolderDepth) {
        Log::add("[AssetLoader] folder too deep, left out:", folder.string());
        return;
    }
    std::error_code ec;
    std::vector<fs::path> entries;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        entries.push_back(it->path());
    if (ec) Log::add("[AssetLoader] cannot list", folder.string(), ec.message());
    // A directory listing comes in no fixed order; sorting makes the queue, and so the order of
    // reading, the same on each run.
    std::sort(entries.begin(), entries.end());
    for (const auto& entry : entries) {
        if (isHidden(entry)) continue;
        if (fs::is_directory(entry, ec)) {
            addFolder(entry, depth + 1);
        } else if (fs::is_regular_file(entry, ec)) {
            queueFile(entry);
        }
    }
}

void AssetLoader::queueFile(const fs::path& file) {
    const std::string url = file.string();
    const std::string name = assetName(url);
    queue_.push_back(Named{name, url});
    recorded_.push_back(Recorded{name, url});
}

// --- reading a group from its files ---

void AssetLoader::load(Callback callback) {
    Log::add("[AssetLoader] Start Load");
    busy_ = true;
    callback_ = std::move(callback);
    validMaxActiveLoad();
}

// Moves assets from the back of queue_ into running_ until MAX_COUTN_LOAD are under way, so the
// last one listed is read first. With both lists empty it completes the group at once, which also
// covers a group that had no files.
void AssetLoader::validMaxActiveLoad() {
    while (static_cast<int>(running_.size()) < MAX_COUTN_LOAD && !queue_.empty()) {
        Named asset = std::move(queue_.back());
        queue_.pop_back();
        running_.push_back(Running{nextReadId_++, asset, extensionOf(asset.url), true, false});
        peakRunning_ = std::max(peakRunning_, static_cast<int>(running_.size()));
        startRead(running_.back());
    }
    if (queue_.empty() && running_.empty()) complete();
}

// Reads nothing itself: the read stays in running_ until a drain pass picks it up.
void AssetLoader::startRead(const Running&) {
    postDrain();
}

void AssetLoader::postDrain() {
    if (drainPosted_) return;
    drainPosted_ = true;
    std::weak_ptr<bool> alive = alive_;
    vexel::FrameLoop::instance().post([this, alive] {
        if (alive.expired()) return;
        // Cleared before drain runs, or a postDrain call made inside it would be ignored and the
        // remaining reads would never be picked up.
        drainPosted_ = false;
        drain();
    });
}

// Reads started before this pass; reads started by their completions wait for the next one.
void AssetLoader::drain() {
    const int64_t start = vexel::clock().nowMs();
    // Ids are collected instead of iterators because handing over a result erases from running_
    // and may add new reads to it.
    std::vector<uint64_t> due;
    for (const auto& r : running_)
        if (!r.read) due.push_back(r.id);
    bool didOne = false;
    std::weak_ptr<bool> alive = alive_;
    for (uint64_t id : due) {
        // With reads of 4 ms each, the checks see 4, 8 and then 12 ms: three reads are done and
        // the rest go to another pass.
        if (didOne && vexel::clock().nowMs() - start >= kPassBudgetMs) return postDrain();
        auto it =
            std::find_if(running_.begin(), running_.end(), [id](const Running& r) { return r.id == id; });
        if (it == running_.end() || it->read) continue;
        // Marked before the hand-over, since a held step leaves the entry in running_ and a later
        // pass would read the file again.
        it->read = true;
        auto result = std::make_shared<ReadResult>(readNow(it->asset, it->extension));
        result->id = id;
        didOne = true;
        handOver([this, alive, result] {
            if (!alive.expired()) onRead(std::move(*result));
        });
    }
}

AssetLoader::ReadResult AssetLoader::readNow(const Named& asset, const std::string& extension) {
    // The id stays 0 until drain sets it. A picture comes back as pixels only and any other file
    // as bytes only; onRead takes the absence of the expected one as failure.
    ReadResult result{0, asset, extension, std::nullopt, std::nullopt, ""};
    result.bytes = vexel::readFileBytes(asset.url, &result.error);
    if (result.bytes && isPictureExtension(extension)) {
        result.pixels = vexel::ImageDecoder::decode(*result.bytes, asset.url, &result.error);
        result.bytes.reset();  // the picture's bytes are done with once it is decoded
    }
    return result;
}

void AssetLoader::handOver(std::function<void()> step) {
    if (handOverHeld()) {
        heldBack_.push_back(std::move(step));
    } else {
        step();
    }
}

void AssetLoader::onRead(ReadResult result) {
    const bool failed = isPictureExtension(result.extension) ? !result.pixels : !result.bytes;
    if (failed) {
        ++unreadFiles_;
        Log::add("[AssetLoader] event =(onIoError)");
        Log::add("[AssetLoader] skipped", result.asset.url, result.error);
    } else {
        takeIn(result);
    }
    // Needed after a failure too: an entry left in running_ would keep the group from ever
    // completing.
    finishRead(result.id);
}

void AssetLoader::takeIn(ReadResult& result) {
    const Named& asset = result.asset;
    if (result.pixels) return takeInPicture(asset, std::move(*result.pixels));
    auto bytes = std::make_shared<std::vector<uint8_t>>(std::move(*result.bytes));
    switch (kindOf(result.extension, *bytes)) {
        case AssetKind::Sound: {
            auto sound = std::make_shared<vexel::SoundAsset>(
                vexel::SoundAsset{asset.name, result.extension, std::move(*bytes)});
            store().addSound(asset.name, sound);
            if (cache_) cache_->push(asset.name, sound, asset.url);
            return;
        }
        case AssetKind::Json: {
            std::string error;
            auto value = vexel::parseJson(
                std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()), &error);
            if (!value) {
                // A file that reads but does not parse counts as unread, so complete will not
                // write a cache that lacks it.
                ++unreadFiles_;
                Log::add("[AssetLoader] skipped malformed JSON", asset.url, error);
                return;
            }
            auto object = std::make_shared<nlohmann::json>(std::move(*value));
            store().addObject(asset.name, object);
            if (cache_) cache_->push(asset.name, object, asset.url);
            return;
        }
        case AssetKind::Xml: {
            std::string error;
            std::shared_ptr<pugi::xml_document> doc = vexel::loadXml(*bytes, &error);
            if (!doc) {
                ++unreadFiles_;
                Log::add("[AssetLoader] skipped malformed XML", asset.url, error);
                return;
            }
            return takeInXml(asset, std::move(doc));
        }
        case AssetKind::Picture:  // decoded already; reaching here means it failed
        case AssetKind::Bytes:
            store().addByteArray(asset.name, bytes);
            if (cache_) cache_->push(asset.name, bytes, asset.url);
            return;
    }
}

void AssetLoader::takeInPicture(const Named& asset, vexel::PixelBuffer pixels) {
    // The cache sees the pixels through a shared buffer, and they are moved out again for the
    // texture right after push. The cache must therefore take what it needs during that call.
    if (cache_) {
        auto shared = std::make_shared<vexel::PixelBuffer>(std::move(pixels));
        cache_->push(asset.name, shared, asset.url);
        pixels = std::move(*shared);
    }
    auto texture =
        vexel::Texture::fromPixels(std::move(pixels), asset.name, store().scaleForName(asset.name));
    attachRestore(texture, asset.url);
    store().addTexture(asset.name, texture);
}

void AssetLoader::takeInXml(const Named& asset, std::shared_ptr<pugi::xml_document> doc) {
    if (isDeferredRoot(rootOf(*doc))) {
        deferred_.push_back(Deferred{asset.name, asset.url, doc});
    } else {
        store().addXml(asset.name, doc);
    }
    // Deferred documents are cached as well, in their raw form, and takeInCached defers them again
    // on a later run.
    if (cache_) cache_->push(asset.name, doc, asset.url);
}

// Frees the read's place and starts further ones. After the last read this runs complete, and with
// it the group's callback, before returning.
void AssetLoader::finishRead(uint64_t id) {
    auto it = std::find_if(running_.begin(), running_.end(), [id](const Running& r) { return r.id == id; });
    if (it != running_.end()) running_.erase(it);
    validMaxActiveLoad();
}

void AssetLoader::complete() {
    // cache_ is set only while a group is read from its files; loadFromCache leaves it null, so
    // nothing is written back then.
    if (cache_ && !cache_->isCached()) {
        // A cache without a file would keep it missing on every later run, repaired or not.
        if (unreadFiles_ == 0) {
            cache_->write();
        } else {
            Log::add("[AssetLoader] cache " + cache_->name() +
                     " not written: " + std::to_string(unreadFiles_) + " file(s) could not be read");
        }
    }
    processXmls();
    AssetLib::updateAtlasCounts();
    // The callback is taken out and the group cleared before it is called, because it may start a
    // new group, whose state a later reset would wipe.
    Callback callback = std::move(callback_);
    resetGroup();
    if (callback) callback();
    // A group asked for while this one ran starts now, unless the callback started one.
    if (!busy_ && !waitingGroups_.empty()) {
        // A parked start function calls loadGroup directly, so busy_ has to be set for it here. If
        // B waits while A ends and A's callback starts C, C goes first and B follows when C
        // completes.
        auto next = std::move(waitingGroups_.front());
        waitingGroups_.pop_front();
        busy_ = true;
        next();
    }
}

// recorded_ and restorable_ are left alone: unloading and texture restoring need them after the
// group has ended.
void AssetLoader::resetGroup() {
    unreadFiles_ = 0;
    cache_.reset();
    callback_ = nullptr;
    queue_.clear();
    running_.clear();
    deferred_.clear();
    busy_ = false;
}

// --- reading a group from its cache ---

void AssetLoader::loadFromCache(std::unique_ptr<AssetsCache> cache, Callback callback) {
    busy_ = true;
    callback_ = std::move(callback);
    // The entries are copied out before the cache is destroyed, and the shared pointer keeps them
    // alive until the posted step has run.
    auto entries = std::make_shared<std::vector<AssetsCache::Entry>>(cache->getAll());
    cache->destroy();
    if (entries->empty()) return complete();
    std::weak_ptr<bool> alive = alive_;
    vexel::FrameLoop::instance().post([this, alive, entries] {
        if (alive.expired()) return;
        handOver([this, alive, entries] {
            if (alive.expired()) return;
            for (const auto& entry : *entries) {
                // loadGroup dropped the records made by its listing, so they are made again here
                // from what the cache really held.
                recorded_.push_back(Recorded{entry.name, entry.url});
                takeInCached(entry);
            }
            complete();
        });
    });
}

void AssetLoader::takeInCached(const AssetsCache::Entry& entry) {
    const auto& name = entry.name;
    if (auto* sound = std::get_if<std::shared_ptr<vexel::SoundAsset>>(&entry.asset)) {
        store().addSound(name, *sound);
    } else if (auto* pixels = std::get_if<std::shared_ptr<vexel::PixelBuffer>>(&entry.asset)) {
        // The pixels are moved out of the entry, so it can be taken in only once.
        auto texture = vexel::Texture::fromPixels(std::move(**pixels), name, store().scaleForName(name));
        attachRestore(texture, entry.url);
        store().addTexture(name, texture);
    } else if (auto* doc = std::get_if<std::shared_ptr<pugi::xml_document>>(&entry.asset)) {
        if (isDeferredRoot(rootOf(**doc))) {
            deferred_.push_back(Deferred{name, entry.url, *doc});
        } else {
            store().addXml(name, *doc);
        }
    } else if (auto* bytes = std::get_if<std::shared_ptr<std::vector<uint8_t>>>(&entry.asset)) {
        store().addByteArray(name, *bytes);
    } else {
        store().addObject(name, std::get<std::shared_ptr<nlohmann::json>>(entry.asset));
    }
}

// --- deferred documents ---

void AssetLoader::processXmls() {
    std::stable_partition(deferred_.begin(), deferred_.end(),
                          [](const Deferred& d) { return rootOf(*d.doc) == "TextureAtlas"; });
    // Taken out before the walk, because keepLocalization calls listeners and nothing they cause
    // may change the list in use.
    auto documents = std::move(deferred_);
    deferred_.clear();
    for (const auto& d : documents) {
        const std::string root = rootOf(*d.doc);
        if (root == "TextureAtlas") {
            makeAtlas(d);
        } else if (root == "font") {
            makeFont(d);
        } else {
            keepLocalization(d);
        }
    }
}

// Joins an atlas document to its picture and files the atlas under the picture's name, not the
// document's: an imagePath of gui_1.png gives gui_1. If the picture is missing or the document
// does not fit, the atlas is logged and left out, and the group goes on.
void AssetLoader::makeAtlas(const Deferred& d) {
    const std::string textureName = assetName(d.doc->document_element().attribute("imagePath").value());
    auto texture = store().getTexture(textureName);
    if (!texture) {
        Log::add("[AssetLoader] atlas without its picture", d.url, textureName);
        return;
    }
    auto atlas = vexel::TextureAtlas::fromDocument(texture, *d.doc);
    if (!atlas) {
        Log::add("[AssetLoader] not an atlas", d.url);
        return;
    }
    store().addTextureAtlas(textureName, atlas);
    store().removeTexture(textureName);  // the atlas owns the picture now
}

void AssetLoader::makeFont(const Deferred& d) {
    const auto files = vexel::BitmapFont::pageFilesOf(*d.doc);
    std::vector<std::shared_ptr<vexel::Texture>> pages;
    for (const auto& file : files)
        pages.push_back(file.empty() ? nullptr : store().getTexture(assetName(file)));
    // Only the first page is required, since the font is filed under its name; later pages that
    // are missing are passed on as null.
    if (pages.empty() || !pages.front()) {
        Log::add("[AssetLoader] font without its picture", d.url);
        return;
    }
    auto font = vexel::BitmapFont::fromDocument(*d.doc, pages);
    if (!font) {
        Log::add("[AssetLoader] not a bitmap font", d.url);
        return;
    }
    store().addBitmapFont(assetName(files.front()), font);
    for (const auto& file : files) store().removeTexture(assetName(file));  // the font owns its pages
}

void AssetLoader::keepLocalization(const Deferred& d) {
    const std::string language = d.doc->document_element().attribute("localization_name").value();
    if (language.empty()) {
        Log::add("[AssetLoader] localisation without a language", d.url);
        return;
    }
    // AssetLib and the listeners share this copy, which is separate from the document that was
    // pushed to the cache.
    auto copy = std::make_shared<pugi::xml_document>();
    copy->reset(*d.doc);
    AssetLib::setLocalizationXml(language, copy);
    Log::add("loaded localization", language);
    localizationListeners_.emit(language, copy);
}

// --- groups ---

void AssetLoader::startGroup(std::function<void()> start) {
    // The queue, the running reads, the cache and the callback exist once, so two groups cannot
    // overlap; a later one is parked until complete takes it up.
    if (busy_) {
        waitingGroups_.push_back(std::move(start));
        return;
    }
    busy_ = true;
    start();
}

// Lists the folders first in either case, since the listing is what a cache is checked against. A
// cache that reads and covers every listed file is used; one that does not is deleted and the
// group is read from its files.
void AssetLoader::loadGroup(std::unique_ptr<AssetsCache> cache, const std::vector<std::string>& folders,
                            Callback callback) {
    const size_t recordedBefore = recorded_.size();
    for (const auto& folder : folders) add(fs::path(folder));
    if (cache->isCached()) {
        std::string why = "unreadable cache " + cache->name();
        if (cache->read()) {
            const auto missing = firstUncached(*cache, queue_);
            if (!missing) {
                // The cache has the whole group: the listing was only for that check.
                queue_.clear();
                // loadFromCache records its own entries, so keeping the listing's records would
                // enter the same assets twice.
                recorded_.resize(recordedBefore);
                return loadFromCache(std::move(cache), std::move(callback));
            }
            why = "cache " + cache->name() + " without " + *missing + ",";
        }
        // A damaged or short cache would fail on every run: drop it and rebuild it from the files.
        std::error_code ec;
        fs::remove(cache->getFile(), ec);
        Log::add("[AssetLoader] " + why + " deleted; reading its files");
        cache->destroy();
    }
    // The queue still holds the listing here. The cache object is filled as the files are taken
    // in, and complete writes it.
    cache_ = std::move(cache);
    load(std::move(callback));
}

void AssetLoader::loadForBegin(Callback callback) {
    startGroup([this, callback] {
        loadGroup(std::make_unique<LaunchGameAssetsCache>(), startUpFolders(), callback);
    });
}

void AssetLoader::loadIngame(Callback callback) {
    startGroup([this, callback] {
        loadGroup(std::make_unique<InGameAssetsCache>(), {TEXTURES_PREFIX + "ingame", "anim_mob/ingame"},
                  callback);
    });
}

void AssetLoader::unloadIngame() {
    AssetLib::clearIngamePool();
    // Both in-game folders end in ingame, so this one category covers pictures and animations.
    removeResourcesInCategory("ingame");
}

void AssetLoader::loadLocation(int32_t location, Callback callback) {
    const bool loaded =
        std::find(locationsLodedList.begin(), locationsLodedList.end(), location) != locationsLodedList.end();
    // A location that is loaded or out of range is answered at once. The test for less than 1
    // comes before the cast, which would turn a negative number into a huge one.
    if (loaded || location < 1 || static_cast<uint32_t>(location) > Config::MAX_NUM_LOCATION()) {
        if (callback) callback();
        return;
    }
    if (auto it = waiters_.find(location); it != waiters_.end()) {
        it->second.push_back(std::move(callback));  // told when the load under way ends
        return;
    }
    // Entered before the group starts, because the group may be parked; until it ends, further
    // requests for this location find the entry and join it.
    waiters_[location].push_back(std::move(callback));
    startGroup([this, location] {
        loadGroup(std::make_unique<LocationAssetsCache>(location), locationFolders(location),
                  [this, location] {
                      // The waiters are removed and the location listed as loaded before the
                      // callbacks run, so a callback that asks for it again is answered at once.
                      // Files that could not be read do not stop it from being listed.
                      auto callbacks = std::move(waiters_[location]);
                      waiters_.erase(location);
                      locationsLodedList.push_back(location);
                      for (auto& cb : callbacks)
                          if (cb) cb();
                  });
    });
}

void AssetLoader::loadLocations(std::vector<int32_t> locs, Callback callback,
                                LocationCallback forEachCallback) {
    nextLocation(std::make_shared<std::deque<int32_t>>(locs.begin(), locs.end()), std::move(callback),
                 std::move(forEachCallback));
}

// Loads one location and continues from its callback, so they run strictly in turn: for 2 and 4
// the order is load 2, each(2), load 4, each(4), callback. A location that needs no loading is
// reported to each as well.
void AssetLoader::nextLocation(std::shared_ptr<std::deque<int32_t>> left, Callback callback,
                               LocationCallback each) {
    if (left->empty()) {
        if (callback) callback();
        return;
    }
    const int32_t location = left->front();
    left->pop_front();
    const int64_t start = vexel::clock().nowMs();
    loadLocation(location, [this, location, start, left, callback, each] {
        Log::add("Location " + std::to_string(location) + " assets load in " +
                 std::to_string(vexel::clock().nowMs() - start) + " ms");
        if (each) each(location);
        nextLocation(left, callback, each);
    });
}

void AssetLoader::unloadLocation(int32_t location) {
    removeResourcesInCategory("location_" + std::to_string(location));
    auto it = std::find(locationsLodedList.begin(), locationsLodedList.end(), location);
    if (it != locationsLodedList.end()) locationsLodedList.erase(it);
}

void AssetLoader::loadMap(Callback callback) {
    const auto& player = playerLocations();
    const auto& source = Config::sychClickBtn ? player.loc : player.lastLocaton;
    if (!source) {
        Log::add("[AssetLoader] loadMap: no player location yet");
        if (callback) callback();
        return;
    }
    const int32_t centre = source();
    const auto last = static_cast<int32_t>(Config::MAX_NUM_LOCATION());
    std::vector<int32_t> locs;
    // Only the neighbours are loaded, not the centre itself. With 20 locations, 1 gives 2, 20
    // gives 19, and 7 gives 6 and 8.
    if (centre == 1) {
        locs = {2};
    } else if (centre == last) {
        locs = {centre - 1};
    } else {
        locs = {centre - 1, centre + 1};
    }
    loadLocations(locs, std::move(callback));
}

void AssetLoader::unloadMap(bool all) {
    std::vector<int32_t> locs;
    if (all) {
        // A copy is needed, as unloadLocation erases from locationsLodedList during the loop
        // below.
        locs = locationsLodedList;
    } else {
        const auto& last = playerLocations().lastLocaton;
        if (!last) return;
        const int32_t centre = last();
        // At the last location centre + 1 does not exist; the check against the loaded list drops
        // it.
        locs = centre == 1 ? std::vector<int32_t>{2} : std::vector<int32_t>{centre - 1, centre + 1};
    }
    for (int32_t location : locs) {
        if (std::find(locationsLodedList.begin(), locationsLodedList.end(), location) !=
            locationsLodedList.end())
            unloadLocation(location);
    }
}

void AssetLoader::removeResourcesInCategory(const std::string& category) {
    // Goes from the back so that erasing an entry does not shift those still to be visited.
    for (size_t i = recorded_.size(); i-- > 0;) {
        const Recorded entry = recorded_[i];
        const fs::path folder = fs::path(entry.url).parent_path();
        // Compares whole folder names, so location_1 does not match location_12, and the file's
        // own name plays no part.
        if (std::find(folder.begin(), folder.end(), fs::path(category)) == folder.end()) continue;
        recorded_.erase(recorded_.begin() + static_cast<std::ptrdiff_t>(i));
        const std::string ext = extensionOf(entry.url);
        if (ext == "atf" || ext == "png") {
            // makeAtlas files an atlas under its picture's name, so the picture's record leads to
            // the atlas.
            store().removeTextureAtlas(entry.name);
        } else if (ext == "xml") {
            store().removeXml(entry.name);
        } else if (ext == "json") {
            store().removeObject(entry.name);
        }
    }
    AssetLib::updateAtlasCounts();
}

// --- lost GPU context ---

void AssetLoader::attachRestore(const std::shared_ptr<vexel::Texture>& texture, const std::string& url) {
    // Captures only the address, not the texture, so the source does not keep itself alive. A file
    // that fails to decode gives an empty buffer.
    texture->source()->restore = [url] {
        return vexel::ImageDecoder::decodeFile(url).value_or(vexel::PixelBuffer{});
    };
    std::erase_if(restorable_, [](const auto& entry) { return entry.first.expired(); });
    restorable_.emplace_back(texture->source(), url);
    vexel::releaseUndrawnPixels(*texture->source());
}

void AssetLoader::restoreTextures() {
    // A queue that is not empty already has a step posted, and a second one would start a parallel
    // chain. The textures are still appended again, so those refilled before this call get another
    // turn.
    const bool idle = restoreQueue_.empty();
    for (const auto& entry : restorable_) restoreQueue_.push_back(entry);
    if (restoreQueue_.empty()) return;
    restoring_ = true;
    if (idle) postRestoreStep();
}

// Apart from any group's reads: one texture a pass, so a restore never holds a frame long.
void AssetLoader::postRestoreStep() {
    std::weak_ptr<bool> alive = alive_;
    vexel::FrameLoop::instance().post([this, alive] {
        if (!alive.expired()) restoreStep();
    });
}

void AssetLoader::restoreStep() {
    if (restoreQueue_.empty()) return;
    auto [weak, url] = restoreQueue_.front();
    restoreQueue_.pop_front();
    // An expired source means the texture is gone, so its file is not decoded at all.
    if (auto source = weak.lock()) {
        std::string error;
        auto pixels = vexel::ImageDecoder::decodeFile(url, &error);
        if (!pixels) {
            // The new pixels must match the source's size; on a mismatch the source is left as it
            // was and the queue moves on.
            Log::add("Texture restoration failed: " + error);
        } else if (pixels->width != source->width() || pixels->height != source->height()) {
            Log::add("Texture restoration failed: " + url + " changed its size");
        } else {
            source->setPixels(std::move(*pixels));
        }
    }
    if (restoreQueue_.empty()) {
        restoring_ = false;
    } else {
        postRestoreStep();
    }
}

namespace {
const vexel::TestReset resetsAssetLoader{vexel::ResetStage::Owners, &AssetLoader::resetInstance};
// The player's locations live outside the loader object, so resetInstance does not touch them and
// they need their own reset.
const vexel::TestReset resetsPlayerLocations{vexel::ResetStage::Services,
                                             [] { AssetLoader::playerLocations() = {}; }};
}  // namespace

}  // namespace nestora

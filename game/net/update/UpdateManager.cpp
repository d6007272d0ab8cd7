/*
 * Brings the game content up to date at start-up: it asks the server for its content version,
 * fetches the list of packs if that version is newer, downloads and unpacks them, and reports the
 * outcome once through complete(). init() has to run before checkForUpdates(), because the
 * requests use the addresses, build and installed version it stores. Each step is started from the
 * callback of the one before. Connection failures go to connectionAlert(), which either settles
 * for the installed content or leads to another attempt; disk failures end the downloading. A
 * record on disk of the fetched addresses lets a later start skip those packs.
 */
#include "game/net/update/UpdateManager.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <fstream>
#include <system_error>

#include "game/events/EngineEvents.h"
#include "game/events/VexelGlobalEventDispatcher.h"
#include "game/mobile/Config.h"
#include "game/net/update/UpdateLoader.h"
#include "game/net/version/VersionGame.h"
#include "game/utils/CorvaCoreMobile.h"
#include "game/utils/LangData.h"
#include "game/utils/Log.h"
#include "game/utils/UnZip.h"
#include "protocol/ContentLimits.h"
#include "vexel/codec/Json.h"
#include "vexel/codec/ZipReader.h"
#include "vexel/runtime/Lifecycle.h"
#include "vexel/runtime/RealTimeout.h"
#include "vexel/runtime/TestReset.h"
#include "vexel/runtime/Timer.h"
#include "vexel/services/AtomicFile.h"
#include "vexel/services/NativeAlert.h"
#include "vexel/services/StorageFolder.h"

namespace nestora {

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

constexpr const char* kPrefix = "/ UpdateManager /:: ";
constexpr int kListTimeoutMs = 60'000;       // the list has no limit of its own; a dead server must not hang
constexpr int kPackTimeoutMs = 10 * 60'000;  // a pack over a slow line

std::unique_ptr<UpdateManager>& slot() {
    static std::unique_ptr<UpdateManager> instance;
    return instance;
}

void say(const std::string& line) {
    Log::add(kPrefix + line);
}

// "contentVersion" as a whole number: a number or a text of digits; absent, null, 0 or empty
// is 0. Nothing for any other value, and for one above what the service can publish.
std::optional<int64_t> contentVersionOf(const json& reply) {
    if (!reply.contains("contentVersion")) return 0;
    const json& v = reply["contentVersion"];
    std::optional<int64_t> value;
    if (v.is_null()) {
        value = 0;
    } else if (v.is_number_unsigned()) {
        // Capped before the cast, as a value above INT64_MAX would otherwise turn negative.
        value = static_cast<int64_t>(std::min<uint64_t>(v.get<uint64_t>(), INT64_MAX));
    } else if (v.is_number_integer()) {
        value = v.get<int64_t>();
    } else if (v.is_number_float()) {
        const double d = v.get<double>();
        // Only whole values count: 12.0 gives 12, while 12.5 leaves the result empty. Up to 1e15 a
        // double holds whole numbers exactly, and the cast cannot overflow.
        if (std::isfinite(d) && d == std::floor(d) && std::fabs(d) <= 1e15) value = static_cast<int64_t>(d);
    } else if (v.is_string()) {
        const std::string& text = v.get_ref<const std::string&>();
        // Fifteen digits at most keep std::stoll from throwing on overflow. An empty text passes
        // all_of as well, which is why it is handled separately below.
        const bool digits = text.size() <= 15 && std::all_of(text.begin(), text.end(), [](unsigned char c) {
                                return std::isdigit(c) != 0;
                            });
        if (digits) value = text.empty() ? 0 : std::stoll(text);
    }
    if (value && !protocol::isPublishableContentVersion(*value)) return std::nullopt;
    return value;
}

// The whole-number value of a version text (leading digits; anything else counts 0).
int64_t wholeValue(const std::string& text) {
    // "12a" gives 12 and "a12" gives 0. The cap at INT32_MAX is applied after each digit, so even
    // a very long text cannot overflow the 64-bit product.
    int64_t value = 0;
    for (char c : text) {
        if (!std::isdigit(static_cast<unsigned char>(c))) break;
        value = std::min<int64_t>(value * 10 + (c - '0'), INT32_MAX);
    }
    return value;
}

// Folder names that tell platforms and texture sizes apart on the server; localFileFor() leaves
// them out of the local path.
bool isSkippedFolder(const std::string& name) {
    static const char* const kSkipped[] = {"ios", "android", "web", "HD", "SD", "MD"};
    return std::any_of(std::begin(kSkipped), std::end(kSkipped), [&](const char* s) { return name == s; });
}

}  // namespace

UpdateManager::UpdateManager() = default;

UpdateManager::~UpdateManager() {
    *alive_ = false;
    // The loaders' callbacks hold a plain pointer to this manager, so every loader is stopped,
    // which drops its callback, before the members go away.
    stopDownloads();
    if (versionLoader_) versionLoader_->stop();
    if (listLoader_) listLoader_->stop();
}

UpdateManager& UpdateManager::instance() {
    if (!slot()) slot().reset(new UpdateManager());
    return *slot();
}

void UpdateManager::resetForTests() {
    // The manager goes first: stopping its loaders still subtracts their fractions from totalFile,
    // which is then set to zero for the next test.
    slot().reset();
    UpdateLoader::totalFile = 0;
}

fs::path UpdateManager::recordFile() {
    return vexel::StorageFolder::instance().dataDir() / FILE_LOAD_VERSION;
}

// Maps a path from the file list to its place in the updates folder, or returns nothing if the
// path is refused. For example "android/HD/sounds/a.zip" becomes "sounds/a.zip" there. Paths that
// differ only in skipped folders therefore share one local file.
std::optional<fs::path> UpdateManager::localFileFor(const std::string& path) {
    // The same rule as for zip entries: relative, no "." or ".." parts, "/" only.
    if (!vexel::isSafeZipEntryName(path) || path.find('\\') != std::string::npos) return std::nullopt;
    std::vector<std::string> parts;
    size_t start = 0;
    while (true) {
        size_t slash = path.find('/', start);
        // On the last part slash is npos, and the huge count makes substr take the rest of the
        // text.
        parts.push_back(path.substr(start, slash - start));
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    // A path ending in "/" names a folder, not a file. An empty part further inside, as in "a//b",
    // is refused in the loop.
    if (parts.back().empty()) return std::nullopt;
    fs::path file = vexel::StorageFolder::instance().dataDir() / UPDATES_FOLDER;
    for (size_t i = 0; i < parts.size(); ++i) {
        if (parts[i].empty()) return std::nullopt;
        // Only folders are skipped; the last part is the file name and stays, even if it is called
        // "web".
        if (i + 1 < parts.size() && isSkippedFolder(parts[i])) continue;
        file /= parts[i];
    }
    return file;
}

void UpdateManager::init(std::string updateBase, std::string build, int32_t contentVersion,
                         std::string contentBase) {
    updateBase_ = std::move(updateBase);
    // Without a content address of their own, packs come from the update address, which must
    // already be stored because the parameter has been moved from.
    contentBase_ = contentBase.empty() ? updateBase_ : std::move(contentBase);
    build_ = std::move(build);
    currentVersion_ = contentVersion;
    // A content folder that was configured earlier is left as it is.
    if (Config::contentDir.empty())
        Config::contentDir = vexel::StorageFolder::instance().dataDir() / UPDATES_FOLDER;
}

void UpdateManager::checkForUpdates(StartFn onStart, CompleteFn onComplete) {
    onStart_ = std::move(onStart);
    onComplete_ = std::move(onComplete);
    UpdateLoader::totalFile = 0;  // one update per start
    // The network is checked up front only when nothing is installed. With content present, the
    // version request goes out anyway and its time limit decides.
    if (currentVersion_ == 0 && !networkAvailable()) {
        connectionAlert();
        return;
    }
    requestVersion();
}

bool UpdateManager::networkAvailable() {
    return CorvaCoreMobile::instance().checkInternetConnect();
}

// --- version ---------------------------------------------------------------------------------

void UpdateManager::requestVersion() {
    if (completed_) return;
    // A new attempt may raise its own alert again; connectionAlert() stays silent while this flag
    // is set.
    alertShown_ = false;
    stopTimeout();
    timeout_ =
        std::make_unique<vexel::RealTimeout>(TIME_BED_REQUEST * 1000.0, [this] { onVersionTimeout(); });
    // An earlier request is dropped without calling back, so a late reply to it cannot be taken
    // for the new one.
    if (versionLoader_) versionLoader_->stop();
    versionLoader_ = std::make_shared<UpdateLoader>(
        UpdateLoader::JSON, updateBase_ + SCRIPT_NAME, [this](UpdateLoader& l) { onVersion(l); },
        std::vector<vexel::HttpField>{{"version", ""}, {"build", build_}, {"platform", Config::PLATFORM}});
    versionLoader_->load();  // the timer above is its only limit
}

void UpdateManager::stopTimeout() {
    timeout_.reset();
}

void UpdateManager::onVersion(UpdateLoader& loader) {
    // The timer has to go before the reply is handled, or it could still fire and treat an
    // answered request as timed out.
    stopTimeout();
    if (completed_) return;
    if (!loader.success || !loader.dataJSON.is_object()) {
        connectionAlert();
        return;
    }
    const json& reply = loader.dataJSON;
    // A usable JSON reply ends the run of failures, so the next retry starts again without a
    // delay. Later list and pack failures do not reset the count.
    failuresAnswered_ = 0;
    Log::add(kPrefix + std::string("onServerVersionGot: ") + reply.dump());
    const auto version = contentVersionOf(reply);
    if (!version) {
        // One bad reply must never lift the installed version out of reach of later updates.
        say("refused content version " + reply.value("contentVersion", json()).dump());
        connectionAlert();
        return;
    }
    serverVersion_ = std::to_string(*version);
    std::string valid;
    if (reply.contains("validAppVersion")) {
        const json& v = reply["validAppVersion"];
        // A text is taken as it is and null becomes empty; any other value is passed on as its
        // JSON text, so the number 3 becomes "3".
        valid = v.is_string() ? v.get<std::string>() : v.is_null() ? std::string() : v.dump();
    }
    VersionGame::setValidAppVersion(valid);
    // With version 10 installed, a server at 12 leads to the file list, while a server at 10 or 9
    // completes the update with the installed content.
    if (wholeValue(serverVersion_) > currentVersion_) {
        requestFileList();
    } else if (currentVersion_ == 0) {
        // A server that has published nothing yet: with nothing installed there is no game to
        // start on, so this is a first run that cannot connect; the alert's button asks again.
        say("the server has no content yet");
        connectionAlert(AfterAlert::VersionAgain);
    } else {
        complete(std::nullopt);
    }
}

void UpdateManager::onVersionTimeout() {
    stopTimeout();
    // Stopping drops the loader's callback, so a reply that arrives after the limit cannot start
    // the file list once the game has moved on.
    if (versionLoader_) versionLoader_->stop();
    versionLoader_.reset();
    if (completed_) return;
    if (VersionGame::getContentVersion() != 0) {
        Log::add("[stop timer] {updateManadger 175}");
        complete(std::nullopt);
        return;
    }
    Log::add("[stop timer first version]");
    connectionAlert(AfterAlert::VersionAgain);
}

// --- file list -------------------------------------------------------------------------------

void UpdateManager::requestFileList() {
    // Reached again if the list failed and the player retried, since retry() then starts over from
    // the version. onStart_ is called for each list request, so it has to cope with more than one
    // call.
    if (listLoader_) listLoader_->stop();
    listLoader_ = std::make_shared<UpdateLoader>(
        UpdateLoader::JSON, updateBase_ + SCRIPT_NAME, [this](UpdateLoader& l) { onFileList(l); },
        std::vector<vexel::HttpField>{{"fileList", ""},
                                      {"build", build_},
                                      {"v0", std::to_string(currentVersion_)},
                                      {"v1", serverVersion_},
                                      {"platform", Config::PLATFORM},
                                      {"textures", Config::assetScaleKey()}});
    listLoader_->timeoutMs = kListTimeoutMs;
    listLoader_->stallMs = downloadStallMs;
    listLoader_->load();
    if (onStart_) onStart_();
}

void UpdateManager::onFileList(UpdateLoader& loader) {
    if (completed_) return;
    if (!loader.success || !loader.dataJSON.is_object()) {
        connectionAlert();
        return;
    }
    Log::add(kPrefix + std::string("filesList: ") + loader.dataJSON.dump());
    fileList_ = loader.dataJSON;
    haveFileList_ = true;
    readRecord();
    listFiles(true);
    filesLoaded_ = 0;
    // The target that countInstalled() compares with: packs to download plus packs already on disk
    // but not yet installed. It is set once per list and stays the same over retries, as
    // packsUnpacked_ also keeps its count.
    filesTotal_ = static_cast<int32_t>(downloads_.size() + unpackQueue_.size());
    inFlight_.clear();
    // Nothing to fetch or unpack means that everything on the list is already installed, so the
    // new version can be reported at once.
    if (filesTotal_ == 0) {
        complete(installedVersionText());
        return;
    }
    fillSlots();
}

// With build "7", version part "12" and path "HD/a.zip" the address ends in "/v.7.12/HD/a.zip".
// These addresses are also the keys of the download record, so changing their form makes every
// recorded pack count as new.
std::string UpdateManager::packAddress(const std::string& versionPart, const std::string& path) const {
    return contentBase_ + Config::PLATFORM + "/v." + build_ + "." + versionPart + "/" + path;
}

// Walks the last list: unrecorded packs go to the download list; on the first pass recorded
// packs still on disk (a run killed before unpacking them) go to the unpack queue.
void UpdateManager::listFiles(bool fromReply) {
    downloads_.clear();
    for (const auto& [key, value] : fileList_.items()) {
        if (!value.is_string()) continue;
        // The key begins with the version of the pack: "12_3" gives "12". A key without "_" is
        // used whole, as find() then returns npos.
        std::string versionPart = key.substr(0, key.find('_'));
        bool digits = !versionPart.empty() && std::all_of(versionPart.begin(), versionPart.end(),
                                                          [](unsigned char c) { return std::isdigit(c); });
        auto file = localFileFor(value.get<std::string>());
        if (!digits || !file) {
            say("refused list entry " + key + " = " + value.dump());
            continue;
        }
        std::string url = packAddress(versionPart, value.get<std::string>());
        // forgetPack() knows only the local file and finds the address to remove from the record
        // here.
        addressOf_[*file] = url;
        if (!recorded(url)) {
            downloads_.push_back({url, *file});
        } else if (fromReply && fs::exists(*file)) {
            unpackQueue_.push_back(*file);
            // A pack already on disk counts as one full download, so the progress sum can still
            // reach filesTotal_. On a retry this branch is skipped, which keeps such a pack from
            // being queued and counted twice.
            UpdateLoader::totalFile += 1;
        }
    }
}

// --- downloads -------------------------------------------------------------------------------

void UpdateManager::fillSlots() {
    if (completed_ || haltedByDisk()) return;
    while (!downloads_.empty() && inFlight_.size() < static_cast<size_t>(DOWNLOAD_THREADS)) {
        Item item = downloads_.front();
        downloads_.pop_front();
        auto loader = std::make_shared<UpdateLoader>(UpdateLoader::BINARY, item.url,
                                                     [this](UpdateLoader& l) { onDownload(l); });
        // saveFile() reads the address and the target back from here, because the completion
        // callback receives only the loader.
        loader->itemData = {{"url", item.url}, {"file", item.file.string()}};
        loader->timeoutMs = kPackTimeoutMs;
        loader->stallMs = downloadStallMs;
        loader->onProgress = [this] { onDownloadProgress(); };
        inFlight_.push_back(loader);
        loader->load();
    }
    // Normally saveFile() starts the unpacking. When all packs left over from an earlier run are
    // already on disk, no download will finish to do so, and it is started here.
    if (downloads_.empty() && inFlight_.empty() && !unpackQueue_.empty()) unpackQueue();
}

// The percent is a fraction of 1: with four files, two finished and one half received, 2.5 / 4
// gives 0.625. The check on filesTotal_ also avoids a division by zero.
void UpdateManager::onDownloadProgress() {
    if (completed_ || haltedByDisk() || filesTotal_ <= 0) return;
    VexelGlobalEventDispatcher::instance().dispatchEventWith(
        EngineEvents::LOADER_PERCENT_CHANGE, false,
        json{{"percent", UpdateLoader::totalFile / filesTotal_}, {"type", "zip"}});
}

void UpdateManager::onDownload(UpdateLoader& loader) {
    if (completed_ || haltedByDisk()) return;
    // A pack counts as received only if the request succeeded and its progress reached the full 1.
    if (!loader.success || loader.oneFile < 1) {
        // The failed download keeps its slot until the retry.
        if (loader.success) say("incomplete download " + loader.url());
        // The fraction is set to zero after it is taken out of the sum, because stopDownloads()
        // will later call stop() on this loader, which subtracts oneFile once more.
        UpdateLoader::totalFile -= loader.oneFile;
        loader.oneFile = 0;
        connectionAlert();
        return;
    }
    dispatchText(0);
    // Erasing the loader from inFlight_ drops the manager's hold on it, while saveFile() still
    // needs its data.
    auto keep = loader.shared_from_this();
    inFlight_.erase(std::remove(inFlight_.begin(), inFlight_.end(), keep), inFlight_.end());
    ++filesLoaded_;
    saveFile(loader);
}

void UpdateManager::saveFile(UpdateLoader& loader) {
    const std::string url = loader.itemData.value("url", "");
    const fs::path file = loader.itemData.value("file", "");
    auto free = vexel::StorageFolder::instance().freeSpaceBytes();
    // A pack exactly as large as the free space is refused too. If the free space is unknown, the
    // write is tried and its failure is handled below.
    if (free && *free <= loader.dataBinary.size()) {
        diskFull();
        return;
    }
    try {
        fs::create_directories(file.parent_path());
        if (!vexel::AtomicFile::write(file, loader.dataBinary))
            throw std::runtime_error("cannot write " + file.string());
        vexel::StorageFolder::instance().markDoNotBackUp(file);
        // Swapping with an empty string releases the memory of the pack, which clear() need not
        // do, before unpacking begins.
        std::string().swap(loader.dataBinary);
        if (file.extension() == ".zip") {
            unpackQueue_.push_back(file);
        }
        // Recorded only after the file is safely written, and before it is unpacked. A run that
        // ends before this point downloads the pack again; one that ends after it finds the pack
        // on disk next time and only unpacks it.
        record_.push_back(url);
        writeRecord();
        say("Loaded " + std::to_string(filesLoaded_) + "/" + std::to_string(filesTotal_) + " " +
            file.string());
    } catch (const std::exception& error) {
        Log::add(kPrefix + std::string("ERROR on Save File, trace:") + " " + error.what());
        diskFailure(error.what());
        return;
    }
    if (file.extension() == ".zip") {
        unpackQueue();
    } else {
        countInstalled();  // a plain file is installed once it is saved
    }
    // If the installation above completed the update, fillSlots() returns at once; otherwise the
    // freed slot takes the next pack.
    fillSlots();
}

void UpdateManager::stopDownloads() {
    // stop() also takes each unfinished fraction out of totalFile, so packs that are started again
    // are not counted twice.
    for (auto& loader : inFlight_) loader->stop();
    inFlight_.clear();
}

// --- unpacking -------------------------------------------------------------------------------

void UpdateManager::unpackQueue() {
    if (completed_ || haltedByDisk()) return;
    // The queue is emptied before the loop, so no file is unpacked twice and a call made meanwhile
    // works on a queue of its own.
    auto queue = std::exchange(unpackQueue_, {});
    for (const auto& file : queue) {
        if (!fs::exists(file)) continue;
        // A recorded plain file that is still on disk has nothing to unpack and counts as
        // installed.
        if (file.extension() != ".zip") {
            countInstalled();
            continue;
        }
        auto unzip = std::make_shared<UnZip>(file);
        // The listeners hold a weak pointer to alive_, which expires with the manager, so an event
        // arriving later does not touch a destroyed object.
        std::weak_ptr<bool> alive = alive_;
        unzipListeners_.push_back(
            unzip->addEventListener(UnZip::ZIP_COMPLETE, [this, alive](const GameEvent&) {
                if (alive.lock()) onUnpacked();
            }));
        unzipListeners_.push_back(
            unzip->addEventListener(UnZip::ZIP_FAILED, [this, alive, file](const GameEvent&) {
                if (alive.lock()) onUnpackFailed(file);
            }));
        unzipListeners_.push_back(
            unzip->addEventListener(UnZip::ZIP_DISK_FAILED, [this, alive, file](const GameEvent&) {
                if (!alive.lock()) return;
                // Forgotten first, because diskFailure() may run the completion callback. The next
                // start then fetches the pack again instead of relying on a partial unpack.
                forgetPack(file);
                diskFailure("cannot write the files of " + file.string());
            }));
        unzips_.push_back(unzip);
        unzip->start();
    }
}

void UpdateManager::onUnpacked() {
    countInstalled();
}

// Zips and plain files both count here, and the last one completes the update with the new
// version.
void UpdateManager::countInstalled() {
    ++packsUnpacked_;
    if (packsUnpacked_ >= filesTotal_) complete(installedVersionText());
}

// The version reported at the end, as a plain whole number the start-up can store.
std::string UpdateManager::installedVersionText() const {
    return std::to_string(wholeValue(serverVersion_));
}

// A pack that cannot be unpacked is forgotten, so that the next attempt downloads it again.
void UpdateManager::onUnpackFailed(const fs::path& file) {
    say("pack could not be unpacked, fetched again next time: " + file.string());
    forgetPack(file);
    if (completed_) return;
    // With nothing installed the player is asked to try again, and retry() downloads the forgotten
    // pack anew. Otherwise the game starts on the content it has.
    if (VersionGame::getContentVersion() == 0) {
        connectionAlert();
    } else {
        complete(std::nullopt);
    }
}

// --- failures --------------------------------------------------------------------------------

// Takes a pack out of the record, so that a later attempt downloads it again.
void UpdateManager::forgetPack(const fs::path& file) {
    auto it = addressOf_.find(file);
    std::string url = it == addressOf_.end() ? std::string() : it->second;
    record_.erase(std::remove(record_.begin(), record_.end(), url), record_.end());
    try {
        writeRecord();
    } catch (const std::exception& error) {
        // A failed write is only logged: the pack is already out of the record in memory, so a
        // retry in this run still downloads it.
        Log::add(kPrefix + std::string("ERROR on Save File, trace:") + " " + error.what());
    }
}

void UpdateManager::connectionAlert(AfterAlert after) {
    say("Connection Error");
    // Several downloads can fail together; only the first raises the alert.
    if (alertShown_ || completed_) return;
    alertShown_ = true;
    dispatchText(2);
    // Installed content is enough to play on, so the update is given up without asking the player.
    if (VersionGame::getContentVersion() != 0) {
        say("Skip updates loading");
        complete(std::nullopt);
        return;
    }
    std::weak_ptr<bool> alive = alive_;
    vexel::NativeAlert::show(LangData::getEmbed("TitleConnectionError"),
                             LangData::getEmbed("MsgConnectionError"), {LangData::getEmbed("ok")},
                             [this, alive, after](int) {
                                 if (alive.lock()) onAlertPressed(after);
                             });
}

void UpdateManager::onAlertPressed(AfterAlert after) {
    // The flag goes down with the alert, so a later failure can raise it again.
    alertShown_ = false;
    if (completed_) return;
    say(" after updates loading");
    // A repeated version request skips this check, since it has a time limit of its own. For the
    // others the alert comes back after a pause, and this does not count as a failed attempt.
    if (after != AfterAlert::VersionAgain && !networkAvailable()) {
        afterDelay(NO_NETWORK_RETRY_MS, [this] { connectionAlert(); });
        return;
    }
    // The count is raised after use, so the first press tries again at once and later ones wait
    // longer.
    const int delay = retryDelayMs(failuresAnswered_++);
    auto attempt = [this, after] {
        if (after == AfterAlert::VersionAgain)
            requestVersion();
        else
            retry();
    };
    if (delay == 0) {
        attempt();
        return;
    }
    Log::add(kPrefix + std::string("next attempt in ") + std::to_string(delay) + " ms");
    afterDelay(delay, attempt);
}

// Failures 0, 1, 2 and 3 give 0, 1000, 2000 and 4000 ms, doubling up to the fifth and never above
// MAX_RETRY_DELAY_MS. Beyond five the maximum is returned directly, which also keeps the shift
// small.
int UpdateManager::retryDelayMs(int failures) {
    if (failures <= 0) return 0;
    return failures > 5 ? MAX_RETRY_DELAY_MS : std::min(MAX_RETRY_DELAY_MS, 1000 << (failures - 1));
}

// There is one delay at a time: a new one replaces the pending one, and complete() cancels it so
// that no attempt starts after the end.
void UpdateManager::afterDelay(int ms, std::function<void()> then) {
    retryDone_.reset();
    retryDelay_ = std::make_unique<vexel::Timer>(ms, 1);
    retryDone_ = retryDelay_->onComplete(std::move(then));
    retryDelay_->start();
}

void UpdateManager::retry() {
    // Without a list there is nothing to resume, so the attempt starts over from the version.
    if (!haveFileList_) {
        requestVersion();
        return;
    }
    dispatchText(0);
    // The failed downloads still hold their slots and are cleared here together with the running
    // ones. As none of them is recorded, listFiles() puts them all back on the download list.
    stopDownloads();
    listFiles(false);
    filesLoaded_ = 0;
    fillSlots();
}

// Does not complete the update: pressing the button asks the program to exit, whether or not
// content is installed.
void UpdateManager::diskFull() {
    if (diskFull_) return;
    diskFull_ = true;
    Log::add("[AssetsCache] Disk is full");
    stopDownloads();
    vexel::NativeAlert::show(LangData::getEmbed("TitleSpaceError"), LangData::getEmbed("MsgSpaceError"),
                             {"OK"}, [](int) { vexel::Lifecycle::instance().requestExit(); });
}

// The data folder cannot be written (unwritable, full, or an unpack that failed to write): the
// player is told so, not that the connection failed, and nothing is fetched again before the
// next start. With content installed the game starts on it at once; without, the alert ends
// the program, as there is nothing to start on.
void UpdateManager::diskFailure(const std::string& what) {
    if (haltedByDisk() || completed_) return;
    diskFailed_ = true;
    say("local disk failure, no more downloads this run: " + what);
    stopDownloads();
    // Read now and captured by value, so the alert's handler does not need the manager, which may
    // be gone when the button is pressed.
    const bool installed = VersionGame::getContentVersion() != 0;
    vexel::NativeAlert::show(LangData::getEmbed("TitleDiskError"), LangData::getEmbed("MsgDiskError"), {"OK"},
                             [installed](int) {
                                 if (!installed) vexel::Lifecycle::instance().requestExit();
                             });
    if (installed) complete(std::nullopt);
}

// Without a version the caller learns that the installed content stays in use; with one, that this
// version is now installed.
void UpdateManager::complete(std::optional<std::string> version) {
    if (completed_) return;
    // Set before anything else, so that callbacks still to come find the update finished and
    // return.
    completed_ = true;
    stopTimeout();
    retryDone_.reset();
    retryDelay_.reset();
    stopDownloads();
    if (versionLoader_) versionLoader_->stop();
    if (listLoader_) listLoader_->stop();
    // Moved out and called last, when all loaders and timers are stopped, so the callback finds no
    // update work still running.
    auto callback = std::move(onComplete_);
    onComplete_ = nullptr;
    if (!callback) return;
    if (version) {
        callback(json{{"version", *version}});
    } else {
        callback(std::nullopt);
    }
}

// --- record ----------------------------------------------------------------------------------

void UpdateManager::readRecord() {
    record_.clear();
    std::ifstream in(recordFile(), std::ios::binary);
    // No record, as on a first start, leaves the list empty, and all packs are downloaded.
    if (!in) return;
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto parsed = vexel::parseJson(text);
    // The object test has to come first, as looking up a key in an array or a number throws. A
    // missing "data" reads as null and is refused too.
    if (!parsed || !parsed->is_object() || !(*parsed)["data"].is_array()) {
        say("record of downloads unreadable, starting afresh");
        return;
    }
    for (const auto& url : (*parsed)["data"]) {
        if (url.is_string()) record_.push_back(url.get<std::string>());
    }
}

// Rewrites the whole record as {"data": [addresses]}. It throws when the write fails, and both
// callers catch this: saveFile() treats it as a disk failure, forgetPack() only logs it.
void UpdateManager::writeRecord() {
    json doc = {{"data", record_}};
    if (!vexel::AtomicFile::write(recordFile(), doc.dump())) {
        throw std::runtime_error("cannot write " + recordFile().string());
    }
    vexel::StorageFolder::instance().markDoNotBackUp(recordFile());
}

// Compares whole addresses, which contain build and version, so the same path under a newer
// version counts as a new pack.
bool UpdateManager::recorded(const std::string& url) const {
    return std::find(record_.begin(), record_.end(), url) != record_.end();
}

// Type 2 goes out with a connection failure, type 0 when a pack has arrived or a retry resumes the
// downloads.
void UpdateManager::dispatchText(int type) {
    VexelGlobalEventDispatcher::instance().dispatchEventWith(EngineEvents::LOADER_CHANGE_TEXT, false,
                                                             json{{"type", type}});
}

namespace {
const vexel::TestReset resetsUpdateManager{vexel::ResetStage::Services, &UpdateManager::resetForTests};
}  // namespace

}  // namespace nestora

#pragma once
// The content update at start: version check, list of changed packs, downloads and unpacking.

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

#include "vexel/events/Subscription.h"

namespace vexel {
class RealTimeout;
class Timer;
}  // namespace vexel

namespace nestora {

class UpdateLoader;
class UnZip;

/// Brings the content folder ("assets" under the storage folder) up to the update server's
/// newest content version: asks for the version, then for the packs changed since the
/// installed one, downloads them (four at a time), unpacks each in place and reports the new
/// version. "fileVersion.json" in the storage folder records every saved download, so a run
/// that is killed halfway fetches nothing twice. On the first run (no content) every failure
/// shows the connection alert and retries; with content installed a failure skips the update.
/// A version reply outside what the service can publish is refused like a failed reply, a
/// download that stalls is a failed download, and a data folder that cannot be written is told
/// to the player as such and ends the update for this run.
class UpdateManager {
public:
    static constexpr const char* UPDATES_FOLDER = "assets";
    static constexpr int DOWNLOAD_THREADS = 4;
    static constexpr const char* SCRIPT_NAME = "update.php";
    static constexpr int TIME_BED_REQUEST = 15;
    static constexpr int TIME_BED_REQUEST_EMPTY = 15;
    static constexpr const char* FILE_LOAD_VERSION = "fileVersion.json";
    /// Delay before the alert comes back while the network is still missing.
    static constexpr int NO_NETWORK_RETRY_MS = 2000;
    /// The longest wait between the player's answer to the alert and the next attempt.
    static constexpr int MAX_RETRY_DELAY_MS = 30000;
    /// The wait before the attempt after the player answered `failures` alerts in a row: none
    /// for the first, then 1 s, doubling up to MAX_RETRY_DELAY_MS, so a server that stays down
    /// is not asked again at every press.
    static int retryDelayMs(int failures);
    /// Setting: a download (a pack or the file list) that receives nothing for this long is
    /// abandoned as failed.
    static inline int downloadStallMs = 20'000;

    /// Called once, right after the file list is requested.
    using StartFn = std::function<void()>;
    /// Called exactly once at the end: {"version": text} when new content was installed, else
    /// nothing. The start-up stores the version and hands over to the asset loader here.
    using CompleteFn = std::function<void(const std::optional<nlohmann::json>& result)>;

    static UpdateManager& instance();
    /// Drops the singleton (and with it every request in flight), so each test starts clean.
    static void resetForTests();

    /// Base addresses end in "/"; the content base defaults to the update base.
    void init(std::string updateBase, std::string build, int32_t contentVersion = 0,
              std::string contentBase = {});
    void checkForUpdates(StartFn onStart, CompleteFn onComplete);

    int32_t filesTotal() const { return filesTotal_; }
    bool completed() const { return completed_; }

    /// The local file of a listed path, or nothing when the path is unsafe: "assets" plus the
    /// path's components, leaving out folders named after a platform or a texture scale.
    static std::optional<std::filesystem::path> localFileFor(const std::string& path);
    /// The storage folder's record of finished downloads.
    static std::filesystem::path recordFile();

    ~UpdateManager();
    UpdateManager(const UpdateManager&) = delete;
    UpdateManager& operator=(const UpdateManager&) = delete;

private:
    UpdateManager();

    enum class AfterAlert { Retry, VersionAgain };
    struct Item {
        std::string url;
        std::filesystem::path file;
    };

    void requestVersion();
    void onVersion(UpdateLoader& loader);
    void onVersionTimeout();
    void stopTimeout();
    void requestFileList();
    void onFileList(UpdateLoader& loader);
    void listFiles(bool fromReply);
    void fillSlots();
    void onDownloadProgress();
    void onDownload(UpdateLoader& loader);
    void saveFile(UpdateLoader& loader);
    void unpackQueue();
    void onUnpacked();
    void onUnpackFailed(const std::filesystem::path& file);
    void forgetPack(const std::filesystem::path& file);
    void countInstalled();
    std::string installedVersionText() const;
    void connectionAlert(AfterAlert after = AfterAlert::Retry);
    void onAlertPressed(AfterAlert after);
    void retry();
    /// Runs `then` once after `ms` of game time (replacing a wait already set).
    void afterDelay(int ms, std::function<void()> then);
    void diskFull();
    void diskFailure(const std::string& what);
    bool haltedByDisk() const { return diskFull_ || diskFailed_; }
    void stopDownloads();
    void complete(std::optional<std::string> version);
    void readRecord();
    void writeRecord();
    bool recorded(const std::string& url) const;
    void dispatchText(int type);
    std::string packAddress(const std::string& versionPart, const std::string& path) const;
    static bool networkAvailable();

    std::string updateBase_;
    std::string contentBase_;
    std::string build_;
    int32_t currentVersion_ = 0;
    std::string serverVersion_ = "0";
    StartFn onStart_;
    CompleteFn onComplete_;

    std::deque<Item> downloads_;
    std::vector<std::shared_ptr<UpdateLoader>> inFlight_;
    std::vector<std::filesystem::path> unpackQueue_;
    std::vector<std::shared_ptr<UnZip>> unzips_;
    std::vector<vexel::Subscription> unzipListeners_;
    std::map<std::filesystem::path, std::string> addressOf_;

    int32_t filesLoaded_ = 0;
    int32_t filesTotal_ = 0;
    int32_t packsUnpacked_ = 0;
    bool alertShown_ = false;
    int failuresAnswered_ = 0;
    bool diskFull_ = false;
    bool diskFailed_ = false;  // the data folder could not be written: nothing more this run
    bool completed_ = false;
    bool haveFileList_ = false;
    nlohmann::json fileList_;
    std::vector<std::string> record_;

    std::shared_ptr<UpdateLoader> versionLoader_;
    std::shared_ptr<UpdateLoader> listLoader_;
    // The version's time-out is meant in real time: frames stopped by a deactivation or a
    // game clock running ahead of real time must not stretch or shrink it.
    std::unique_ptr<vexel::RealTimeout> timeout_;
    std::unique_ptr<vexel::Timer> retryDelay_;
    vexel::Subscription retryDone_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace nestora

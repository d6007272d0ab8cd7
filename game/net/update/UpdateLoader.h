#pragma once
// One HTTP GET of the content update, with its result and its share of the progress.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "vexel/events/Subscription.h"
#include "vexel/net/HttpTypes.h"

namespace vexel {
class Timer;
}

namespace nestora {

/// Performs one request of the content update ("text", "json" or "binary") and keeps what came
/// back. The completion callback receives the loader itself. oneFile is the received fraction of
/// this download; totalFile (class-wide) is the progress sum of the whole update.
class UpdateLoader : public std::enable_shared_from_this<UpdateLoader> {
public:
    using Callback = std::function<void(UpdateLoader&)>;

    static constexpr const char* TEXT = "text";
    static constexpr const char* JSON = "json";
    static constexpr const char* BINARY = "binary";

    /// The progress sum of every download of the update.
    static inline double totalFile = 0;

    UpdateLoader(std::string kind, std::string url, Callback onComplete,
                 std::vector<vexel::HttpField> fields = {});
    ~UpdateLoader();
    UpdateLoader(const UpdateLoader&) = delete;
    UpdateLoader& operator=(const UpdateLoader&) = delete;

    /// Sends the request (the loader must be held by a shared_ptr).
    void load();
    /// Takes this loader's fraction out of the progress sum and abandons the request without calling back.
    void stop();

    /// Called after each progress notice has updated oneFile and totalFile.
    std::function<void()> onProgress;
    /// Whole-transfer limit of the request in ms (0: none).
    int timeoutMs = 0;
    /// A download that receives no byte for this long (ms of real time) is abandoned as a
    /// failure ("Error=Stalled"); 0: never. Real time, as the network's is: the game clock of a
    /// headless run races ahead of transfers still on their way.
    int stallMs = 0;

    /// The anti-cache number: ms since the epoch / 7200 - 1,000,000, whole part.
    static int64_t rev();

    const std::string& kind() const { return kind_; }
    const std::string& url() const { return url_; }

    bool success = false;
    std::string errorMessage;
    std::string dataText;
    nlohmann::json dataJSON;
    std::string dataBinary;
    nlohmann::json itemData;
    double oneFile = 0;

private:
    void onReply(const vexel::HttpResponse& reply);
    void fail(const std::string& kindName);
    void progress(int64_t received, int64_t total);
    void watchForStall();
    void checkStall();

    std::string kind_;
    std::string url_;
    Callback onComplete_;
    std::vector<vexel::HttpField> fields_;
    vexel::Subscription request_;
    int64_t startedMs_ = 0;
    int64_t lastBytesMs_ = 0;
    int64_t bytesSoFar_ = -1;
    std::unique_ptr<vexel::Timer> stallCheck_;
    vexel::Subscription stallTick_;
};

}  // namespace nestora

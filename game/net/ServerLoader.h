#pragma once
// One HTTP form request to the game server or the mob server.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "vexel/events/Subscription.h"
#include "vexel/net/HttpTypes.h"

namespace vexel {
class RealTimeout;
class Timer;
}  // namespace vexel

namespace nestora {

/// Sends a form, runs a clock of one-second ticks of real time, resends after failures whose body is
/// empty, "errror" or "XYNTA" (at most five sends within the one clock), decodes the reply
/// and hands exactly one text to the callback: the reply, "error" after the clock ran out,
/// or the decoded body of the last failed send. Game-server commands do not go out from
/// here: they enter the resend queue, which sends its head through a direct ServerLoader.
class ServerLoader : public std::enable_shared_from_this<ServerLoader> {
public:
    using Callback = std::function<void(const std::string&)>;

    static constexpr int32_t TIME_BED_REQUEST = 15;
    static inline const std::string XYNTA = "XYNTA";
    static constexpr int32_t RESEND_PAUSE_MS = 1000;

    /// Where the requests go: the pages of IpManager (tests point them elsewhere).
    struct Addresses {
        std::function<std::string()> index;      // the game server's command page
        std::function<std::string()> mobServer;  // the mob server's command page
        std::function<bool()> isLocal;           // the game server is the developers' own
    };
    static Addresses& addresses();

    /// Starts a request. `params` are the form fields; its key "additionalParams" is never
    /// sent (a true `isLevelRequest` in it marks a level request). `queueTicket` is given by
    /// the resend queue to the copy of its head it sends (0 for every other request).
    static void create(const std::string& url, Callback callback, const nlohmann::json& params,
                       const std::string& method = "post", bool canQueue = true,
                       const std::string& command = "", int32_t ticks = TIME_BED_REQUEST,
                       uint64_t queueTicket = 0);

    /// Direct requests still waiting for their outcome.
    static std::size_t liveCount();
    /// Abandons every request in flight without handing anything over, for tests.
    static void resetForTests();

    ~ServerLoader();
    ServerLoader(const ServerLoader&) = delete;
    ServerLoader& operator=(const ServerLoader&) = delete;

private:
    ServerLoader(vexel::HttpRequest request, Callback callback, nlohmann::json params, bool levelRequest,
                 std::string command, int32_t ticks, uint64_t queueTicket);

    void start();
    void send();
    void onResponse(const vexel::HttpResponse& response);
    void onFailure(const vexel::HttpResponse& response);
    void onTimeOut();
    void handOver(const std::string& text);
    void finish();
    void stopClock();

    vexel::Subscription _loader;
    vexel::HttpRequest _request;
    Callback _callBack;
    nlohmann::json _params;
    int64_t _startTime = 0;
    int32_t _tries = 0;
    bool _levelRequest = false;
    std::unique_ptr<vexel::RealTimeout> timer;
    std::unique_ptr<vexel::Timer> resendPause_;
    vexel::Subscription resendDone_;
    std::string lasComand;
    int32_t ticks_;
    uint64_t queueTicket_;
    bool finished_ = false;
};

}  // namespace nestora

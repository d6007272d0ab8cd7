#pragma once
// Downloads avatar pictures one at a time.

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "vexel/events/Subscription.h"
#include "vexel/net/HttpTypes.h"
#include "vexel/textures/Texture.h"

namespace vexel {
class Timer;
}

namespace nestora {

/// The avatar downloader: requests are fetched with HTTP GET strictly one at a time, in
/// arrival order, and each is answered with the picture's pixels, or with a transparent
/// 50 x 50 picture when the download fails or the bytes are no picture. After a network
/// failure it watches the game server's reachability and, while that is lost, tells the social
/// hub's listeners ("fail_api_connect"), if any. Every 30 s it asks the cache whether every
/// avatar is in and then releases itself; requests still waiting go to the next loader.
class AvatarLoader {
public:
    using Answer = std::function<void(vexel::PixelBuffer)>;

    static constexpr int BLANK_SIZE = 50;
    static constexpr double CHECK_MS = 30000;
    static constexpr double REACHABILITY_MS = 1000;

    /// The loader, made on first use (again after it released itself).
    static AvatarLoader& instance();
    static bool exists();
    /// Releases the loader; the requests it still holds are handed to a new one.
    static void destroy();

    /// Queues a download; an empty address is ignored and never answered.
    void load(const std::string& url, Answer answer);

    /// Requests waiting, the one in flight included.
    size_t pending() const { return queue_.size() + (loading_ ? 1 : 0); }
    bool watchingReachability() const { return monitor_ != nullptr; }

    ~AvatarLoader();
    static void resetForTests();

private:
    struct Request {
        std::string url;
        Answer answer;
    };
    struct Monitor;

    AvatarLoader();
    void startNext();
    void finished(const vexel::HttpResponse& response);
    void answerAndGoOn(vexel::PixelBuffer picture);
    void watchServer();
    void onServerReport(bool reachable);
    void checkCache();
    /// The requests not answered yet, the one in flight first.
    std::deque<Request> takeRequests();

    std::deque<Request> queue_;
    bool loading_ = false;
    std::optional<Request> current_;
    vexel::Subscription transfer_;
    std::unique_ptr<vexel::Timer> check_;
    vexel::Subscription checkTick_;
    std::unique_ptr<Monitor> monitor_;
};

}  // namespace nestora

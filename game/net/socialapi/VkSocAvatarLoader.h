#pragma once
// The browser VK edition's picture loader: an outside component fetches the pictures.

#include <deque>
#include <functional>
#include <memory>
#include <string>

#include "game/net/socialapi/browser/IComponentSource.h"
#include "vexel/events/Subscription.h"

namespace vexel {
class DisplayGroup;
class Timer;
}  // namespace vexel

namespace nestora {

/// Hands picture requests to the outside avatar component, fetched once per loader from
/// `Config::VK_SOC_AVA_LOADER` and run only when its SHA-256 is `Config::VK_SOC_AVA_LOADER_SHA256`. Requests
/// made before it runs wait and are handed over in their order; one request goes every 50 ms without waiting
/// for earlier answers. Every 30 s, once every avatar is cached, the loader destroys itself (a later use
/// makes a new one, which fetches again). A component that fails to arrive or its check leaves the requests
/// unanswered.
class VkSocAvatarLoader {
public:
    using Answer = IAvatarComponent::ImageAnswer;

    static constexpr double HAND_OVER_MS = 50;
    static constexpr double END_CHECK_MS = 30000;

    /// Where the component comes from and where its content is placed; the browser edition
    /// sets them before the first use (none on the desktop, where nothing uses the loader).
    static inline std::shared_ptr<IComponentSource> source;
    static inline std::weak_ptr<vexel::DisplayGroup> stage;

    static VkSocAvatarLoader& instance();
    static bool exists();
    static void destroy();

    void load(const std::string& address, Answer answer);

    bool fetched() const { return component_ != nullptr; }
    bool fetching() const { return fetching_; }
    size_t waitingCount() const { return waiting_.size(); }
    size_t queued() const { return queue_.size(); }

    ~VkSocAvatarLoader();
    VkSocAvatarLoader(const VkSocAvatarLoader&) = delete;
    VkSocAvatarLoader& operator=(const VkSocAvatarLoader&) = delete;

private:
    struct Request {
        std::string address;
        Answer answer;
    };

    VkSocAvatarLoader();
    void fetch();
    void onFetched(const std::string& bytes);
    void handOver();
    void checkEnd();
    void startHandOver();

    std::shared_ptr<IAvatarComponent> component_;
    bool fetching_ = false;
    std::deque<Request> waiting_, queue_;
    std::unique_ptr<vexel::Timer> handOver_, endCheck_;
    vexel::Subscription handOverTick_, endTick_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace nestora

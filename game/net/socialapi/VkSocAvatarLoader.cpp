/*
 * Passes picture requests through two queues to a component that is downloaded on first need.
 * Requests collect in waiting_ until the component runs, then move to queue_, which a timer
 * empties one per tick. A second timer watches the avatar cache and ends the loader once
 * everything is cached. The single instance lives in a slot that can be emptied and filled again,
 * so callers should fetch it anew through instance() instead of keeping a reference.
 */
#include "game/net/socialapi/VkSocAvatarLoader.h"

#include "game/mobile/Config.h"
#include "game/net/socialapi/AvatarsCache.h"
#include "game/utils/Log.h"
#include "vexel/codec/Digest.h"
#include "vexel/display/DisplayGroup.h"
#include "vexel/runtime/FrameLoop.h"
#include "vexel/runtime/TestReset.h"
#include "vexel/runtime/Timer.h"

namespace nestora {

namespace {
// Kept apart from instance() so that exists() and destroy() can look at the loader without
// creating one.
std::unique_ptr<VkSocAvatarLoader>& slot() {
    static std::unique_ptr<VkSocAvatarLoader> loader;
    return loader;
}
}  // namespace

VkSocAvatarLoader& VkSocAvatarLoader::instance() {
    auto& loader = slot();
    if (!loader) loader.reset(new VkSocAvatarLoader());
    return *loader;
}

bool VkSocAvatarLoader::exists() {
    return slot() != nullptr;
}

void VkSocAvatarLoader::destroy() {
    slot().reset();
}

VkSocAvatarLoader::VkSocAvatarLoader()
    : handOver_(std::make_unique<vexel::Timer>(HAND_OVER_MS)),
      endCheck_(std::make_unique<vexel::Timer>(END_CHECK_MS)) {
    handOverTick_ = handOver_->onTick([this] { handOver(); });
    endTick_ = endCheck_->onTick([this] { checkEnd(); });
    endCheck_->start();
}

VkSocAvatarLoader::~VkSocAvatarLoader() {
    *alive_ = false;
    handOver_->stop();
    endCheck_->stop();
    // The content leaves the stage before the component is unloaded.
    if (component_) {
        if (auto content = component_->content()) content->removeFromParent();
        component_->unload();
    }
}

void VkSocAvatarLoader::load(const std::string& address, Answer answer) {
    if (component_) {
        queue_.push_back({address, std::move(answer)});
        startHandOver();
        return;
    }
    waiting_.push_back({address, std::move(answer)});
    // fetching_ is not cleared after an answer, so one loader fetches once. Without a source it
    // stays false, and the next load tries again.
    if (!fetching_) fetch();
}

void VkSocAvatarLoader::fetch() {
    if (!source) {
        Log::add("[VkSocAvatarLoader] no component source: the pictures wait");
        return;
    }
    fetching_ = true;
    // Only the loader owns alive_, so this weak pointer expires with it and a late answer never
    // touches a destroyed loader.
    std::weak_ptr<bool> alive = alive_;
    source->fetch(
        Config::VK_SOC_AVA_LOADER,
        [this, alive](const std::string& bytes) {
            if (!alive.expired()) onFetched(bytes);
        },
        [alive](const std::string& error) {
            if (!alive.expired()) Log::add("[VkSocAvatarLoader] component not loaded:", error);
        });
}

void VkSocAvatarLoader::onFetched(const std::string& bytes) {
    // Downloaded code runs only when it is the very component this edition was built for.
    if (Config::VK_SOC_AVA_LOADER_SHA256.empty() ||
        vexel::sha256Hex(bytes) != Config::VK_SOC_AVA_LOADER_SHA256) {
        Log::add("[VkSocAvatarLoader] component not loaded: its digest is not the expected one");
        return;
    }
    auto component = source->run(bytes);
    if (!component) {
        Log::add("[VkSocAvatarLoader] component not loaded: it does not run");
        return;
    }
    // From here load() bypasses waiting_. The older requests are moved over first, front to front,
    // which keeps their order.
    component_ = std::move(component);
    if (auto content = component_->content(); content && !stage.expired()) stage.lock()->addChild(content);
    while (!waiting_.empty()) {
        queue_.push_back(std::move(waiting_.front()));
        waiting_.pop_front();
    }
    startHandOver();
}

void VkSocAvatarLoader::startHandOver() {
    if (!queue_.empty() && !handOver_->running()) handOver_->start();
}

void VkSocAvatarLoader::handOver() {
    // The timer stops on the first tick that finds nothing: three requests go out on three ticks
    // and the fourth stops it. startHandOver wakes it again.
    if (queue_.empty()) {
        handOver_->stop();
        return;
    }
    // Taken off the queue before the call, so an answer that arrives at once and requests another
    // picture finds the queue consistent.
    Request next = std::move(queue_.front());
    queue_.pop_front();
    component_->loadImage(next.address, std::move(next.answer));
}

void VkSocAvatarLoader::checkEnd() {
    if (!AvatarsCache::isAllAvatarsCached()) return;
    handOver_->stop();
    endCheck_->stop();
    // Not from inside its own timer's tick: the loader goes on the next pass.
    vexel::FrameLoop::instance().post([self = this] {
        // The loader may have been destroyed or replaced before this pass, so the captured pointer
        // is only compared, not followed.
        if (slot().get() == self) destroy();
    });
}

namespace {
// The source and stage are static and outlive the loader, so they are dropped separately and must
// be set again afterwards.
const vexel::TestReset resetsVkSocAvatarLoader{vexel::ResetStage::Services, [] {
                                                   VkSocAvatarLoader::destroy();
                                                   VkSocAvatarLoader::source.reset();
                                                   VkSocAvatarLoader::stage.reset();
                                               }};
}  // namespace

}  // namespace nestora

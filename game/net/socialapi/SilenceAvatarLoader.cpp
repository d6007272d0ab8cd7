/*
 * Fetches the friends' missing avatars in the background, one address per timer tick, and only
 * while the game runs fast enough. `init` waits for the friends list, whose arrival fills the
 * queue and starts the timer and the frame measurement. An address moves from `addresses` to
 * `loading` when requested, or to `waiting` when the tick was too slow, and comes back from there
 * once the queue is empty. Everything lives in one static state, and after `stop` the loader does
 * not start again until the test reset.
 */
#include "game/net/socialapi/SilenceAvatarLoader.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "game/events/EventHub.h"
#include "game/net/socialapi/AvatarLoader.h"
#include "game/net/socialapi/AvatarsCache.h"
#include "game/net/socialapi/Data/FriendsAllList.h"
#include "game/net/socialapi/KroSocApi.h"
#include "game/net/socialapi/NetworkEvent.h"
#include "game/net/socialapi/VkSocAvatarLoader.h"
#include "vexel/runtime/FrameLoop.h"
#include "vexel/runtime/TestReset.h"
#include "vexel/runtime/Timer.h"

namespace nestora {

struct SilenceAvatarLoader::State {
    double frameRate = DEFAULT_FRAME_RATE;
    // Four fifths of the nominal rate, rounded down: 25 frames per second give a limit of 20.
    int32_t limit = static_cast<int32_t>(std::floor(0.8 * DEFAULT_FRAME_RATE));
    int32_t currentRate = 0;
    int32_t missed = 0;
    std::deque<std::string> addresses, waiting, loading;
    // Declared before the subscriptions, so that on destruction they are released while the timer
    // still exists.
    std::unique_ptr<vexel::Timer> timer;
    vexel::Subscription friendsLoaded, tick, frames;
    bool started = false, done = false;
};

SilenceAvatarLoader::State& SilenceAvatarLoader::state() {
    static State s;
    return s;
}

// Must run before the friends list arrives, as only the event starts the work. Once loading has
// started or finished, a call changes nothing.
void SilenceAvatarLoader::init(std::optional<double> stageFrameRate) {
    auto& s = state();
    if (s.started || s.done) return;
    s.frameRate = stageFrameRate.value_or(DEFAULT_FRAME_RATE);
    s.limit = static_cast<int32_t>(std::floor(0.8 * s.frameRate));
    s.friendsLoaded = KroSocApi::GLOBAL_DISPATCHER().addEventListener(
        NetworkEvent::FRIENDS_LIST_LOADED, [](const GameEvent&) { onFriendsLoaded(); });
}

void SilenceAvatarLoader::onFriendsLoaded() {
    auto& s = state();
    // The list is taken once; later friends events are not heard.
    s.friendsLoaded.reset();
    s.started = true;
    s.waiting.clear();
    s.loading.clear();
    s.addresses.clear();
    for (const auto& friendRecord : FriendsAllList::allFriends)
        if (!AvatarsCache::hasAvatar(friendRecord.photo)) s.addresses.push_back(friendRecord.photo);
    // Until a frame is measured the game is taken to run at its nominal rate.
    s.currentRate = static_cast<int32_t>(s.frameRate);
    s.missed = 0;
    s.timer = std::make_unique<vexel::Timer>(TICK_MS);
    s.tick = s.timer->onTick(&SilenceAvatarLoader::onTick);
    s.timer->start();
    s.frames = vexel::FrameLoop::instance().addFrameHandler(&SilenceAvatarLoader::onFrame);
}

void SilenceAvatarLoader::onFrame(double dtMs) {
    // A frame of no measurable length is as fast as it gets.
    state().currentRate = dtMs >= 1 ? static_cast<int32_t>(std::floor(1000.0 / dtMs)) : INT32_MAX;
}

void SilenceAvatarLoader::onTick() {
    auto& s = state();
    if (!s.addresses.empty()) {
        // A copy, because `pop_front` destroys the element while the address is still needed.
        const std::string url = s.addresses.front();
        // The rate must be above the limit, not equal to it. One fast tick also clears the count
        // of slow ones, so only an unbroken run of slow ticks ends the loading.
        if (s.currentRate > s.limit) {
            s.missed = 0;
            s.addresses.pop_front();
            if (url.empty()) {
                AvatarsCache::addFakeAvatar(url);
            } else if (!AvatarsCache::hasAvatar(url)) {
                request(url);
            } else {
                // Some icon fetched it meanwhile: drop every address that is in by now.
                std::erase_if(s.addresses, [](const std::string& a) { return AvatarsCache::hasAvatar(a); });
            }
        } else {
            // Giving up is final: the addresses left are dropped.
            if (++s.missed >= MAX_MISSED_TICKS) return stop();
            s.addresses.pop_front();
            s.waiting.push_back(url);
        }
    }
    // Postponed addresses get another turn; `exchange` leaves `waiting` empty in the same step.
    if (s.addresses.empty() && !s.waiting.empty()) s.addresses = std::exchange(s.waiting, {});
    if (s.addresses.empty() && s.waiting.empty()) {
        s.timer->stop();
        // Nothing is left to request, but answers may be outstanding. Then only the timer stops,
        // and the last `onAnswer` finishes the work.
        if (s.loading.empty()) stop();
    }
}

void SilenceAvatarLoader::request(const std::string& url) {
    auto& s = state();
    // Queued before `load`, so an answer given during that call already finds its address.
    s.loading.push_back(url);
    AvatarsCache::addAvatar(url, nullptr);
    if (KroSocApi::network == KroSocApi::_nVKONTAKTE)
        VkSocAvatarLoader::instance().load(url, &SilenceAvatarLoader::onAnswer);
    else
        AvatarLoader::instance().load(url, [](vexel::PixelBuffer picture) { onAnswer(std::move(picture)); });
}

void SilenceAvatarLoader::onAnswer(std::optional<vexel::PixelBuffer> picture) {
    auto& s = state();
    // After a stop the lists are gone; a late answer has no address to go to.
    if (s.loading.empty()) return;
    // An answer carries no address and is given to the oldest request, so the answers must come in
    // the order of the requests.
    const std::string url = s.loading.front();
    s.loading.pop_front();
    // A failed or empty picture adds no texture, but its address has been taken off, which keeps
    // the later answers in step.
    if (picture && !picture->empty())
        AvatarsCache::addAvatar(url, vexel::Texture::fromPixels(std::move(*picture), "avatar " + url));
    if (s.timer && !s.timer->running() && s.loading.empty()) stop();
}

void SilenceAvatarLoader::stop() {
    auto& s = state();
    s.frames.reset();
    s.tick.reset();
    // The timer is stopped but not destroyed, since `stop` can be called from within its own tick.
    if (s.timer) s.timer->stop();
    s.addresses.clear();
    s.waiting.clear();
    s.loading.clear();
    s.started = false;
    s.done = true;
}

int32_t SilenceAvatarLoader::frameRateLimit() {
    return state().limit;
}
bool SilenceAvatarLoader::running() {
    return state().started;
}
bool SilenceAvatarLoader::finished() {
    return state().done;
}
// A reference to the live queue, which the next tick may change.
const std::deque<std::string>& SilenceAvatarLoader::addresses() {
    return state().addresses;
}
const std::deque<std::string>& SilenceAvatarLoader::waiting() {
    return state().waiting;
}
const std::deque<std::string>& SilenceAvatarLoader::loading() {
    return state().loading;
}
int32_t SilenceAvatarLoader::missedTicks() {
    return state().missed;
}

void SilenceAvatarLoader::resetForTests() {
    state().timer.reset();
    // A fresh state also clears `done`, so `init` works again.
    state() = State{};
}

namespace {
const vexel::TestReset resetsSilenceAvatarLoader{vexel::ResetStage::Services,
                                                 &SilenceAvatarLoader::resetForTests};
}  // namespace

}  // namespace nestora

/*
 * Stands in for wall posts and friend requests: each message method here writes a log line, and
 * those that report back do so before they return, so the callback runs inside the caller's own
 * call.
 */
#include "game/net/socialapi/Managers/WallPostManager.h"

#include "game/utils/Log.h"
#include "vexel/runtime/TestReset.h"

namespace nestora {

std::unique_ptr<WallPostManager>& WallPostManager::instanceSlot() {
    static std::unique_ptr<WallPostManager> slot;
    return slot;
}

WallPostManager& WallPostManager::instance() {
    auto& slot = instanceSlot();
    // Plain new, because std::make_unique cannot reach the private constructor.
    if (!slot) slot.reset(new WallPostManager());
    return *slot;
}

void WallPostManager::levelComplete(int32_t level, int32_t stars, int32_t score, std::function<void()> done) {
    Log::add("[WallPost] levelComplete level " + std::to_string(level) + " stars " + std::to_string(stars) +
             " score " + std::to_string(score) + " (no social back end)");
    if (done) done();
}

void WallPostManager::locationOpen(int32_t location, std::function<void()> done) {
    Log::add("[WallPost] locationOpen " + std::to_string(location) + " (no social back end)");
    if (done) done();
}

void WallPostManager::lastLevel(std::function<void()> done) {
    Log::add("[WallPost] lastLevel (no social back end)");
    if (done) done();
}

void WallPostManager::requestHellpMoney(const std::string& networkId, std::function<void(bool)> callback) {
    Log::add("[WallPost] requestHellpMoney " + networkId + " (no social back end)");
    if (callback) callback(false);
}

void WallPostManager::requestLifeAsk(const std::string& ids) {
    Log::add("[WallPost] requestLifeAsk " + ids + " (no social back end)");
}

// The callback is left unnamed because it is not called; a caller must not wait for it.
void WallPostManager::requestBooserFrend(std::function<void(bool)>) {
    Log::add("[WallPost] requestBooserFrend (no social back end)");
}

void WallPostManager::resetForTests() {
    // The next instance() builds a new manager with an empty sendRequest, and references taken
    // before this are left dangling.
    instanceSlot().reset();
}

namespace {
const vexel::TestReset resetsWallPostManager{vexel::ResetStage::Services, &WallPostManager::resetForTests};
}  // namespace

}  // namespace nestora

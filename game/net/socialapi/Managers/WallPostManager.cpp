#include "game/net/socialapi/Managers/WallPostManager.h"

#include "vexel/runtime/TestReset.h"

namespace nestora {

std::unique_ptr<WallPostManager>& WallPostManager::instanceSlot() {
    static std::unique_ptr<WallPostManager> slot;
    return slot;
}

WallPostManager& WallPostManager::instance() {
    auto& slot = instanceSlot();
    if (!slot) slot.reset(new WallPostManager());
    return *slot;
}

void WallPostManager::resetForTests() {
    instanceSlot().reset();
}

namespace {
const vexel::TestReset resetsWallPostManager{vexel::ResetStage::Services, &WallPostManager::resetForTests};
}  // namespace

}  // namespace nestora

/*
 * Decides whether a level is over and announces it on the global bus, where PlayWindow picks it
 * up. handleGameEnd() is a chain of early returns: whatever is still in motion drops the question,
 * and a later call must ask again. Removing the last registered nestling is one such call, the
 * physics field's owed check another.
 */
#include "game/gameplay/LevelCompleteSystem.h"

#include <algorithm>

#include "game/events/EngineEvents.h"
#include "game/events/VexelGlobalEventDispatcher.h"
#include "game/figures/levels/LevelInfo.h"
#include "game/gameplay/BoosterManager.h"
#include "game/gameplay/Field.h"
#include "game/gameplay/KinetPhysicsField.h"
#include "game/gameplay/movement/FieldMovementLogic.h"
#include "game/gui/game/boosters/KeyFx.h"
#include "vexel/runtime/TestReset.h"

namespace nestora {

namespace {
// needCheckWin makes the receiver test for a win first, so running out of moves can still end in
// victory.
void sendEnd(const std::string& reason) {
    VexelGlobalEventDispatcher::instance().dispatchEventWith(
        EngineEvents::LOOSE_GAME_END, false, nlohmann::json{{"reason", reason}, {"needCheckWin", true}});
}
}  // namespace

void LevelCompleteSystem::addNestling(const std::shared_ptr<Block>& nestling) {
    if (!nestling) return;
    if (!nestlings_) nestlings_.emplace();
    nestlings_->push_back(nestling);
}

void LevelCompleteSystem::removeNestling(const std::shared_ptr<Block>& nestling) {
    if (!nestlings_) return;
    auto it = std::find(nestlings_->begin(), nestlings_->end(), nestling);
    if (it != nestlings_->end()) nestlings_->erase(it);
    // Runs even when the nestling was not in the list, as long as the register exists and is
    // empty.
    if (nestlings_->empty()) handleGameEnd();
}

bool LevelCompleteSystem::hasNestlings() {
    return nestlings_ && !nestlings_->empty();
}

int32_t LevelCompleteSystem::numOfNestlings() {
    return nestlings_ ? static_cast<int32_t>(nestlings_->size()) : 0;
}

void LevelCompleteSystem::handleGameEnd() {
    ++checks_;
    // These tests come before the physics field is asked, so a check dropped here leaves no debt
    // behind.
    if (BoosterManager::currentAnimationPlaying() || !KeyFx::blokcsAnimamtion.empty()) return;
    if (hasNestlings()) return;
    auto field = Field::instance();
    if (!field || !field->movementLogic() || !field->levelInfo()) return;
    const auto& logic = *field->movementLogic();
    if (!logic.allMovedToDown() || !logic.allMovedToLeft()) return;
    // A golden level's frog still falling may yet reach the floor: the physics field runs the
    // check again once it has landed or come to rest.
    if (field->kinetField && field->kinetField->holdsEndCheck()) return;
    // Used-up moves take precedence over a dead field, so one call sends one reason at most.
    if (!field->levelInfo()->isStepAvailable()) {
        sendEnd(EngineEvents::STEPS_ENDED);
        return;
    }
    if (field->checkGameEnd() && !field->pause()) sendEnd(EngineEvents::HAS_NOT_COMBINATIONS);
}

void LevelCompleteSystem::clear() {
    if (nestlings_) nestlings_->clear();
}

void LevelCompleteSystem::resetForTests() {
    nestlings_.reset();
    checks_ = 0;
}

namespace {
const vexel::TestReset resetsLevelCompleteSystem{vexel::ResetStage::Services,
                                                 &LevelCompleteSystem::resetForTests};
}  // namespace

}  // namespace nestora

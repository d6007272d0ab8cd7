/*
 * Keeps the counts behind a nestling goal: the constructor's listeners raise the saved, added and
 * lost totals as game events arrive. Added minus lost is what the goal can still draw on; saved
 * nestlings stay in that figure. Copying and restoring carry all counts, so an undo also takes
 * back losses.
 */
#include "game/figures/levels/NestlingRescueLevel.h"

#include "game/events/EngineEvents.h"
#include "game/figures/JsonValue.h"
#include "game/utils/GameUtils.h"

namespace nestora {

NestlingRescueLevel::NestlingRescueLevel(const nlohmann::json& record, int32_t height, bool readsRocket,
                                         bool readsSpecialBlocks)
    : LevelInfo(record, height, readsRocket, readsSpecialBlocks),
      eggsCount_(JsonValue::intAt(record, "eggsCount")) {
    listen(EngineEvents::SAVE_EGG, [this](const vexel::Payload&) { ++eggsSaveCount_; });
    listenNestlingsAdded(eggsAllCount);
    listen(EngineEvents::LOST_BLOCK, [this](const vexel::Payload& p) {
        if (GameUtils::typeIsNestling(ownTypeOfLost(p))) ++eggsLost;
    });
}

bool NestlingRescueLevel::validGameAfterBuyBirds() {
    // With a goal of 5, 8 added and 4 lost, 4 remain, so the loss is sent and false returned; 3
    // lost leaves 5 and play goes on.
    if (available() < eggsCount_) {
        send(EngineEvents::LOOSE_GAME_END, {{"reason", EngineEvents::MANY_LOSTED_EGGS}});
        return false;
    }
    return true;
}

nlohmann::json NestlingRescueLevel::copyState() const {
    nlohmann::json state = LevelInfo::copyState();
    state["eggsAllCount"] = eggsAllCount;
    state["eggsLost"] = eggsLost;
    state["eggsCount"] = eggsCount_;
    state["eggsSaveCount"] = eggsSaveCount_;
    return state;
}

void NestlingRescueLevel::restoreState(const nlohmann::json& state) {
    LevelInfo::restoreState(state);
    eggsAllCount = state.value("eggsAllCount", eggsAllCount);
    eggsLost = state.value("eggsLost", eggsLost);
    eggsCount_ = state.value("eggsCount", eggsCount_);
    eggsSaveCount_ = state.value("eggsSaveCount", eggsSaveCount_);
}

}  // namespace nestora

/*
 * Tracks added, saved and lost nestlings and the moves left from game events, and judges win and
 * loss by them. The constructor reads the goal and the move limit from the record, then hands its
 * counters to the base class's listeners. Copied states carry the same counters, so a restored
 * level counts on from them.
 */
#include "game/figures/levels/BlueLevel.h"

#include <algorithm>

#include "game/events/EngineEvents.h"
#include "game/figures/JsonValue.h"
#include "game/utils/GameUtils.h"

namespace nestora {

// A height of 0 or above 9 becomes 9 here.
BlueLevel::BlueLevel(const nlohmann::json& record) : LevelInfo(record, heightUpTo(record, 9), true, true) {
    steps_ = stepsDoing_ = JsonValue::intAt(record, "steps");
    eggsCount_ = JsonValue::intAt(record, "eggsCount");
    listen(EngineEvents::SAVE_EGG, [this](const vexel::Payload&) { ++eggsSaveCount_; });
    listenNestlingsAdded(eggsAllCount);
    listen(EngineEvents::LOST_BLOCK, [this](const vexel::Payload& p) {
        if (GameUtils::typeIsNestling(ownTypeOfLost(p))) {
            ++eggsLost;
            send(EngineEvents::CHANGE_EGGS_LOST, {{"count", eggsLost}});
        }
        // Saved nestlings stay in eggsAllCount, so they still count towards the goal: with 10
        // added and a goal of 7, the third loss leaves 7 and play goes on, the fourth leaves 6 and
        // ends it.
        if (eggsAllCount - eggsLost < eggsCount_)
            send(EngineEvents::LOOSE_GAME_END, {{"reason", EngineEvents::MANY_LOSTED_EGGS}});
    });
    listenMoves(stepsDoing_);
    announceCreated();
}

void BlueLevel::setSteps(int32_t steps) {
    steps_ = stepsDoing_ = steps;
    send(EngineEvents::CHANGE_STEPS, {{"count", stepsDoing_}});
}

bool BlueLevel::isWin() {
    return LevelInfo::isWin() && eggsSaveCount_ >= eggsCount_;
}

nlohmann::json BlueLevel::copyState() const {
    nlohmann::json state = LevelInfo::copyState();
    state["eggsAllCount"] = eggsAllCount;
    state["eggsLost"] = eggsLost;
    state["eggsCount"] = eggsCount_;
    state["eggsSaveCount"] = eggsSaveCount_;
    state["steps"] = steps_;
    state["stepsDoing"] = stepsDoing_;
    return state;
}

// Keys missing from the state leave their counters as they are, and no change event is sent.
void BlueLevel::restoreState(const nlohmann::json& state) {
    LevelInfo::restoreState(state);
    eggsAllCount = state.value("eggsAllCount", eggsAllCount);
    eggsLost = state.value("eggsLost", eggsLost);
    eggsCount_ = state.value("eggsCount", eggsCount_);
    eggsSaveCount_ = state.value("eggsSaveCount", eggsSaveCount_);
    steps_ = state.value("steps", steps_);
    stepsDoing_ = state.value("stepsDoing", stepsDoing_);
}

}  // namespace nestora

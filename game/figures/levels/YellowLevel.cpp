/*
 * Adds a move limit to the nestling goal: steps_ keeps the limit while stepsDoing_ counts down
 * with each move. A record height of 0 or above 8 becomes 8.
 */
#include "game/figures/levels/YellowLevel.h"

#include "game/events/EngineEvents.h"
#include "game/figures/JsonValue.h"

namespace nestora {

YellowLevel::YellowLevel(const nlohmann::json& record)
    : NestlingRescueLevel(record, heightUpTo(record, 8), false, true) {
    steps_ = stepsDoing_ = JsonValue::intAt(record, "steps");
    // The listener works on this very member, so setSteps() and restoreState() change the count it
    // goes on from.
    listenMoves(stepsDoing_);
    announceCreated();
}

void YellowLevel::setSteps(int32_t steps) {
    steps_ = stepsDoing_ = steps;
    send(EngineEvents::CHANGE_STEPS, {{"count", stepsDoing_}});
}

nlohmann::json YellowLevel::copyState() const {
    nlohmann::json state = NestlingRescueLevel::copyState();
    state["steps"] = steps_;
    state["stepsDoing"] = stepsDoing_;
    return state;
}

void YellowLevel::restoreState(const nlohmann::json& state) {
    NestlingRescueLevel::restoreState(state);
    steps_ = state.value("steps", steps_);
    stepsDoing_ = state.value("stepsDoing", stepsDoing_);
}

}  // namespace nestora

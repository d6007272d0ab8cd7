#include "game/figures/levels/YellowLevel.h"

#include "game/events/EngineEvents.h"
#include "game/figures/JsonValue.h"

namespace nestora {

YellowLevel::YellowLevel(const nlohmann::json& record)
    : NestlingRescueLevel(record, heightUpTo(record, 8), false, true) {
    steps_ = stepsDoing_ = JsonValue::intAt(record, "steps");
    listenMoves(stepsDoing_);
    announceCreated();
}

void YellowLevel::setSteps(int32_t steps) {
    steps_ = stepsDoing_ = steps;
    send(EngineEvents::CHANGE_STEPS, {{"count", stepsDoing_}});
}

}  // namespace nestora

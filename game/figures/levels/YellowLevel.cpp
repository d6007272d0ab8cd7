#include "game/figures/levels/YellowLevel.h"

#include "game/events/EngineEvents.h"
#include "game/figures/JsonValue.h"
#include "game/utils/GameUtils.h"

namespace nestora {

YellowLevel::YellowLevel(const nlohmann::json& record) : LevelInfo(record, heightUpTo(record, 8), false, true) {
    steps_ = stepsDoing_ = JsonValue::intAt(record, "steps");
    eggsCount_ = JsonValue::intAt(record, "eggsCount");
    listen(EngineEvents::SAVE_EGG, [this](const vexel::Payload&) { ++eggsSaveCount_; });
    listenNestlingsAdded(eggsAllCount);
    listen(EngineEvents::LOST_BLOCK, [this](const vexel::Payload& p) {
        if (GameUtils::typeIsNestling(ownTypeOfLost(p))) ++eggsLost;
    });
    listenMoves(stepsDoing_);
    announceCreated();
}

void YellowLevel::setSteps(int32_t steps) {
    steps_ = stepsDoing_ = steps;
    send(EngineEvents::CHANGE_STEPS, {{"count", stepsDoing_}});
}

bool YellowLevel::isWin() { return LevelInfo::isWin() && eggsSaveCount_ >= eggsCount_; }

bool YellowLevel::validGameAfterBuyBirds() {
    if (available() < eggsCount_) {
        send(EngineEvents::LOOSE_GAME_END, {{"reason", EngineEvents::MANY_LOSTED_EGGS}});
        return false;
    }
    return true;
}

}  // namespace nestora

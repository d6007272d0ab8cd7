#include "game/figures/levels/PinkLevel.h"

#include "game/events/EngineEvents.h"
#include "game/figures/JsonValue.h"
#include "game/utils/GameUtils.h"

namespace nestora {

PinkLevel::PinkLevel(const nlohmann::json& record) : LevelInfo(record, JsonValue::intAt(record, "height"), true, true) {
    eggsCount_ = JsonValue::intAt(record, "eggsCount");
    listen(EngineEvents::SAVE_EGG, [this](const vexel::Payload&) { ++eggsSaveCount_; });
    listenNestlingsAdded(eggsAllCount);
    listen(EngineEvents::LOST_BLOCK, [this](const vexel::Payload& p) {
        if (GameUtils::typeIsNestling(ownTypeOfLost(p))) ++eggsLost;
    });
    announceCreated();
}

bool PinkLevel::isWin() { return LevelInfo::isWin() && eggsSaveCount_ >= eggsCount_; }

bool PinkLevel::validGameAfterBuyBirds() {
    if (available() < eggsCount_) {
        send(EngineEvents::LOOSE_GAME_END, {{"reason", EngineEvents::MANY_LOSTED_EGGS}});
        return false;
    }
    return true;
}

}  // namespace nestora

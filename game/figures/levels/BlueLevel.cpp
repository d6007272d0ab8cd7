#include "game/figures/levels/BlueLevel.h"

#include <algorithm>

#include "game/events/EngineEvents.h"
#include "game/figures/JsonValue.h"
#include "game/utils/GameUtils.h"

namespace nestora {

namespace {
int32_t blueHeight(const nlohmann::json& record) {
    const int32_t h = JsonValue::intAt(record, "height");
    return (h == 0 || h > 9) ? 9 : h;
}
}  // namespace

BlueLevel::BlueLevel(const nlohmann::json& record) : LevelInfo(record, blueHeight(record), true, true) {
    steps_ = stepsDoing_ = JsonValue::intAt(record, "steps");
    eggsCount_ = JsonValue::intAt(record, "eggsCount");
    listen(EngineEvents::SAVE_EGG, [this](const vexel::Payload&) { ++eggsSaveCount_; });
    listen(EngineEvents::ADD_BLOCK, [this](const vexel::Payload& p) {
        if (!GameUtils::typeIsNestling(JsonValue::textAt(p.data, "type"))) return;
        ++eggsAllCount;
        send(EngineEvents::CHANGE_EGGS_COUNT, {{"count", eggsAllCount}});
    });
    listen(EngineEvents::LOST_BLOCK, [this](const vexel::Payload& p) {
        if (GameUtils::typeIsNestling(ownTypeOfLost(p))) {
            ++eggsLost;
            send(EngineEvents::CHANGE_EGGS_LOST, {{"count", eggsLost}});
        }
        if (eggsAllCount - eggsLost < eggsCount_)
            send(EngineEvents::LOOSE_GAME_END, {{"reason", EngineEvents::MANY_LOSTED_EGGS}});
    });
    listen(EngineEvents::DO_STEP, [this](const vexel::Payload&) {
        --stepsDoing_;
        send(EngineEvents::CHANGE_STEPS, {{"count", stepsDoing_}});
        if (stepsDoing_ <= 0 && handleGameEnd) handleGameEnd();
    });
    announceCreated();
}

void BlueLevel::setSteps(int32_t steps) {
    steps_ = stepsDoing_ = steps;
    send(EngineEvents::CHANGE_STEPS, {{"count", stepsDoing_}});
}

bool BlueLevel::isWin() { return LevelInfo::isWin() && eggsSaveCount_ >= eggsCount_; }

}  // namespace nestora

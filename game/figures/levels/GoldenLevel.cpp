/*
 * Combines the base class's score check with an outside answer on whether the figure has landed.
 * Block events feed the cleared and lost counts, which serve display and saved state but not the
 * win; move events count down the moves left through the shared base listener.
 */
#include "game/figures/levels/GoldenLevel.h"

#include <cmath>

#include "game/events/EngineEvents.h"
#include "game/figures/JsonValue.h"
#include "game/utils/GameUtils.h"

namespace nestora {

// The last argument is false, so the base class leaves the record's special block keys unread.
GoldenLevel::GoldenLevel(const nlohmann::json& record)
    : LevelInfo(record, JsonValue::intAt(record, "height"), true, false) {
    steps_ = stepsDoing_ = JsonValue::intAt(record, "steps");
    listenCountableBlocks(blocksCount, blocksDeleteCount);
    listen(EngineEvents::LOST_BLOCK, [this](const vexel::Payload& p) {
        if (GameUtils::typeIsNestling(ownTypeOfLost(p))) return;
        ++blocksLost;
        send(EngineEvents::CHANGE_BLOCK_LOST, {{"count", blocksLost}});
    });
    listenMoves(stepsDoing_);
    announceCreated();
}

// Refills the moves left as well as the limit, then announces the new count.
void GoldenLevel::setSteps(int32_t steps) {
    steps_ = stepsDoing_ = steps;
    send(EngineEvents::CHANGE_STEPS, {{"count", stepsDoing_}});
}

bool GoldenLevel::isWin() {
    // The hook is tested before the call because calling an empty std::function throws; without
    // one the level cannot be won.
    return LevelInfo::isWin() && figureOnFloor && figureOnFloor();
}

double GoldenLevel::percent() const {
    if (blocksCount == 0) return 0;
    return std::floor((static_cast<double>(blocksDeleteCount) / blocksCount) * 100.0);
}

void GoldenLevel::setPercent(double value) {
    // Changes the count alone and sends no event: with 40 counted blocks, 100 gives 40 cleared,
    // while 99 gives 0.
    blocksDeleteCount = value == 100 ? blocksCount : 0;
}

nlohmann::json GoldenLevel::copyState() const {
    nlohmann::json state = LevelInfo::copyState();
    state["blocksCount"] = blocksCount;
    state["blocksDeleteCount"] = blocksDeleteCount;
    state["blocksLost"] = blocksLost;
    state["steps"] = steps_;
    state["stepsDoing"] = stepsDoing_;
    return state;
}

void GoldenLevel::restoreState(const nlohmann::json& state) {
    LevelInfo::restoreState(state);
    blocksCount = state.value("blocksCount", blocksCount);
    blocksDeleteCount = state.value("blocksDeleteCount", blocksDeleteCount);
    blocksLost = state.value("blocksLost", blocksLost);
    steps_ = state.value("steps", steps_);
    stepsDoing_ = state.value("stepsDoing", stepsDoing_);
}

}  // namespace nestora

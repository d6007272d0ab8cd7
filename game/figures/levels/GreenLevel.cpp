/*
 * Weighs cleared and lost blocks against the number of countable blocks added so far. The base
 * listeners keep the added and cleared counts, while the listener here counts losses and ends the
 * game once the goal is out of reach. A win needs the base class's score as well as the cleared
 * share.
 */
#include "game/figures/levels/GreenLevel.h"

#include <cmath>

#include "game/events/EngineEvents.h"
#include "game/figures/JsonValue.h"
#include "game/utils/GameUtils.h"

namespace nestora {

GreenLevel::GreenLevel(const nlohmann::json& record)
    : LevelInfo(record, JsonValue::intAt(record, "height"), true, true) {
    blocksPercent_ = JsonValue::intAt(record, "blocksPercent");
    listenCountableBlocks(blocksCount, blocksDeleteCount);
    // Lost nestlings are not counted, yet the check below runs for them too. With 100 blocks and a
    // goal of 80 percent, 20 lost is still allowed, since 20 is not more than 20; the 21st ends
    // the game.
    listen(EngineEvents::LOST_BLOCK, [this](const vexel::Payload& p) {
        if (!GameUtils::typeIsNestling(ownTypeOfLost(p))) {
            ++blocksLost;
            send(EngineEvents::CHANGE_BLOCK_LOST, {{"count", blocksLost}});
        }
        // Division first, as the share has always been computed: 7 of 100 is 7.000000000000001.
        const bool lost = blocksCount == 0 ? blocksLost > 0
                                           : (static_cast<double>(blocksLost) / blocksCount) * 100.0 >
                                                 100.0 - blocksPercent_;
        if (lost) send(EngineEvents::LOOSE_GAME_END, {{"reason", EngineEvents::MANY_LOSTED_BLOCKS}});
    });
    announceCreated();
}

double GreenLevel::percent() const {
    if (blocksCount == 0) return 0;
    // The cast prevents integer division, and rounding down keeps a near miss from passing: 199 of
    // 200 is 99.5 and gives 99.
    return std::floor((static_cast<double>(blocksDeleteCount) / blocksCount) * 100.0);
}

bool GreenLevel::isWin() {
    // Without the blocksCount test, a goal of 0 percent would be met before any block was counted,
    // as 0 >= 0 holds.
    return LevelInfo::isWin() && blocksCount > 0 && percent() >= blocksPercent_;
}

nlohmann::json GreenLevel::copyState() const {
    nlohmann::json state = LevelInfo::copyState();
    state["blocksCount"] = blocksCount;
    state["blocksDeleteCount"] = blocksDeleteCount;
    state["blocksLost"] = blocksLost;
    state["blocksPercent"] = blocksPercent_;
    return state;
}

// The goal percent is restored too, so a value set through setBlocksPercent survives a copy and
// restore.
void GreenLevel::restoreState(const nlohmann::json& state) {
    LevelInfo::restoreState(state);
    blocksCount = state.value("blocksCount", blocksCount);
    blocksDeleteCount = state.value("blocksDeleteCount", blocksDeleteCount);
    blocksLost = state.value("blocksLost", blocksLost);
    blocksPercent_ = state.value("blocksPercent", blocksPercent_);
}

}  // namespace nestora

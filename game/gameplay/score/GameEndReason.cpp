/*
 * Maps a failure reason to the reason, log text and offer flag of the final result; a reason it
 * does not know passes through with empty text and no offer.
 */
#include "game/gameplay/score/GameEndReason.h"

#include "game/events/EngineEvents.h"

namespace nestora {

GameEndReason GameEndReason::refine(const std::string& reason, const DeadFieldState& field) {
    using E = EngineEvents;
    if (reason == E::MANY_LOSTED_BLOCKS) return {reason, "Слишком много потеряли блоков", false};
    if (reason == E::MANY_LOSTED_EGGS) return {reason, "Слишком много потеряли птенцов", false};
    if (reason == E::HAS_NOT_COMBINATIONS) {
        if (!field.anyBlocks) return {E::HAS_HOT_ANY_BLOCKS, "Поле пустое, но очков слишком мало", false};
        // Order matters: a field with only nestlings and a chain in its top row is reported as a
        // chain deadlock, with the offer.
        if (field.chainInTopRow) return {E::HAS_CHAINS_DEDLOCK, "Блоки с цепями не дают подняться", true};
        if (field.onlyNestlings) return {E::HAS_ONLY_NESTLINGS_DEADLOCK, "На поле только птенцы", false};
        if (!field.stoneBlocks) return {E::HAS_ONLY_CPECIAL_BLOCKS, "На поле нет сокращаемых блоков", true};
        return {reason, "Нет возможных комбинаций", true};
    }
    return {reason, "", false};
}

}  // namespace nestora

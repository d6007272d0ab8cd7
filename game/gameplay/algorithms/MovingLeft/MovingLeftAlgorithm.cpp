/*
 * Shifts a block one cell to the left in the field's row-by-row cell vector, 9 cells to a row,
 * when its surroundings allow it. The cells and the block's index change at once, while the
 * visible slide is only queued and must be played by a caller.
 */
#include "game/gameplay/algorithms/MovingLeft/MovingLeftAlgorithm.h"

#include "game/config/AnimationType.h"
#include "game/gameplay/Field.h"
#include "game/gameplay/blocks/Block.h"
#include "game/mobile/Config.h"
#include "game/utils/GameUtils.h"

namespace nestora {

namespace {
// Fixed by its own type (overlay states ignored).
bool fixedByOwnType(const std::shared_ptr<Block>& b) {
    return b && GameUtils::isBlockForLeftMoving(b->realType());
}
}  // namespace

// Goes down the column from the cell below. For index 22 a fixed block in 31 also needs 39 to be
// empty; the first block found deeper down then settles the answer.
bool MovingLeftAlgorithm::columnBelowClear(int32_t index) {
    auto field = Field::instance();
    for (int32_t j = index + 9; j < field->end(); j += 9) {
        auto b = field->blockAt(j);
        if (!b) continue;
        if (!GameUtils::isBlockForLeftMoving(b->type())) return false;
        if (j > index + 9) return true;
        if (j + 8 < field->end() && field->blockAt(j + 8)) return false;
    }
    return true;
}

bool MovingLeftAlgorithm::mayMove(int32_t index) {
    auto field = Field::instance();
    if (!field || index % 9 == 0) return false;
    if (field->blockAt(index - 1)) return false;
    if (index + 9 >= field->end()) return true;
    if (columnBelowClear(index)) return true;
    // For index 22 this looks at 31 and 30 by their own types, so a fixed block under an overlay
    // still counts.
    const auto under = field->blockAt(index + 9);
    if (fixedByOwnType(under)) {
        const auto underLeft = field->blockAt(index + 8);
        return !underLeft || fixedByOwnType(underLeft);
    }
    return false;
}

int32_t MovingLeftAlgorithm::execute(int32_t index) {
    auto field = Field::instance();
    if (!field) return -1;
    auto block = field->blockAt(index);
    if (!block || !mayMove(index)) return idx;
    auto& cells = field->aGameField();
    block->setIndex(index - 1);
    cells[static_cast<size_t>(index - 1)] = block;
    cells[static_cast<size_t>(index)] = nullptr;
    block->setOldIndex(index);
    block->addAnimation(AnimationInfo(AnimationType::LEFT, Config::ANIMATION_LEFT_SPEED,
                                      nlohmann::json{{"x", ((index - 1) % 9) * 70}}));
    return index;
}

}  // namespace nestora

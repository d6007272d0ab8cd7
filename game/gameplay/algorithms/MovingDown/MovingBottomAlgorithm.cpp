/*
 * Finds how far a block can fall by stepping down recursively, then moves it once from its start
 * to the landing cell. `execute` and `findIndexToFall` call each other, counting rows in
 * `stepDownCounter`; the cells stay unchanged until the way is blocked.
 */
#include "game/gameplay/algorithms/MovingDown/MovingBottomAlgorithm.h"

#include "game/gameplay/Field.h"
#include "game/gameplay/blocks/Block.h"
#include "game/gameplay/movement/BlocksMoverDown.h"
#include "game/mobile/Config.h"

namespace nestora {

int32_t MovingBottomAlgorithm::execute(int32_t index) {
    auto field = Field::instance();
    if (!field) return -1;
    const int32_t below = index + 9;
    const bool mayEnter = below < field->end() && !field->blockAt(below);
    return findIndexToFall(mayEnter, below, index);
}

int32_t MovingBottomAlgorithm::findIndexToFall(bool mayEnter, int32_t next, int32_t from) {
    if (mayEnter) {
        ++stepDownCounter;
        // `execute` is virtual, so a subclass's entry rule applies at every step. From 22 with 31
        // and 40 empty and 49 taken, the counter reaches 2 and 40 is returned.
        idx = execute(next);
        return idx;
    }
    if (stepDownCounter != 0) {
        move(from, stepDownCounter);
        // Reset so that the next fall counts from zero.
        stepDownCounter = 0;
        return from;
    }
    idx = -1;
    return -1;
}

void MovingBottomAlgorithm::move(int32_t landing, int32_t rows) {
    idx = -1;
    auto field = Field::instance();
    if (rows == 0 || !field) return;
    // The start is worked back from the count: landing 40 after 2 rows gives 22.
    const int32_t source = landing - 9 * rows;
    auto& cells = field->aGameField();
    auto block = cells[static_cast<size_t>(source)];
    if (!block) return;
    block->setIndex(landing);
    cells[static_cast<size_t>(landing)] = block;
    cells[static_cast<size_t>(source)] = nullptr;
    block->setOldIndex(source);
    BlocksMoverDown::playDownAnimation(*block, rows * Config::ANIMATION_SPEED);
}

}  // namespace nestora

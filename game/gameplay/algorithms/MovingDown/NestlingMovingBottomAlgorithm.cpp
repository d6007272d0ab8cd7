/*
 * Lets a block also fall into a closed cage, which then becomes a state on that block. The base
 * class still does the stepping and the move; only the entry rule and the work around the move
 * differ.
 */
#include "game/gameplay/algorithms/MovingDown/NestlingMovingBottomAlgorithm.h"

#include "game/config/BlockType.h"
#include "game/config/StateType.h"
#include "game/gameplay/Field.h"
#include "game/gameplay/blocks/Block.h"
#include "game/gameplay/blocks/Nestling.h"
#include "game/gameplay/interfaces/IActivating.h"
#include "game/gameplay/movement/StateCreator.h"

namespace nestora {

// Returns the cage only while it reads as an empty box and cannot be activated; anything else
// gives null.
std::shared_ptr<Block> NestlingMovingBottomAlgorithm::closedCageAt(int32_t index) {
    auto field = Field::instance();
    if (!field) return nullptr;
    auto block = field->blockAt(index);
    if (!block || block->type() != BlockType::EMPTY_BOX) return nullptr;
    auto* cage = dynamic_cast<IActivating*>(block.get());
    return cage && !cage->isActivateAvailable() ? block : nullptr;
}

int32_t NestlingMovingBottomAlgorithm::execute(int32_t index) {
    auto field = Field::instance();
    if (!field) return -1;
    const int32_t below = index + 9;
    bool mayEnter = false;
    if (below < field->end()) {
        auto here = field->blockAt(index);
        const bool cageHere = here && here->type() == BlockType::EMPTY_BOX;
        // A closed cage cannot be entered from another cage: from 22 with 31 empty and closed
        // cages at 40 and 49, the fall ends at 40.
        mayEnter = !field->blockAt(below) || (!cageHere && closedCageAt(below));
    }
    return findIndexToFall(mayEnter, below, index);
}

void NestlingMovingBottomAlgorithm::move(int32_t landing, int32_t rows) {
    auto field = Field::instance();
    if (rows == 0 || !field) return MovingBottomAlgorithm::move(landing, rows);
    // The cage must be fetched before the base move, which overwrites its cell; this pointer then
    // keeps it alive.
    auto cage = closedCageAt(landing);
    // The nestling is still in its start cell here, and that cell is empty after the move.
    if (auto* nestling = dynamic_cast<Nestling*>(field->blockAt(landing - 9 * rows).get()))
        nestling->stopTremor();
    MovingBottomAlgorithm::move(landing, rows);
    // By now the landing cell holds the fallen block, which receives the cage as its box state.
    if (cage) StateCreator::addBlock(StateType::BOX, field->blockAt(landing), cage);
}

}  // namespace nestora

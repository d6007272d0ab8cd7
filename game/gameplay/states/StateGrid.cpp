/*
 * Builds the sugar-net state from standardParts(), which brings the block strategies and tweens,
 * and adds its own movie clip as the delete slot.
 */
#include "game/gameplay/states/StateGrid.h"

#include "game/config/AnimationType.h"
#include "game/config/StateType.h"

namespace nestora {

StateGrid::StateGrid()
    : StateBase(StateType::GRID,
                {"petard", "spring", "bomb", "rocket", "pick", "nippers", "lost", "stone", "ball"},
                standardParts(std::make_unique<BlockAnimation>(
                    "NEW_BLOCK_SUGAR_DESTROY", AnimationType::FROM_MOVIE, -35, -35, false))) {}

}  // namespace nestora

#pragma once
// The sugar net over a block.

#include "game/config/StateType.h"
#include "game/gameplay/states/StateBase.h"

namespace nestora {

/// The "grid" state: peeled by boosters, the loss, and a neighbouring stone group.
class StateGrid : public StateBase {
public:
    StateGrid()
        : StateBase(StateType::GRID,
                    {"petard", "spring", "bomb", "rocket", "pick", "nippers", "lost", "stone", "ball"}) {}
};

}  // namespace nestora

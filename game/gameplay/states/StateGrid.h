#pragma once
// The sugar net over a block.

#include "game/gameplay/states/StateBase.h"

namespace nestora {

/// The "grid" state: peeled by boosters, the loss, a neighbouring stone group and the ball;
/// falls and slides like a block and bursts with the sugar-destroy clip.
class StateGrid : public StateBase {
public:
    StateGrid();
};

}  // namespace nestora

#pragma once
// The cage that holds a nestling.

#include "game/config/StateType.h"
#include "game/gameplay/states/StateBase.h"

namespace nestora {

/// The "box" state: opened by boosters, the loss and the cage's own removal ("box").
class StateBox : public StateBase {
public:
    StateBox() : StateBase(StateType::BOX, {"lost", "spring", "bomb", "rocket", "petard", "pick", "box"}) {}
};

}  // namespace nestora

#pragma once
// The cage that holds a nestling.

#include "game/gameplay/states/StateBase.h"

namespace nestora {

/// The "box" state: opened by boosters, the loss and the cage's own removal ("box"); fades
/// out with the cage's own tween.
class StateBox : public StateBase {
public:
    StateBox();

private:
    static Parts boxParts();
};

}  // namespace nestora

#include "game/gameplay/states/StateBox.h"

#include "game/config/AnimationType.h"
#include "game/config/StateType.h"
#include "game/gui/game/ActionTween.h"

namespace nestora {

// The caged nestling's own fall rule waits for the nestling; until then the box falls as a block.
StateBox::StateBox()
    : StateBase(StateType::BOX, {"lost", "spring", "bomb", "rocket", "petard", "pick", "box"},
                standardParts(std::make_unique<BlockAnimation>(ActionTween::BOX_DELETE_ANIMATION,
                                                               AnimationType::FROM_TWEEN, 0, 0, false))) {}

}  // namespace nestora

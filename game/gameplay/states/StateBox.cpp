#include "game/gameplay/states/StateBox.h"

#include "game/config/AnimationType.h"
#include "game/config/StateType.h"
#include "game/gameplay/algorithms/MovingDown/NestlingMovingBottomAlgorithm.h"
#include "game/gui/game/ActionTween.h"

namespace nestora {

StateBase::Parts StateBox::boxParts() {
    auto parts = StateBase::standardParts(std::make_unique<BlockAnimation>(
        ActionTween::BOX_DELETE_ANIMATION, AnimationType::FROM_TWEEN, 0, 0, false));
    // A caged bird falls by the nestling's rule: into a second cage too.
    parts.movingBottom = std::make_unique<NestlingMovingBottomAlgorithm>();
    return parts;
}

StateBox::StateBox()
    : StateBase(StateType::BOX, {"lost", "spring", "bomb", "rocket", "petard", "pick", "box"}, boxParts()) {}

}  // namespace nestora

/*
 * Plays the frog's clip while its picture layer hangs directly on the stage. Reaching the stage
 * triggers liftToTop(), which reparents the layer; resizeDialog() then keeps it over the clip's
 * cell, and destructor() takes it back first.
 */
#include "game/gui/game/FrogAction.h"

#include <cmath>

#include "game/gui/dialogs/elements/FieldContainer.h"
#include "game/mobile/Config.h"
#include "vexel/display/Stage.h"
#include "vexel/events/EventType.h"

namespace nestora {

FrogAction::FrogAction() : JsonAnimatedBlock("FROG_ACTION", Lookup::Exact) {
    curFrame_ = 1;
    added_ = addEventListener(vexel::EventType::AddedToStage, [this](vexel::Event&) { liftToTop(); });
}

void FrogAction::liftToTop() {
    // Dropping the subscription first makes the lift happen once, even if the clip is added to the
    // stage again.
    added_.reset();
    if (destroyed_ || !gameElement_ || !Config::vexelStage) return;
    gameElement_->setScale(FieldContainer::fieldScale());
    Config::vexelStage->addChild(gameElement_);
    lifted_ = true;
    resizeDialog();
}

void FrogAction::resizeDialog() {
    if (destroyed_ || !gameElement_) return;
    if (!lifted_ || !Config::vexelStage) {
        setDialogPosition();
        return;
    }
    // The layer no longer inherits the field's scale, so the half cell is scaled by hand: at 0.5,
    // 17.5 rounds down to 17.
    const double shift = std::floor(HALF_CELL * FieldContainer::fieldScale());
    // The layer's parent is now the stage, so the clip's local point has to go through global
    // coordinates.
    auto global = localToGlobal({halfStageWidth(), halfStageHeight()});
    auto onStage = Config::vexelStage->globalToLocal(global);
    gameElement_->setPosition(onStage.x + shift, onStage.y + shift);
}

void FrogAction::destructor() {
    if (destroyed_) return;
    added_.reset();
    // The base tears the layer down as its own child.
    if (gameElement_ && gameElement_->parent() != this) addChild(gameElement_);
    JsonAnimatedBlock::destructor();
}

}  // namespace nestora

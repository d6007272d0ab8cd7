/*
 * Plays a fixed layout centred on the stage, recentring on every resize event until destructor
 * drops the subscription. Passing true for firstPart skips the base class's one-time shift by half
 * the size, which would move it off centre.
 */
#include "game/gui/game/ArrowAnimation.h"

#include "game/events/EngineEvents.h"
#include "game/events/VexelGlobalEventDispatcher.h"
#include "game/gui/dialogs/ExactLayout.h"
#include "game/mobile/Config.h"

namespace nestora {

ArrowAnimation::ArrowAnimation() : BaseVexelGameElement("ARROW_ANIM", exactLayout("ARROW_ANIM"), true) {
    centre();
    resized_ = VexelGlobalEventDispatcher::instance().addEventListener(
        EngineEvents::STAGE_RESIZED, [this](const GameEvent&) { centre(); });
}

void ArrowAnimation::centre() {
    if (!gameElement_) return;
    // Truncating and then shifting gives whole coordinates: a width of 1025 puts x at 512.
    gameElement_->setPosition(static_cast<int32_t>(Config::stageWidth) >> 1,
                              static_cast<int32_t>(Config::stageHeight) >> 1);
}

void ArrowAnimation::destructor() {
    resized_.reset();
}

}  // namespace nestora

/*
 * Places a looping clip at half the stage size, opens it on a random frame and keeps it placed as
 * the stage changes. A resize moves the layer, steps the frame counter back and draws again. Each
 * draw renews the resize subscription, which `destructor` drops.
 */
#include "game/gui/game/JsonAnimatedBlock.h"

#include "game/events/EngineEvents.h"
#include "game/events/VexelGlobalEventDispatcher.h"
#include "game/gui/ScreenSources.h"
#include "game/gui/dialogs/ExactLayout.h"
#include "game/utils/GameRandom.h"

namespace nestora {

JsonAnimatedBlock::JsonAnimatedBlock(const std::string& key, Lookup lookup, bool loopedFlag)
    : BaseVexelGameElement(key, lookup == Lookup::Exact ? exactLayout(key) : nullptr, true, loopedFlag, true,
                           true) {
    setDialogPosition();
    listenForResizes();
    // The block detaches its look on every redraw; only the owner's destructor frees it.
    isMustRemove = false;
    const int total = std::max(1, totalFrame);
    // With 10 frames and a draw of 0.5, 0.5 * 9 is cut to 4 and gives frame 5; a one-frame clip
    // gets 1.
    curFrame_ = static_cast<int>(GameRandom::cosmetic().unit() * (total - 1)) + 1;
}

std::string JsonAnimatedBlock::head(const std::string& partName) {
    // "GREEN_SMOKE__2" gives "GREEN_SMOKE"; a name without "__" comes back whole.
    return partName.substr(0, partName.find("__"));
}

void JsonAnimatedBlock::listenForResizes() {
    resizes_ = VexelGlobalEventDispatcher::instance().addEventListener(
        EngineEvents::STAGE_RESIZED, [this](const GameEvent&) { resizeDialog(); });
}

void JsonAnimatedBlock::setDialogPosition(bool) {
    if (!gameElement_) return;
    gameElement_->setPosition(halfStageWidth(), halfStageHeight());
    gameElement_->setScale(1);
}

void JsonAnimatedBlock::resizeDialog() {
    if (destroyed_) return;
    setDialogPosition();
    // The frame last drawn is drawn again at the new place.
    --curFrame_;
    // A counter at 5 steps back to 4, but one at 1 would reach 0, so it is held at 1.
    if (curFrame_ <= 0) {
        curFrame_ = 1;
        stopTick = 1;
    }
    showActiveState();
}

void JsonAnimatedBlock::showActiveState() {
    if (destroyed_) return;
    BaseVexelGameElement::showActiveState();
    listenForResizes();
}

void JsonAnimatedBlock::destructor() {
    if (destroyed_) return;
    resizes_.reset();
    // Undoes the constructor's setting before the base tears the clip down.
    isMustRemove = true;
    BaseVexelGameElement::destructor();
}

}  // namespace nestora

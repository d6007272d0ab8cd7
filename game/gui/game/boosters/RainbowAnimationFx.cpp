/*
 * Drives the rainbow clip through its start, action and cancel segments, with parts picked up as
 * the clip adds them. The constructor subscribes to display frames and plays the opening, action()
 * remembers where the strike began, and afterDraw() turns the distance from that frame into
 * progress for the middle callback. onNewElementAdded() fills rainbow_, which the frame
 * subscription then steps.
 */
#include "game/gui/game/boosters/RainbowAnimationFx.h"

#include "game/gui/game/boosters/fx/BubbleFx11.h"
#include "game/gui/game/boosters/fx/BubbleFx11Static.h"
#include "game/gui/game/boosters/fx/BubbleFx12.h"
#include "game/gui/game/boosters/fx/BubbleFx13.h"
#include "game/gui/game/boosters/fx/BubbleFx14.h"
#include "vexel/events/EventType.h"

namespace nestora {

RainbowAnimationFx::RainbowAnimationFx()
    : BoosterEffectClip("RainbowAnimationFx", "RAINBOW_ANIMATION", Key::Exact) {
    particleSteps_ = addEventListener(vexel::EventType::EnterFrame, [this](vexel::Event&) {
        if (rainbow_) rainbow_->animate();
    });
    playSegment("start", KEY_PAUSE);
}

void RainbowAnimationFx::action(Callback finish, MiddleCallback middle) {
    beginAction(std::move(finish), std::move(middle));
    playSegment("action", "delete2", [this] { runOnce(onActionComplete_); });
    // Read after playSegment, so afterDraw measures from where the clip stands once the action has
    // been requested.
    actionStart_ = curFrame();
}

void RainbowAnimationFx::afterDraw() {
    // The starting frame itself reports nothing; reports begin on a later frame.
    if (actionStart_ <= 0 || curFrame() <= actionStart_ || !onReadyToContinue_) return;
    const int32_t span = totalFrame - actionStart_;
    if (span <= 0) return;
    // The copy keeps the callable alive even if the call clears or replaces the member.
    auto call = onReadyToContinue_;
    // With actionStart_ 40 and totalFrame 130 the span is 90, so frame 60 reports 9 * 20 / 90 = 2.
    call(9.0 * (curFrame() - actionStart_) / span);
}

void RainbowAnimationFx::disappear(Callback then) {
    particleSteps_.reset();
    playCancel("cancel", "delete", std::move(then));
}

void RainbowAnimationFx::onNewElementAdded(const std::string& partName) {
    auto holder = part(partName);
    auto object = holder ? holder->object() : nullptr;
    if (!object) return;
    if (partName == "BUBBLE_FX13") {
        if (auto fan = std::dynamic_pointer_cast<BubbleFx13>(object)) {
            fan->setSelfAnimated(true);
            fan->setPosition(3, 3);
        }
    } else if (partName == "BUBBLE_FX14") {
        if (auto stars = std::dynamic_pointer_cast<BubbleFx14>(object)) {
            stars->setSelfAnimated(true);
            stars->setPosition(0, 0);
        }
    } else if (partName.rfind("BUBBLE_FX11", 0) == 0 && !rainbow_) {
        // BubbleFx11 derives from BubbleFx11Static, so either kind fits. A failed cast leaves the
        // slot empty for a later part.
        if ((rainbow_ = std::dynamic_pointer_cast<BubbleFx11Static>(object))) rainbow_->setPosition(0, 0);
    } else if (partName.rfind("BUBBLE_FX12", 0) == 0 && !starsCircle_) {
        if ((starsCircle_ = std::dynamic_pointer_cast<BubbleFx12>(object))) starsCircle_->setPosition(0, 0);
    }
}

void RainbowAnimationFx::destructor() {
    if (isDestroyed()) return;
    particleSteps_.reset();
    rainbow_.reset();
    starsCircle_.reset();
    BoosterEffectClip::destructor();
}

}  // namespace nestora

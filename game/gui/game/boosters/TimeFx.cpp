/*
 * Plays the clock clip and keeps hold of the nested particles that it steps by hand. The
 * constructor starts the opening and a display-frame subscription, which steps whatever rainbow_
 * and stars_ hold at that moment. onNewElementAdded() fills those slots, while action() and
 * disappear() empty them to stop the stepping.
 */
#include "game/gui/game/boosters/TimeFx.h"

#include "game/gui/game/boosters/fx/BubbleFx11.h"
#include "game/gui/game/boosters/fx/BubbleFx11Static.h"
#include "game/gui/game/boosters/fx/BubbleFx12.h"
#include "game/gui/game/boosters/fx/BubbleFx12Add.h"
#include "vexel/events/EventType.h"

namespace nestora {

TimeFx::TimeFx() : BoosterEffectClip("TimeFx", "TIME_FX", Key::Oriented) {
    particleSteps_ = addEventListener(vexel::EventType::EnterFrame, [this](vexel::Event&) {
        if (rainbow_) rainbow_->animate();
        if (stars_) stars_->animate();
    });
    playSegment("start", KEY_PAUSE);
}

void TimeFx::action(Callback finish, MiddleCallback middle) {
    beginAction(std::move(finish), std::move(middle));
    _useSmartClean = true;
    // Emptying the slots is enough to stop the steps, as the frame subscription tests both
    // pointers. A matching part added later would fill them again.
    rainbow_.reset();
    stars_.reset();
    playSegment("action", "delete2", [this] { runOnce(onActionComplete_); });
}

void TimeFx::afterDraw() {
    // The same frame can be drawn more than once, hence the run-once call; acting_ keeps frame 80
    // from counting outside an action.
    if (acting_ && curFrame() == MIDDLE_FRAME) runMiddleOnce();
}

void TimeFx::disappear(Callback then) {
    _useSmartClean = false;
    // rainbow_ is kept, so a half-moon still held goes on turning during the cancel.
    stars_.reset();
    playCancel("cancel", "delete1", std::move(then));
}

void TimeFx::onNewElementAdded(const std::string& partName) {
    auto holder = part(partName);
    auto object = holder ? holder->object() : nullptr;
    if (!object) return;
    if (!rainbow_ &&
        (partName.rfind("BUBBLE_FX11_STATIC", 0) == 0 || partName.rfind("BUBBLE_FX11", 0) == 0)) {
        if ((rainbow_ = std::dynamic_pointer_cast<BubbleFx11Static>(object))) rainbow_->setPosition(0, 0);
    } else if (!stars_ && partName.rfind("BUBBLE_FX12_ADD", 0) == 0) {
        if ((stars_ = std::dynamic_pointer_cast<BubbleFx12Add>(object))) stars_->setPosition(0, 0);
    } else if (!starsCircle_ && partName.rfind("BUBBLE_FX12", 0) == 0 &&
               partName.rfind("BUBBLE_FX12_ADD", 0) != 0) {
        // BUBBLE_FX12 is also a prefix of BUBBLE_FX12_ADD. Once stars_ is filled, a second ADD
        // part falls through to this branch, and the extra test turns it away.
        if ((starsCircle_ = std::dynamic_pointer_cast<BubbleFx12>(object))) starsCircle_->setPosition(0, 0);
    }
}

void TimeFx::destructor() {
    if (isDestroyed()) return;
    particleSteps_.reset();
    rainbow_.reset();
    stars_.reset();
    starsCircle_.reset();
    // Every child goes before the base release.
    if (gameElement_) gameElement_->removeChildren(0, -1, true);
    BoosterEffectClip::destructor();
}

}  // namespace nestora

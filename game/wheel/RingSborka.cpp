/*
 * Turns the disc frame by frame through idling, full speed, braking and standstill. move() settles
 * the winner and the target angle, and step() does the rest, ending with ANIMATION_RING and the
 * delayed WIN_IN_WHEEL. The static snapshot is refreshed along the way and outlives the disc.
 */
#include "game/wheel/RingSborka.h"

#include <cmath>

#include "game/events/EngineEvents.h"
#include "game/events/VexelGlobalEventDispatcher.h"
#include "game/utils/Log.h"
#include "game/utils/XPMath.h"
#include "game/wheel/WheelController.h"
#include "vexel/animation/Animator.h"
#include "vexel/animation/DelayedCall.h"
#include "vexel/events/EventType.h"
#include "vexel/runtime/TestReset.h"

namespace nestora {

namespace {
const vexel::TestReset resetsLastDisc{vexel::ResetStage::Services, &RingSborka::resetForTests};

// An angle in degrees brought into (-180, 180].
double signedDegrees(double d) {
    // 350 becomes -10 and -190 becomes 170.
    d = std::fmod(d, 360.0);
    if (d <= -180) d += 360;
    if (d > 180) d -= 360;
    return d;
}
}  // namespace

RingSborka::RingSborka()
    : BaseVexelDialog("RING_SBORKA", nullptr, false, false, GuiPosition::DEFAULT, GuiPosition::DEFAULT) {
    remember();
    show(KEY_FINISH);
}

void RingSborka::onNewElementAdded(const std::string& partName) {
    // A second subscription would step the disc twice a frame.
    if (partName != "RING" || frames_.active()) return;
    frames_ = addEventListener(vexel::EventType::EnterFrame, [this](vexel::Event&) { step(); });
}

void RingSborka::move() {
    if (isMove) return;
    isMove = true;
    auto& wheel = WheelController::getInstance();
    // Comes before the target is computed, which reads winTarget.
    wheel.setWinTargetUser();
    const double r = wheel.validAfterJackpot() ? 0 : wheel.random().unit() * 32;
    // With winTarget 3 and r 10 the target is 2 * 45 + 30 + 10 = 130 degrees.
    target = (wheel.winTarget - 1) * 45.0 + 30 + r;
    remember();
}

void RingSborka::step() {
    if (stopped_) return;
    if (!isMove) {
        rotation_ += BASE_SPEED;
        applyRotation();
        return;
    }
    rotation_ += tmp_speed;
    applyRotation();
    if (not_max) ++brakingFrames_;
    if (tmp_speed <= STOP_SPEED) {
        stopped_ = true;
        remember();
        Log::add("[wheel] disc stopped at ", rotation_, " for ", target);
        frames_.reset();
        VexelGlobalEventDispatcher::instance().dispatchEventWith(EngineEvents::ANIMATION_RING);
        winCall_ = vexel::Animator::shared().delayCall(
            [] { VexelGlobalEventDispatcher::instance().dispatchEventWith(EngineEvents::WIN_IN_WHEEL); },
            WIN_DELAY_MS);
        return;
    }
    const double d = signedDegrees(rotation_ - target);
    // The 20-degree window is wider than one step of 4.1, so the disc cannot jump over it.
    if ((d > MAX && d < MIN) || not_max) {
        const double remaining = d > 0 ? 360 - d : -d;
        if (!not_max) angle = remaining;
        not_max = true;
        // Braking from 110 degrees past the target leaves 250: the speed starts at 4.1 and is 2.05
        // with 125 left. It shrinks with the distance and never reaches zero, hence STOP_SPEED,
        // met here about 1.8 degrees short.
        tmp_speed = BASE_SPEED * remaining / angle;
    }
}

void RingSborka::applyRotation() {
    if (auto disc = part("RING")) disc->setRotation(XPMath::toRad(rotation_));
    remember();
}

void RingSborka::remember() {
    lastShown_ = Snapshot{rotation_, isMove ? std::optional<double>(target) : std::nullopt, stopped_};
}

void RingSborka::destructor() {
    if (isDestroyed()) return;
    frames_.reset();
    // Without this a disc destroyed within the delay would still announce the win.
    if (winCall_) winCall_->cancel();
    winCall_.reset();
    BaseVexelDialog::destructor();
}

}  // namespace nestora

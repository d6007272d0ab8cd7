/*
 * Swings the pointer by comparing its bounds with the pegs in Ring::items on each frame; that list
 * is its one link to the disc.
 */
#include "game/wheel/RingAdd.h"

#include "game/utils/XPMath.h"
#include "game/wheel/Ring.h"
#include "vexel/events/EventType.h"

namespace nestora {

RingAdd::RingAdd()
    : BaseVexelDialog("RING_ADD1", nullptr, false, false, GuiPosition::DEFAULT, GuiPosition::DEFAULT) {
    show(KEY_FINISH, [this] { showed(); });
    frames_ = addEventListener(vexel::EventType::EnterFrame, [this](vexel::Event&) { step(); });
}

void RingAdd::showed() {
    auto body = part(BODY);
    if (!body) return;
    const double quarter = body->width() / 4;
    // Pivot and position shift by the same amount, so the unrotated body stays in place: at width
    // 40 the pivot becomes -10 and x drops by 10.
    body->setPivotX(-quarter);
    body->setX(body->x() - quarter);
}

double RingAdd::bodyDegrees() const {
    auto body = part(BODY);
    return body ? body->rotation() / XPMath::radFactor : 0;
}

void RingAdd::step() {
    auto body = part(BODY);
    auto* top = root();
    if (!body || !top || !Ring::items || Ring::items->empty()) return;
    vexel::Rect bounds = body->getBounds(top);
    bounds.height -= CUT;
    bool hit = false;
    double degrees = bodyDegrees();
    for (const auto& weak : *Ring::items) {
        auto peg = weak.lock();
        if (!peg) continue;
        const vexel::Rect overlap = bounds.intersected(peg->getBounds(top));
        if (overlap.isEmpty()) continue;
        hit = true;
        // An overlap 12 high turns the body to -6 degrees; without further contact it needs about
        // 12 frames to return.
        degrees = -(overlap.height / 2);
    }
    if (!hit && degrees < 0) degrees += RETURN_STEP;
    body->setRotation(XPMath::toRad(degrees));
}

void RingAdd::destructor() {
    if (isDestroyed()) return;
    frames_.reset();
    BaseVexelDialog::destructor();
}

}  // namespace nestora

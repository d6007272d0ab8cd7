/*
 * Builds a fan of crescents once and then turns the whole container instead of the single
 * crescents. `draw` fills the fixed slots through `createItem`, and `animate` steps the angle,
 * called either by an owner or by the frame listener that `setSelfAnimated` holds. Leaving the
 * stage leads to `destroy`, whose work is done once.
 */
#include "game/gui/game/boosters/fx/BubbleFx13.h"

#include "game/gui/game/boosters/fx/HalfMoon.h"
#include "game/utils/XPMath.h"
#include "vexel/events/EventType.h"

namespace nestora {

BubbleFx13::BubbleFx13() {
    setName("BubbleFx13");
    // A virtual call made in a constructor runs this class's own `draw`, not a subclass's
    // override.
    draw();
    leaves_ = addEventListener(vexel::EventType::RemovedFromStage, [this](vexel::Event&) { destroy(); });
}

BubbleFx13::~BubbleFx13() = default;

void BubbleFx13::draw() {
    int picture = 1;
    for (int i = 0; i < MOONS; ++i) {
        // Slot 3 gets 525 degrees, the same as 165, and scale 3 / 22, about 0.136; slot 0 has
        // scale 0.
        createItem(i, picture, 175.0 * i, i / 22.0, 1);
        if (++picture > 6) picture = 1;
    }
}

std::shared_ptr<HalfMoon> BubbleFx13::createItem(int slot, int picture, double degrees, double scale,
                                                 double scaleFactor) {
    if (slot < 0 || slot >= MOONS) return nullptr;
    if (auto old = std::move(items_[static_cast<size_t>(slot)])) old->destroy();
    auto moon = std::make_shared<HalfMoon>(picture, scale * scaleFactor, degrees, alpha());
    items_[static_cast<size_t>(slot)] = moon;
    addChild(moon);
    return moon;
}

void BubbleFx13::animate() {
    if (destroyed_) return;
    setDegrees(degrees_ - 5);
}

void BubbleFx13::setSelfAnimated(bool on) {
    if (on == selfAnimated() || destroyed_) return;
    if (on)
        selfAnimated_ = addEventListener(vexel::EventType::EnterFrame, [this](vexel::Event&) { animate(); });
    else
        selfAnimated_.reset();
}

void BubbleFx13::setDegrees(double value) {
    degrees_ = value;
    setRotation(XPMath::toRad(value));
}

void BubbleFx13::destroy() {
    if (destroyed_) return;
    destroyed_ = true;
    // The parent may hold the last reference, so the pin keeps the object alive until this
    // function returns.
    auto pin = shared_from_this();
    leaves_.reset();
    selfAnimated_.reset();
    for (auto& moon : items_)
        if (auto m = std::move(moon)) m->destroy();
    if (parent())
        removeFromParent(true);
    else
        dispose();
}

}  // namespace nestora

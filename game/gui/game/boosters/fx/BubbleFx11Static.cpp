/*
 * Builds a fixed spiral of fifty half-moons and turns the whole container, leaving the single
 * moons as drawn.
 */
#include "game/gui/game/boosters/fx/BubbleFx11Static.h"

#include "game/utils/XPMath.h"

namespace nestora {

BubbleFx11Static::BubbleFx11Static() {
    draw();
    watchStageExit();
}

void BubbleFx11Static::draw() {
    for (int i = 0; i < 50; ++i) {
        // Later moons are larger, further round and fainter: i = 10 gives scale 1.0, 120 degrees
        // and alpha 0.8, and the last, i = 49, gives 4.12, 588 degrees and 0.02.
        auto moon = std::make_shared<HalfMoon>(i, (8.0 * i + 20) / 100, 12.0 * i, (100.0 - 2 * i) / 100);
        addChild(moon);
        items_.push_back(moon);
    }
}

void BubbleFx11Static::animate() {
    if (isDestroyed()) return;
    // Five degrees a step makes a full turn in 72 steps. degrees_ is not wrapped and keeps
    // falling.
    setDegrees(degrees_ - 5);
}

void BubbleFx11Static::setDegrees(double value) {
    degrees_ = value;
    setRotation(XPMath::toRad(value));
}

void BubbleFx11Static::destroy() {
    if (!beginDestroy()) return;
    if (!listGone_) {
        for (auto& moon : items_) moon->destroy();  // a moon that already left copes with it
        items_.clear();
        listGone_ = true;
    }
    releaseChildren();
    releaseSelf();
}

}  // namespace nestora

/*
 * Each step adds two slow, small stars, moves the shared angle on by `step` and then twinkles the
 * live ones; `setSelfAnimated` can run that step on every display frame.
 */
#include "game/gui/game/boosters/fx/BubbleFx14.h"

#include <cmath>
#include <numbers>

#include "game/gui/game/boosters/fx/ParticlePictures.h"

namespace nestora {

namespace P = ParticlePictures;

BubbleFx14::BubbleFx14() {
    draw();
    watchStageExit();
}

void BubbleFx14::setSelfAnimated(bool on) {
    switchEveryFrame(on, [this] { animate(); });
}

void BubbleFx14::animate() {
    if (listGone()) return;
    for (int birth = 0; birth < 2; ++birth) {
        auto star = bornOnRing(false);
        star->yspeed = P::random() * 0.5;
        // A draw of 0.5 gives a scale of 0.075.
        star->setScale(P::between(0.05, 0.10));
    }
    angle += step;
    updateLive([](TwinkleTwinkleLittleStar& star) { return twinkle(star, 0.5, 0.9); });
}

}  // namespace nestora

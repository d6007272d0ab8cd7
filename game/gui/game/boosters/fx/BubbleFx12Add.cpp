/*
 * Each step adds two stars at random speeds along one shared heading, turns that heading by
 * `step`, and then lets the live stars twinkle.
 */
#include "game/gui/game/boosters/fx/BubbleFx12Add.h"

#include <cmath>
#include <numbers>

#include "game/gui/game/boosters/fx/ParticlePictures.h"

namespace nestora {

namespace P = ParticlePictures;

BubbleFx12Add::BubbleFx12Add() {
    draw();
    watchStageExit();
}

void BubbleFx12Add::animate() {
    if (listGone()) return;
    for (int birth = 0; birth < 2; ++birth) {
        auto star = bornOnRing(true);
        double v = P::random() * 5;
        star->xspeed = v * std::cos(angle);
        star->yspeed = v * std::sin(angle);
        // The cast drops the fraction, so scales land on whole hundredths from 0.5 up: a draw of
        // 0.5 gives 0.75.
        star->setScale((static_cast<int>(P::random() * 50) + 50) / 100.0);
    }
    angle += step;
    updateLive([](TwinkleTwinkleLittleStar& star) { return twinkle(star, 0.5, 0.95); });
}

}  // namespace nestora

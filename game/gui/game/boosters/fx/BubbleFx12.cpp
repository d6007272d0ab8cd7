/*
 * Gives birth to two stars on a widening ring at every step, turns the birth angle and then
 * updates the stars through StarSlots. Stepping begins in the constructor.
 */
#include "game/gui/game/boosters/fx/BubbleFx12.h"

#include <cmath>
#include <numbers>

#include "game/gui/game/boosters/fx/ParticlePictures.h"

namespace nestora {

namespace P = ParticlePictures;

BubbleFx12::BubbleFx12() {
    draw();
    watchStageExit();
    runEveryFrame([this] { animate(); });
}

void BubbleFx12::animate() {
    if (listGone()) return;
    for (int birth = 0; birth < 2; ++birth) {
        auto star = bornOnRing(true);
        // Widened inside the loop, by 1.6 per birth, so the second star of a pair starts from a
        // larger radius than the first.
        radius += 0.8 * SPEED;
        star->yspeed = P::random() * 0.5;
        star->setScale(P::between(0.05, 0.10));
    }
    angle += step;
    updateLive([](TwinkleTwinkleLittleStar& star) { return twinkle(star, 1, 0.9); });
}

}  // namespace nestora

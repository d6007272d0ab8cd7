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
        auto star = bornInNextSlot();
        double x = radius * std::cos(angle) + static_cast<int>(P::random() * 20) - 10;
        double y = radius * std::sin(angle) + static_cast<int>(P::random() * 20) - 10;
        star->mc->setPosition(x, y);
        angle += std::numbers::pi / 4;
        double v = P::random() * 5;
        star->xspeed = v * std::cos(angle);
        star->yspeed = v * std::sin(angle);
        star->setScale((static_cast<int>(P::random() * 50) + 50) / 100.0);
    }
    angle += step;
    updateLive([](TwinkleTwinkleLittleStar& star) {
        star.mc->setPosition(star.mc->x() + star.xspeed, star.mc->y() + star.yspeed);
        star.setScale(star.scale() * (star.vector ? 0.95 : 1.5));
        if (star.scale() > 0.5) star.vector = true;
        star.setDegrees(star.degrees() + 2 * star.yspeed);
        return star.scale() < 0.05;
    });
}

void BubbleFx12Add::destroy() {
    if (!beginDestroy()) return;
    destroyStars();
    releaseChildren();
    releaseSelf();
}

}  // namespace nestora

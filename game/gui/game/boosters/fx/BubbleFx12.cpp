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
        auto star = bornInNextSlot();
        double x = radius * std::cos(angle) + static_cast<int>(P::random() * 20) - 10;
        double y = radius * std::sin(angle) + static_cast<int>(P::random() * 20) - 10;
        star->mc->setPosition(x, y);
        angle += std::numbers::pi / 4;
        radius += 0.8 * SPEED;
        star->yspeed = P::random() * 0.5;
        star->setScale(P::between(0.05, 0.10));
    }
    angle += step;
    updateLive([](TwinkleTwinkleLittleStar& star) {
        star.mc->setY(star.mc->y() + star.yspeed);
        star.setScale(star.scale() * (star.vector ? 0.9 : 1.5));
        if (star.scale() > 1) star.vector = true;
        star.setDegrees(star.degrees() + 2 * star.yspeed);
        return star.scale() < 0.05;
    });
}

void BubbleFx12::destroy() {
    if (!beginDestroy()) return;
    destroyStars();
    releaseChildren();
    releaseSelf();
}

}  // namespace nestora

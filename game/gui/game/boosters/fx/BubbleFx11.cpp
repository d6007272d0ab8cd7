/*
 * Spins ten half-moons separately while they grow and fade, and destroys each one when it is
 * almost invisible. They are created once, so the effect runs out.
 */
#include "game/gui/game/boosters/fx/BubbleFx11.h"

#include "game/gui/game/boosters/fx/ParticlePictures.h"

namespace nestora {

// The Undrawn base constructor is chosen so that this class's own draw() supplies the moons.
BubbleFx11::BubbleFx11() : BubbleFx11Static(Undrawn{}) {
    draw();
    watchStageExit();
}

void BubbleFx11::draw() {
    for (int i = 0; i < 10; ++i) {
        auto moon = std::make_shared<HalfMoon>(i, i / 100.0, 8.0 * i, 1);
        moon->speed = ParticlePictures::between(5, 17);
        moon->scalefactor = i / 10.0;
        addChild(moon);
        items_.push_back(moon);
    }
}

void BubbleFx11::animate() {
    if (isDestroyed()) return;
    for (auto& moon : items_) {
        // A moon that has left stays in items_ and is passed over here, so nothing is erased
        // during the loop; liveMoons() uses the same test.
        if (moon->parent() != this) continue;
        moon->setScale(moon->scale() + (4 + moon->scalefactor) / 100 * SPEED);
        moon->setDegrees(moon->degrees() + moon->speed);
        // Fading multiplies, so alpha nears 0 without reaching it; the 0.01 limit below ends the
        // moon.
        moon->setAlpha(moon->alpha() * (1 - 0.03 * SPEED));
        if (moon->alpha() < 0.01) moon->destroy();
    }
}

int BubbleFx11::liveMoons() const {
    int n = 0;
    for (const auto& moon : items_) n += moon->parent() == this ? 1 : 0;
    return n;
}

}  // namespace nestora

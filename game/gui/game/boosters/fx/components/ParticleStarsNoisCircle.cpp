/*
 * Sends stars outward from a ring, swelling each once and then shrinking it until it is dropped.
 * The constructor registers the frame handler and then fills the list; each frame moves all stars
 * first and removes the small ones afterwards. Nothing is born later, so the list can only get
 * shorter.
 */
#include "game/gui/game/boosters/fx/components/ParticleStarsNoisCircle.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "game/gui/game/boosters/fx/ParticlePictures.h"

namespace nestora {

namespace P = ParticlePictures;

ParticleStarsNoisCircle::ParticleStarsNoisCircle() {
    watchStageExit();
    runEveryFrame([this] { frame(); });
    double angle = 0;
    const double radius = 20;
    for (int i = 0; i < MAX_ELMENTS; ++i) {
        Star star;
        star.picture = P::inAnyAtlas(NAME);
        star.picture->setPosition(radius * std::cos(angle), radius * std::sin(angle));
        // The turn comes after placing and before aiming, so a star does not fly straight out from
        // the centre.
        angle += std::numbers::pi / 4;
        double v = P::between(1, 3);
        star.vx = v * std::cos(angle);
        star.vy = v * std::sin(angle);
        star.picture->setScale(P::between(0.5, 1.0));
        P::showFrame(*star.picture, P::starFrame());
        addChild(star.picture);
        stars_.push_back(std::move(star));
    }
}

void ParticleStarsNoisCircle::frame() {
    for (auto& star : stars_) {
        auto& p = *star.picture;
        p.setY(p.y() + star.vy);
        p.setX(p.x() + star.vx);
        // Only the vertical speed is damped, so the path flattens while the sideways drift and the
        // turn per frame stay the same.
        star.vy *= 0.97;
        p.setScale(p.scaleX() * (star.growing ? 1.5 : 0.93));
        // Growth ends in the step that passes 1: a star born at 0.6 goes to 0.9, then 1.35, then
        // shrinks to about 1.26.
        if (p.scaleX() > 1) star.growing = false;
        // Taken in radians as it stands: the star turns by whole radians and seems to flicker.
        p.setRotation(p.rotation() + 2 * star.vx);
    }
    // The test also takes the picture off its parent, which works because remove_if asks about
    // each star exactly once.
    auto gone = std::remove_if(stars_.begin(), stars_.end(), [](const Star& star) {
        if (star.picture->scaleX() >= 0.05) return false;
        star.picture->removeFromParent(true);
        return true;
    });
    stars_.erase(gone, stars_.end());
}

void ParticleStarsNoisCircle::destroy() {
    if (!beginDestroy()) return;
    for (auto& star : stars_) star.picture->removeFromParent(true);
    stars_.clear();
    releaseChildren();
    releaseSelf();
}

}  // namespace nestora

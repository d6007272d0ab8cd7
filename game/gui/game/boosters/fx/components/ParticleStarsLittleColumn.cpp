/*
 * Moves a fixed set of stars upward and gives each a new start when it has shrunk too far. The
 * constructor spawns them and starts the frame handler, which moves, scales and turns every star
 * and then respawns the small ones. Pictures and velocities lie in two lists with matching
 * indexes, so both must change together.
 */
#include "game/gui/game/boosters/fx/components/ParticleStarsLittleColumn.h"

#include <cmath>
#include <numbers>

#include "game/gui/game/boosters/fx/ParticlePictures.h"
#include "game/utils/XPMath.h"

namespace nestora {

namespace P = ParticlePictures;

ParticleStarsLittleColumn::ParticleStarsLittleColumn() {
    for (int i = 0; i < MAX_ELEMENT; ++i) {
        auto star = P::inAnyAtlas(NAME_TEXTURE);
        Velocity velocity;
        spawn(*star, velocity);
        addChild(star);
        elements_.push_back(star);
        velocities_.push_back(velocity);
    }
    start();
    watchStageExit();
}

void ParticleStarsLittleColumn::spawn(vexel::DisplayNode& star, Velocity& velocity) {
    P::showFrame(star, P::starFrame());
    star.setPosition(RADIUS_MOVE * std::cos(angle_move) + P::random() * 20 - 10,
                     RADIUS_MOVE * std::sin(angle_move) + P::random() * 20 - 10);
    // The angle turns between placing and aiming: the first star is born near (12, 0) but leaves
    // at 45 degrees. The next star continues from the new angle.
    angle_move += std::numbers::pi / 4;
    double v = P::random() * 5;
    velocity = {v * std::cos(angle_move), v * std::sin(angle_move)};
    star.setScale(P::between(0.5, 1.0));
}

void ParticleStarsLittleColumn::start() {
    // A start while already running is ignored, so the stars do not get two steps a frame.
    if (isDestroyed() || runsEveryFrame()) return;
    runEveryFrame([this] { frame(); });
}

void ParticleStarsLittleColumn::stop() {
    stopEveryFrame();
}

void ParticleStarsLittleColumn::frame() {
    std::vector<size_t> noted;
    for (size_t i = 0; i < elements_.size(); ++i) {
        auto& star = *elements_[i];
        auto& velocity = velocities_[i];
        star.setPosition(star.x() + velocity.x, star.y() + velocity.y);
        // Taking 0.1 off each frame bends every path upward, whichever way the star set out.
        velocity.y -= 0.1;
        star.setScale(star.scaleX() * 0.95);
        star.setRotation(star.rotation() + XPMath::toRad(2 * velocity.y));
        // At 0.95 a frame, a star born at 0.5 lasts 15 frames and one born just under 1 lasts 28.
        if (star.scaleX() < 0.24) noted.push_back(i);
    }
    // The same picture is used again, so the lists keep their length; its rotation carries over.
    for (size_t i : noted) spawn(*elements_[i], velocities_[i]);
}

void ParticleStarsLittleColumn::destroy() {
    if (!beginDestroy()) return;
    for (auto& star : elements_) star->removeFromParent(true);
    elements_.clear();
    velocities_.clear();
    releaseChildren();
    releaseSelf(false);
}

}  // namespace nestora

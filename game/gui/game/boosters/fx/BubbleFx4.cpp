/*
 * Constructing it places five stars on a widening ring and starts the per-frame step that moves,
 * spins and scales them. Stars that have ended stay in the list, hidden, while `summFinish_`
 * counts them; at `MAX_ELEMNT` the effect destroys itself. Leaving the stage reaches the same
 * `destroy`, and whichever comes first does the cleanup.
 */
#include "game/gui/game/boosters/fx/BubbleFx4.h"

#include <cmath>
#include <numbers>

#include "game/gui/game/boosters/fx/ParticlePictures.h"
#include "game/utils/XPMath.h"

namespace nestora {

namespace P = ParticlePictures;

BubbleFx4::BubbleFx4() : inner_(std::make_shared<vexel::DisplayGroup>()) {
    addChild(inner_);
    double angle = 0;
    double radius = MIN_RADIUS;
    for (int i = 0; i < MAX_ELEMNT; ++i) {
        Star star;
        star.picture = P::inGame(STAR_NAME);
        P::showFrame(*star.picture, static_cast<int>(P::random() * 4));
        P::pivotAtHalves(*star.picture);
        double x = radius * std::cos(angle) + P::random() * 20 - 10;
        double y = radius * std::sin(angle) + P::random() * 20 - 10;
        star.picture->setPosition(x, y);
        angle += std::numbers::pi / 4;
        radius += 2;
        // The angle has already moved on, so a star flies off 45 degrees ahead of its place on the
        // ring: the first sits near 0 and leaves at 45.
        double v = P::between(2, 7);
        star.vx = v * std::cos(angle);
        star.vy = v * std::sin(angle);
        inner_->addChild(star.picture);
        stars_.push_back(std::move(star));
    }
    runEveryFrame([this] { frame(); });
    watchStageExit();
}

void BubbleFx4::frame() {
    for (auto& star : stars_) {
        if (star.phase == Star::Phase::Ended) continue;
        auto& p = *star.picture;
        p.setPosition(p.x() + star.vx, p.y() + star.vy);
        star.vx *= 0.97;
        star.vy += 0.2;
        // From scale 1, a single growing frame gives 1.5 and flips the phase; 47 shrinking frames
        // at 0.93 then bring it below 0.05.
        p.setScale(p.scaleX() * (star.phase == Star::Phase::Growing ? 1.5 : 0.93));
        if (p.scaleX() > 1) star.phase = Star::Phase::Shrinking;
        p.setRotation(p.rotation() + XPMath::toRad(2 * star.vy));
        if (p.scaleX() < 0.05) {
            star.phase = Star::Phase::Ended;
            p.setVisible(false);
            if (++summFinish_ == MAX_ELEMNT) {
                destroy();
                // `destroy` has emptied `stars_`, so the loop must not touch another element.
                return;
            }
        }
    }
}

void BubbleFx4::destroy() {
    if (!beginDestroy()) return;
    stars_.clear();
    inner_.reset();
    releaseChildren();
    releaseSelf();
}

}  // namespace nestora

/*
 * Runs a self-renewing glow: the constructor places the pictures and starts one tween chain on
 * each, and each finished tween starts the next from its completion. Stars alternate between
 * growing and vanishing, while rays keep turning. Leaving the stage calls destroy, which ends the
 * chains and disposes the pictures; the class destructor covers a splash dropped without that
 * event.
 */
#include "game/gui/dialogs/elements/SplahStarFx.h"

#include <cmath>

#include "game/gui/ScreenSources.h"
#include "game/utils/GameRandom.h"
#include "game/utils/XPMath.h"
#include "vexel/animation/Animator.h"
#include "vexel/events/EventType.h"

namespace nestora {

SplahStarFx::SplahStarFx(std::string kind) : kind_(std::move(kind)) {
    auto& lookup = ScreenSources::get().getDialogElement;
    if (kind_ != NESTLING) {
        for (int i = 0; i < STARS; ++i) {
            auto star = ScreenSources::ask(lookup, "LIL_SPLASH_STAR");
            // A missing picture ends the loop, so stars_ may hold fewer than STARS entries, even
            // none.
            if (!star) break;
            moveToRandomPlace(*star);
            pivotToCentre(*star);
            star->setScale(0.1);
            addChild(star);
            stars_.push_back(star);
            starCycle(star, drawTarget());
        }
    }
    for (int k = 0; k < RAYS; ++k) {
        auto ray = ScreenSources::ask(lookup, "SHADOW_YELLOW_1");
        if (!ray) break;
        ray->setName("sy_" + std::to_string(k));
        pivotToCentre(*ray);
        // Rays start 55 degrees apart, from 0 for the first to 275 for the sixth.
        ray->setRotation(XPMath::toRad(55.0 * k));
        ray->setScale(1.5);
        addChild(ray);
        rays_.push_back(ray);
        rayPulse(ray);
    }
    removed_ = addEventListener(vexel::EventType::RemovedFromStage, [this](vexel::Event&) { destroy(); });
}

SplahStarFx::~SplahStarFx() {
    // Dropped without leaving a stage: its tweens go with it.
    for (auto* list : {&stars_, &rays_})
        for (auto& node : *list) vexel::Animator::shared().removeTweens(node.get());
}

int SplahStarFx::drawTarget() {
    // Yields 0 or 1 for draws from 0 up to 1: 0.5 gives 0.7, floored to 0, and 0.8 gives 1.12,
    // floored to 1. Growing needs a draw of at least 5/7, so a star often stays hidden for a
    // cycle.
    return static_cast<int>(std::floor(1.4 * GameRandom::cosmetic().unit()));
}

void SplahStarFx::moveToRandomPlace(vexel::DisplayNode& star) {
    // Centres the square on the origin: each coordinate runs from -95 to 95.
    double x = SQUARE * GameRandom::cosmetic().unit() - SQUARE / 2;
    double y = SQUARE * GameRandom::cosmetic().unit() - SQUARE / 2;
    star.setPosition(x, y);
}

void SplahStarFx::pivotToCentre(vexel::DisplayNode& picture) {
    picture.setPivotX(std::floor(picture.width() / 2));
    picture.setPivotY(std::floor(picture.height() / 2));
}

void SplahStarFx::starCycle(const std::shared_ptr<vexel::DisplayNode>& star, int target) {
    // Each step lasts between 100 and 600 ms, which keeps the stars out of step with each other.
    double ms = (0.5 * GameRandom::cosmetic().unit() + 0.1) * 1000;
    std::weak_ptr<vexel::DisplayNode> weakStar = star;
    std::weak_ptr<int> alive = alive_;
    vexel::Animator::shared()
        .tween(star, ms)
        ->animate("scaleX", target)
        .animate("scaleY", target)
        .onComplete([this, weakStar, alive, target] {
            auto node = weakStar.lock();
            // The alive test must come first: once the splash is gone, reading destroyed_ through
            // the captured this would be invalid.
            if (alive.expired() || destroyed_ || !node) return;
            if (target == 1) {
                starCycle(node, 0);  // shrinks away
            } else {
                // The star has just reached scale 0, so the jump to a new place is not seen.
                moveToRandomPlace(*node);
                starCycle(node, drawTarget());
            }
        });
}

void SplahStarFx::rayPulse(const std::shared_ptr<vexel::DisplayNode>& ray) {
    // The axes are drawn separately, so a ray can stretch unevenly. Its first pulse shrinks it
    // from the 1.5 set in the constructor.
    double scaleX = 1 + 0.4 * GameRandom::cosmetic().unit();
    double scaleY = 1 + 0.4 * GameRandom::cosmetic().unit();
    std::weak_ptr<vexel::DisplayNode> weakRay = ray;
    std::weak_ptr<int> alive = alive_;
    vexel::Animator::shared()
        .tween(ray, RAY_PULSE_MS)
        ->animate("scaleX", scaleX)
        .animate("scaleY", scaleY)
        .animate("rotation", ray->rotation() + XPMath::toRad(RAY_TURN_DEGREES))
        .onComplete([this, weakRay, alive] {
            auto node = weakRay.lock();
            if (alive.expired() || destroyed_ || !node) return;
            rayPulse(node);
        });
}

void SplahStarFx::stop() {
    // Halting for good: nothing resumes a halted chain, so its tweens are let go.
    for (auto* list : {&stars_, &rays_})
        for (auto& node : *list) vexel::Animator::shared().removeTweens(node.get());
}

void SplahStarFx::start() {
    if (destroyed_) return;
    for (auto& star : stars_) starCycle(star, drawTarget());
    for (auto& ray : rays_) rayPulse(ray);
}

void SplahStarFx::destroy() {
    if (destroyed_) return;
    destroyed_ = true;
    // Holds the splash alive until the end of this method, even if a step below releases its last
    // outside owner.
    auto pin = shared_from_this();
    removed_.reset();
    for (auto* list : {&stars_, &rays_}) {
        for (auto& node : *list) {
            vexel::Animator::shared().removeTweens(node.get());
            removeChild(node.get());
            node->dispose();
        }
        list->clear();
    }
    while (numChildren() > 0) {
        auto child = getChildAt(numChildren() - 1);
        removeChild(child.get());
        child->dispose();
    }
    dispose();
}

}  // namespace nestora

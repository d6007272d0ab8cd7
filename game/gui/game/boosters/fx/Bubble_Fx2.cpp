/*
 * Keeps ten bubbles flying outward in a loop, one tween to a flight. The constructor makes each
 * bubble, draws its target and final scale and calls `fly`; when a flight ends, the completion
 * callback resets the same bubble, draws a new target and calls `fly` again with the same scale.
 * `destroy` removes the tweens before it lets the bubbles go, which ends the loops.
 */
#include "game/gui/game/boosters/fx/Bubble_Fx2.h"

#include <cmath>

#include "game/gui/game/boosters/fx/ParticlePictures.h"
#include "vexel/animation/Animator.h"
#include "vexel/animation/Tween.h"

namespace nestora {

namespace P = ParticlePictures;

namespace {
/// A start offset of up to 12.5 pixels on the side of the target (either side for 0).
double startOffset(double target) {
    if (target > 0) return P::random() * 12.5;
    if (target < 0) return -P::random() * 12.5;
    return P::random() * 25 - 12.5;
}
}  // namespace

Bubble_Fx2::Bubble_Fx2() : container_(std::make_shared<vexel::DisplayGroup>()) {
    watchStageExit();
    addChild(container_);
    for (int i = 0; i < MAX_NUM; ++i) {
        auto bubble = P::inGame(BUBBLE);
        P::showFrame(*bubble, static_cast<int>(P::random() * 5));
        bubble->setScale(0);
        container_->addChild(bubble);
        bubles_.push_back(bubble);
        auto target = prepareFlight(*bubble);
        double scale = ADD_SCALE + P::random() * RANDOM_SCALE;
        targetScales_.push_back(scale);
        fly(bubble, target, scale);
    }
}

vexel::Point Bubble_Fx2::prepareFlight(vexel::DisplayNode& bubble) {
    double distance = MAX_SPEED + P::random() * 22;
    // 360 radians are about 57.3 full turns, so the targets spread around the whole circle.
    double angle = P::random() * MAX_ANGLE;  // taken in radians as it stands
    vexel::Point target{distance * std::cos(angle), distance * std::sin(angle)};
    // The target must be known first, since its signs pick the side to start on: for (-40, 30) the
    // bubble starts left of the origin by up to 12.5 and between 0 and 12.5 in y.
    bubble.setX(startOffset(target.x));
    bubble.setY(startOffset(target.y));
    return target;
}

void Bubble_Fx2::fly(const std::shared_ptr<vexel::DisplayNode>& bubble, vexel::Point target, double scale) {
    std::weak_ptr<vexel::DisplayNode> weak = bubble;
    auto tween = vexel::Animator::shared().tween(bubble, (TIME_SPEED + P::random() * 0.7) * 1000);
    // A strong reference captured in the tween's own callback would make the tween keep itself
    // alive.
    std::weak_ptr<vexel::Tween> weakTween = tween;
    tween->moveTo(target.x, target.y)
        .scaleTo(scale)
        .onUpdate([weak, weakTween] {
            auto node = weak.lock();
            auto running = weakTween.lock();
            // From alpha 1, nine updates leave 0.01 and the tenth takes it below zero.
            if (node && running && running->currentTime() > TIME_SPEED * 1000)
                node->setAlpha(node->alpha() - 0.11);
        })
        .onComplete([this, weak, scale] {
            auto node = weak.lock();
            if (!node || isDestroyed()) return;
            vexel::Animator::shared().removeTweens(node.get());
            P::showFrame(*node, static_cast<int>(P::random() * 5));
            // The finished flight left the bubble at full size and possibly faded, so both values
            // go back before it is used again.
            node->setScale(0);
            node->setAlpha(1);
            auto next = prepareFlight(*node);
            fly(node, next, scale);
        });
}

void Bubble_Fx2::destroy() {
    if (!beginDestroy()) return;
    for (auto& bubble : bubles_) {
        vexel::Animator::shared().removeTweens(bubble.get());
        bubble->removeFromParent(true);
    }
    bubles_.clear();
    container_->removeFromParent(true);
    container_.reset();
    releaseChildren();
    releaseSelf();
}

}  // namespace nestora

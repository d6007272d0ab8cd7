/*
 * Builds a glow with a fan of beams and keeps the beams growing and shrinking by tweens, without a
 * frame listener. `createAnimation` makes the container, glow and beams and hands each beam to
 * `pulse`, which tweens it to a size and, on completion, calls itself with the next size. The
 * chain goes on until `destroy` sets `destroyed_` and removes the tweens.
 */
#include "game/gui/game/boosters/fx/BubbleSplash1.h"

#include <cmath>

#include "game/AssetLib.h"
#include "game/utils/GameRandom.h"
#include "game/utils/SpritesUtils.h"
#include "game/utils/XPMath.h"
#include "vexel/animation/Animator.h"
#include "vexel/display/ImageNode.h"
#include "vexel/events/EventType.h"

namespace nestora {

namespace {

double draw(double lo, double hi) {
    return lo + GameRandom::cosmetic().unit() * (hi - lo);
}

void pivotAtHalves(vexel::DisplayNode& picture) {
    picture.setPivotX(std::floor(picture.width() / 2));
    picture.setPivotY(std::floor(picture.height() / 2));
}

}  // namespace

BubbleSplash1::BubbleSplash1() {
    setName("BubbleSplash1");
}

BubbleSplash1::~BubbleSplash1() = default;

void BubbleSplash1::createAnimation() {
    // A filled `container_` marks the splash as built, so a second call adds no second set of
    // beams.
    if (container_ || destroyed_) return;
    container_ = std::make_shared<vexel::DisplayGroup>();
    if (auto glow = AssetLib::getInGameTexture(WHITE_BALL)) {
        pivotAtHalves(*glow);
        center_ = glow;
        container_->addChild(glow);
    }
    leaves_ = addEventListener(vexel::EventType::RemovedFromStage, [this](vexel::Event&) { destroy(); });
    for (int i = 0; i < BEAMS; ++i) {
        auto beam = AssetLib::getInGameTexture(BEAM);
        if (!beam) continue;
        pivotAtHalves(*beam);
        beam->setScale(i == 0 ? 1 : draw(0, MAX_SCALE));
        // The angle follows the index, so the beams span 0 to 180 degrees, and one with no picture
        // leaves a gap.
        beam->setRotation(XPMath::toRad(30.0 * i));
        beams_.push_back(beam);
        container_->addChild(beam);
        // Beam 0 starts at 1 and is sent to 1, so it holds still for its first pulse and shrinks
        // in the second.
        pulse(beam, i == 0 ? 1 : draw(0, MAX_SCALE));
    }
    addChild(container_);
    SpritesUtils::setTouchableRecursive(this, false);
}

void BubbleSplash1::pulse(const std::shared_ptr<vexel::DisplayNode>& beam, double target) {
    auto& animator = vexel::Animator::shared();
    // Clears earlier tweens so that two of them never pull at the same beam's scale.
    animator.removeTweens(beam.get());
    std::weak_ptr<vexel::DisplayNode> weak = beam;
    // `weak_from_this` is empty inside a constructor, so pulses started there would stop after one
    // tween. The weak references also keep the callback from holding the splash or beam alive.
    std::weak_ptr<vexel::DisplayNode> self = weak_from_this();
    animator.tween(beam, draw(0.2, 0.7) * 1000)
        ->animate("scaleX", target)
        .animate("scaleY", target)
        .onComplete([self, weak, target] {
            auto splash = std::static_pointer_cast<BubbleSplash1>(self.lock());
            auto b = weak.lock();
            // A nonzero size is followed by 0, and 0 by a fresh draw, for example 0.6, 0, 0.3, 0.
            if (splash && b && !splash->destroyed_) splash->pulse(b, target == 0 ? draw(0, MAX_SCALE) : 0);
        });
}

vexel::Point BubbleSplash1::centerPivot() const {
    if (!center_) return {0, 0};
    return {center_->pivotX(), center_->pivotY()};
}

void BubbleSplash1::destroy() {
    if (destroyed_) return;
    destroyed_ = true;
    auto pin = shared_from_this();
    leaves_.reset();
    for (const auto& beam : beams_) {
        vexel::Animator::shared().removeTweens(beam.get());
        beam->removeFromParent(true);
    }
    beams_.clear();
    if (center_) center_->removeFromParent(true);
    center_.reset();
    if (container_) container_->removeFromParent(true);
    container_.reset();
    removeChildren(0, -1, true);
    if (parent())
        removeFromParent(true);
    else
        dispose();
}

}  // namespace nestora

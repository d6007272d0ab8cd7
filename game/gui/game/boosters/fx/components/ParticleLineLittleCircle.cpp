/*
 * Plays an endless pulse on the circles that the constructor makes and keeps in a list. Each pulse
 * is one tween whose completion resets the circle and starts the next, so no frame handler is
 * needed. The pause and resume calls act on that tween, and destroy removes it before the circles
 * go.
 */
#include "game/gui/game/boosters/fx/components/ParticleLineLittleCircle.h"

#include <algorithm>
#include <cmath>

#include "game/gui/game/boosters/fx/ParticlePictures.h"
#include "game/utils/XPMath.h"
#include "vexel/animation/Animator.h"
#include "vexel/animation/Tween.h"

namespace nestora {

namespace P = ParticlePictures;

int ParticleLineLittleCircle::circleFrame() {
    // A negative draw truncates to 0: frame 0 is twice as likely as each of 1 to 4.
    return std::max(0, static_cast<int>(P::random() * 6 - 1));
}

ParticleLineLittleCircle::ParticleLineLittleCircle() {
    setScaleY(0.85);
    for (int i = 0; i < MAX_ELMENTS; ++i) {
        auto circle = P::inGame(NAME);
        P::showFrame(*circle, circleFrame());
        P::pivotAtHalves(*circle);
        circle->setScale(0.1);
        circle->setPosition(P::between(-3, 3), P::between(-3, 3));
        circle->setRotation(XPMath::toRad(P::random() * 360));
        circle->setAlpha(1);
        pulse(circle);
        addChild(circle);
        circles_.push_back(circle);
    }
    watchStageExit();
}

void ParticleLineLittleCircle::pulse(const std::shared_ptr<vexel::DisplayNode>& circle) {
    // The callback holds the circle weakly, so the callback itself does not keep it alive.
    std::weak_ptr<vexel::DisplayNode> weak = circle;
    // The target is the present scale plus 0.22: the first pulse runs from 0.1 to 0.32, each later
    // one from 0.2 to 0.42.
    vexel::Animator::shared()
        .tween(circle, P::between(700, 1400))
        ->animate("alpha", 0)
        .animate("scale", circle->scaleX() + 0.22)
        .onComplete([this, weak] {
            auto node = weak.lock();
            // A circle that is gone or an effect already destroyed ends the chain here, as no new
            // pulse is started.
            if (!node || isDestroyed()) return;
            vexel::Animator::shared().removeTweens(node.get());
            node->setScale(0.2);
            node->setAlpha(1);
            node->setRotation(XPMath::toRad(P::random() * 360));
            P::showFrame(*node, circleFrame());
            pulse(node);
        });
}

void ParticleLineLittleCircle::stop() {
    for (auto& circle : circles_) vexel::Animator::shared().halt(circle.get());
}

void ParticleLineLittleCircle::start() {
    for (auto& circle : circles_) vexel::Animator::shared().resume(circle.get());
}

void ParticleLineLittleCircle::destroy() {
    if (!beginDestroy()) return;
    for (auto& circle : circles_) {
        // The tweens go before the circles, because their callback uses this effect through a bare
        // pointer.
        vexel::Animator::shared().removeTweens(circle.get());
        circle->removeFromParent(true);
    }
    circles_.clear();
    releaseChildren();
    releaseSelf(false);
}

}  // namespace nestora

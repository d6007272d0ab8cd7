/*
 * Carries one visual from creation to its end signal. The constructor gets it from the element
 * factory; execute stores the finish callback, puts the visual on a target or on the animation
 * layer and starts it. When a finite visual reports its end, onFinish takes it off its parent and
 * passes control to the callback once. destructor gives the visual up for good, so a later execute
 * has nothing to show.
 */
#include "game/gameplay/blocks/BlockAnimation.h"

#include "game/config/AnimationType.h"
#include "game/events/EngineEvents.h"
#include "game/gameplay/IngameWindow.h"
#include "game/gameplay/blocks/Block.h"
#include "game/gui/fabrics/GameElementCreater.h"
#include "game/gui/game/ActionTween.h"
#include "game/gui/game/IAnimationDestructing.h"
#include "game/gui/game/IAnimationExecuting.h"
#include "game/gui/game/RunBird.h"
#include "vexel/animation/Animator.h"

namespace nestora {

BlockAnimation::BlockAnimation(const std::string& name, int kind, double x, double y, bool isInfinite, bool,
                               double rotation)
    : animation_(GameElementCreater::get(name, kind, isInfinite)),
      animationName_(name),
      isInfinite_(isInfinite),
      type_(kind),
      x_(x),
      y_(y) {
    if (!animation_) return;
    if (auto* bird = dynamic_cast<RunBird*>(animation_.get())) bird->isInfinite = isInfinite;
    if (rotation > 0) animation_->setRotation(rotation);
    animation_->setPosition(x, y);
}

BlockAnimation::~BlockAnimation() {
    destructor();
}

void BlockAnimation::execute(const std::shared_ptr<vexel::DisplayGroup>& target, std::function<void()> finish,
                             nlohmann::json* params) {
    // An infinite slot drops the callback, since it has no end to report.
    if (!isInfinite_) finishFunction_ = std::move(finish);
    if (!animation_) {
        if (isInfinite_ || !finishFunction_) return;
        // The delayed call holds only a weak reference: destructor resets alive_, so a slot gone
        // by then is not touched through this.
        std::weak_ptr<int> alive = alive_;
        vexel::Animator::shared().delayCall(
            [this, alive] {
                if (!alive.expired()) onFinish();
            },
            0);
        return;
    }
    // Listening starts before the visual does, so an end reported during its start is still heard.
    if (!isInfinite_)
        finishListener_ = animation_->addEventListener(EngineEvents::FINISH_ANIMATION,
                                                       [this](vexel::Event&) { onFinish(); });
    if (!target) {
        if (auto layer = IngameWindow::getAnimationLayer()) layer->addChild(animation_);
        return;
    }
    auto* block = dynamic_cast<Block*>(target.get());
    if (type_ == AnimationType::FROM_TWEEN) {
        nlohmann::json local = nlohmann::json::object();
        nlohmann::json& p = params ? *params : local;
        if (auto* tween = dynamic_cast<ActionTween*>(animation_.get())) tween->setParams(p, target);
    } else if (block && (!params || !params->is_object() || !params->contains("state"))) {
        // Clearing comes before the visual is added, so the clip does not join the drawing it
        // replaces. Tweens skip this, as they act on the target itself.
        block->clear();
    }
    if (block)
        block->addChild(animation_);
    else
        target->addChild(animation_);
    if (auto* bird = dynamic_cast<RunBird*>(animation_.get())) bird->playAnimation();
    if (type_ == AnimationType::FROM_TWEEN || type_ == AnimationType::FROM_MOVIE)
        if (auto* runnable = dynamic_cast<IAnimationExecuting*>(animation_.get())) runnable->execute();
}

void BlockAnimation::onFinish() {
    finishListener_.reset();
    // This one clip stays on its parent after its end; the others are taken off.
    if (animationName_ != "MOULD_BLOCK_IN") stop();
    // The callback may tear the owner (and this slot) down: nothing is touched after it.
    if (auto done = std::move(finishFunction_)) done();
}

void BlockAnimation::stop() {
    if (animation_) animation_->removeFromParent();
}

void BlockAnimation::killAll() {
    if (animation_) animation_->dispose();
}

void BlockAnimation::destructor() {
    // Callbacks are cut before the visual is torn down, so disposal cannot call back into the
    // owner. A second call, such as the one from ~BlockAnimation, stops at the null visual.
    alive_.reset();
    finishListener_.reset();
    finishFunction_ = nullptr;
    if (!animation_) return;
    if (auto* d = dynamic_cast<IAnimationDestructing*>(animation_.get())) d->destructor();
    if (auto* group = dynamic_cast<vexel::DisplayGroup*>(animation_.get()))
        group->removeChildren(0, -1, true);
    animation_->removeFromParent(true);
    animation_.reset();
}

double BlockAnimation::x() const {
    return animation_ ? animation_->x() : x_;
}
double BlockAnimation::y() const {
    return animation_ ? animation_->y() : y_;
}
void BlockAnimation::setX(double v) {
    x_ = v;
    if (animation_) animation_->setX(v);
}
void BlockAnimation::setY(double v) {
    y_ = v;
    if (animation_) animation_->setY(v);
}

}  // namespace nestora

/*
 * Turns a JSON object of numeric properties into a linear tween, or one with another transition
 * that a subclass passes to runTween. execute first cancels the tween remembered on a target that
 * is a Block, then runTween builds the new one and keeps it in tween_, through which stop() and
 * the destructor can cancel it. Cancelling does not run the completion.
 */
#include "game/gameplay/algorithms/Animation/AnimationAlgorithm.h"

#include <cmath>

#include "game/gameplay/blocks/Block.h"
#include "vexel/animation/Animator.h"

namespace nestora {

AnimationAlgorithm::~AnimationAlgorithm() {
    stop();
}

bool AnimationAlgorithm::isControlKey(const std::string& key) {
    return key == "delay" || key == "state" || key == "time" || key == "isHorizontal" || key == "isRunAway" ||
           key == "jellyMusic";
}

void AnimationAlgorithm::execute(const Target& target, double time, const nlohmann::json* props,
                                 std::function<void()> onComplete, bool keepLastTween) {
    tween_.reset();
    onComplete_ = std::move(onComplete);
    if (!props || !target) return;
    auto* block = dynamic_cast<Block*>(target.get());
    if (block) removeLastTween(*block);
    runTween(target, time, *props, onComplete_);
    // A time that is not finite leaves tween_ null, so the block then remembers no tween.
    if (keepLastTween && block) block->lastTween = tween_;
}

void AnimationAlgorithm::runTween(const Target& target, double time, const nlohmann::json& props,
                                  std::function<void()> done, vexel::Transition transition) {
    // A time that is not a number gives no usable tween.
    if (!std::isfinite(time)) return;
    // Seconds become milliseconds, 0.07 giving 70; a negative time counts as 0.
    auto tween = vexel::Animator::shared().tween(target, std::max(0.0, time) * 1000.0, transition);
    if (props.is_object()) {
        for (auto it = props.begin(); it != props.end(); ++it) {
            if (it.key() == "delay" && it->is_number()) tween->setDelay(it->get<double>() * 1000.0);
            if (isControlKey(it.key()) || !it->is_number()) continue;
            tween->animate(it.key(), it->get<double>());
        }
    }
    if (done) tween->onComplete(std::move(done));
    tween_ = tween;
}

void AnimationAlgorithm::stop() {
    if (!tween_) return;
    // The callback is cleared first, so nothing can call into an object that is being destroyed.
    tween_->onComplete(nullptr);
    vexel::Animator::shared().remove(tween_.get());
    tween_.reset();
}

void AnimationAlgorithm::removeLastTween(Block& block) {
    if (!block.lastTween) return;
    block.lastTween->onComplete(nullptr);
    vexel::Animator::shared().remove(block.lastTween.get());
    block.lastTween.reset();
}

}  // namespace nestora

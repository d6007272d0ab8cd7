/*
 * Plays a tween of the given properties and removes the target before calling the completion;
 * without a target or props nothing runs and no completion comes.
 */
#include "game/gameplay/algorithms/Animation/UsualLostAnimation.h"

namespace nestora {

void UsualLostAnimation::execute(const Target& target, double time, const nlohmann::json* props,
                                 std::function<void()> onComplete, bool) {
    if (!target || !props) return;
    onComplete_ = std::move(onComplete);
    std::weak_ptr<vexel::DisplayNode> weak = target;
    runTween(target, time, *props, [this, weak] {
        if (auto t = weak.lock()) t->removeFromParent(true);
        if (auto done = onComplete_) done();
    });
}

}  // namespace nestora

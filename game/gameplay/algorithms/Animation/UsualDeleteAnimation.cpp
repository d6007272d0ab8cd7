#include "game/gameplay/algorithms/Animation/UsualDeleteAnimation.h"

#include <cmath>

#include "game/mobile/Config.h"

namespace nestora {

void UsualDeleteAnimation::execute(const Target& target, double time, const nlohmann::json* props,
                                   std::function<void()> onComplete, bool) {
    if (!target) return;
    nlohmann::json p = props && props->is_object() ? *props : nlohmann::json::object();
    p["alpha"] = 0;
    if (!std::isfinite(time) || time == 0) time = Config::ANIMATION_SPEED;
    onComplete_ = std::move(onComplete);
    std::weak_ptr<vexel::DisplayNode> weak = target;
    runTween(target, time, p, [this, weak] {
        // Taken first: the callback may end the block, this animation and the running tween.
        auto t = weak.lock();
        if (auto done = onComplete_) done();
        if (t) t->removeFromParent(true);
    });
}

}  // namespace nestora

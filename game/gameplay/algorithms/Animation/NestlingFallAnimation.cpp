/*
 * Switches a Nestling to its running clip, remembers the target weakly, then runs the base tween;
 * with null props the clip still starts but no tween or completion follows.
 */
#include "game/gameplay/algorithms/Animation/NestlingFallAnimation.h"

#include "game/gameplay/blocks/Nestling.h"

namespace nestora {

void NestlingFallAnimation::execute(const Target& target, double time, const nlohmann::json* props,
                                    std::function<void()> onComplete, bool) {
    if (auto* nestling = dynamic_cast<Nestling*>(target.get())) nestling->run();
    block_ = target;
    AnimationAlgorithm::execute(target, time, props, std::move(onComplete));
}

}  // namespace nestora

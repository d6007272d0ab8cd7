#pragma once
// A rescued bird's run sideways.

#include <memory>

#include "game/gameplay/algorithms/Animation/AnimationAlgorithm.h"

namespace nestora {

/// The base tween over the bird; the bird's running clip belongs to the nestling.
class NestlingFallAnimation : public AnimationAlgorithm {
public:
    void execute(const Target& target, double time, const nlohmann::json* props,
                 std::function<void()> onComplete, bool keepLastTween = false) override {
        block_ = target;
        AnimationAlgorithm::execute(target, time, props, std::move(onComplete));
    }
    std::shared_ptr<vexel::DisplayNode> block() const { return block_.lock(); }

private:
    std::weak_ptr<vexel::DisplayNode> block_;
};

}  // namespace nestora

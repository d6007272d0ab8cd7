#pragma once
// A rescued bird's run sideways.

#include <memory>

#include "game/gameplay/algorithms/Animation/AnimationAlgorithm.h"

namespace nestora {

/// The base tween over the bird, which shows its running clip meanwhile.
class NestlingFallAnimation : public AnimationAlgorithm {
public:
    void execute(const Target& target, double time, const nlohmann::json* props,
                 std::function<void()> onComplete, bool keepLastTween = false) override;
    /// The bird of the last run.
    std::shared_ptr<vexel::DisplayNode> block() const { return block_.lock(); }

private:
    std::weak_ptr<vexel::DisplayNode> block_;
};

}  // namespace nestora

#pragma once
// The fade-out of a removed block.

#include "game/gameplay/algorithms/Animation/AnimationAlgorithm.h"

namespace nestora {

/// Fades the target to alpha 0 (0.07 s when no time is given), calls the completion, then
/// takes the target off its parent and disposes it.
class UsualDeleteAnimation : public AnimationAlgorithm {
public:
    void execute(const Target& target, double time, const nlohmann::json* props,
                 std::function<void()> onComplete, bool keepLastTween = false) override;
};

}  // namespace nestora

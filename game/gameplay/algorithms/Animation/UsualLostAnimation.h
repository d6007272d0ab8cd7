#pragma once
// The flight of a lost block off the field.

#include "game/gameplay/algorithms/Animation/AnimationAlgorithm.h"

namespace nestora {

/// Tweens the given properties, then takes the target off its parent, disposes it and calls
/// the completion.
class UsualLostAnimation : public AnimationAlgorithm {
public:
    void execute(const Target& target, double time, const nlohmann::json* props,
                 std::function<void()> onComplete, bool keepLastTween = false) override;
};

}  // namespace nestora

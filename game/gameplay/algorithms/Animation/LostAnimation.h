#pragma once
// A lost block carried off by the lizard's hands.

#include "game/gameplay/algorithms/Animation/AnimationAlgorithm.h"

namespace nestora {

/// Hands the block to a lizard-hands piece on the level's animation layer; when the piece
/// closes, the block is taken away and disposed, then the completion runs.
class LostAnimation : public AnimationAlgorithm {
public:
    void execute(const Target& target, double time, const nlohmann::json* props,
                 std::function<void()> onComplete, bool keepLastTween = false) override;
};

}  // namespace nestora

#pragma once
// The fade of an opened cage.

#include "game/gameplay/algorithms/Animation/AnimationAlgorithm.h"

namespace nestora {

/// Fades a picture of the cage laid over the caged block (0.1 s when no time is given) and
/// takes it away. Only the cage fades: the bird it held stays in play and keeps opacity 1.
class BoxDeleteAnimation : public AnimationAlgorithm {
public:
    static inline const std::string CAGE_PICTURE = "BOX_DELETE_CAGE";
    void execute(const Target& target, double time, const nlohmann::json* props,
                 std::function<void()> onComplete, bool keepLastTween = false) override;
};

}  // namespace nestora

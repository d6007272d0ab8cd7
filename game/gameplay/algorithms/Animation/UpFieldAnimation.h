#pragma once
// A property tween with the tween library's default easing; no block slot names it.

#include "game/gameplay/algorithms/Animation/AnimationAlgorithm.h"

namespace nestora {

/// Tweens the given properties with an ease-out curve, then calls the completion.
class UpFieldAnimation : public AnimationAlgorithm {
public:
    void execute(const Target& target, double time, const nlohmann::json* props,
                 std::function<void()> onComplete, bool = false) override {
        if (!target || !props) return;
        onComplete_ = std::move(onComplete);
        runTween(target, time, *props, onComplete_, vexel::Transition::EaseOutQuad);
    }
};

}  // namespace nestora

#pragma once
// The landing and side wobble of a block's picture holder.

#include <memory>

#include "game/gameplay/algorithms/Animation/AnimationAlgorithm.h"

namespace nestora {

/// Three linear phases of 0.1 s on the block's graphics container (squash, stretch, rest);
/// "isHorizontal" picks the side wobble. The holder always ends at 70 x 76 at (0, 0).
class JellyAnimation : public AnimationAlgorithm {
public:
    void execute(const Target& target, double time, const nlohmann::json* props,
                 std::function<void()> onComplete, bool keepLastTween = false) override;
    void stop() override;
    bool isPlaying() const { return playing_; }

private:
    void phase(int n);
    void finish();
    std::shared_ptr<Block> alive() const;

    std::weak_ptr<Block> block_;
    bool horizontal_ = false;
    bool playing_ = false;
    double startW_ = 0, startH_ = 0, startX_ = 0, startY_ = 0;
};

}  // namespace nestora

#pragma once
// Stand-in of the balloons effect until its art and particles are built.

#include "game/gui/game/boosters/BoosterEffectClip.h"

namespace nestora {

/// Stand-in of the balloons effect: the booster's picture and a 100-frame action whose middle cue is
/// frame 40. The booster effects issue replaces this file.
class BalloonsFx : public BoosterEffectClip {
public:
    explicit BalloonsFx(const std::shared_ptr<Block>& target = nullptr)
        : BoosterEffectClip("BalloonsFx", "ball") {
        changeBlock(target);
    }

protected:
    std::vector<Cue> cues() const override { return {{40, std::nullopt}}; }
};

}  // namespace nestora

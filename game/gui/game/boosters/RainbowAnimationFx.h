#pragma once
// Stand-in of the rainbow effect until its art and particles are built.

#include "game/gui/game/boosters/BoosterEffectClip.h"

namespace nestora {

/// Stand-in of the rainbow effect: the booster's picture and a 100-frame action reporting 9 x its progress on
/// every tick. The booster effects issue replaces this file.
class RainbowAnimationFx : public BoosterEffectClip {
public:
    RainbowAnimationFx() : BoosterEffectClip("RainbowAnimationFx", "rainbow") {}
    void changeBlock(const std::shared_ptr<Block>&) override {}

protected:
    bool reportsEveryTick() const override { return true; }
};

}  // namespace nestora

#pragma once
// Stand-in of the brush effect until its art and particles are built.

#include "game/gui/game/boosters/BoosterEffectClip.h"

namespace nestora {

/// Stand-in of the brush effect: the booster's picture and a 100-frame action whose middle cue is frame 91.
/// The booster effects issue replaces this file.
class KistochkaAnimated : public BoosterEffectClip {
public:
    KistochkaAnimated() : BoosterEffectClip("KistochkaAnimated", "nippers") {}
    void changeBlock(const std::shared_ptr<Block>&) override {}

protected:
    std::vector<Cue> cues() const override { return {{91, std::nullopt}}; }
};

}  // namespace nestora

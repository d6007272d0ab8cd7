#pragma once
// Stand-in of the step-cancel clock effect until its art and particles are built.

#include "game/gui/game/boosters/BoosterEffectClip.h"

namespace nestora {

/// Stand-in of the step-cancel clock effect: the booster's picture and a 100-frame action whose middle cue is
/// frame 80. The booster effects issue replaces this file.
class TimeFx : public BoosterEffectClip {
public:
    TimeFx() : BoosterEffectClip("TimeFx", "stepCancel") {}
    void changeBlock(const std::shared_ptr<Block>&) override {}

protected:
    std::vector<Cue> cues() const override { return {{80, std::nullopt}}; }
};

}  // namespace nestora

#pragma once
// Stand-in of the spoon effect until its art and particles are built.

#include "game/gui/game/boosters/BoosterEffectClip.h"

namespace nestora {

/// Stand-in of the spoon effect: the booster's picture and a 100-frame action whose middle cue is frame 65.
/// The booster effects issue replaces this file.
class LojkaAnimation : public BoosterEffectClip {
public:
    explicit LojkaAnimation(const std::shared_ptr<Block>& target = nullptr)
        : BoosterEffectClip("LojkaAnimation", "pick") {
        changeBlock(target);
    }

protected:
    std::vector<Cue> cues() const override { return {{65, std::nullopt}}; }
};

}  // namespace nestora

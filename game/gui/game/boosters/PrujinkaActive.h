#pragma once
// Stand-in of the spring effect until its art and particles are built.

#include "game/gui/game/boosters/BoosterEffectClip.h"

namespace nestora {

/// Stand-in of the spring effect: the booster's picture and a 100-frame action: the five rings report 0 to 4
/// and the whole row reports -1 at 45 frames before the end. The booster effects issue replaces this file.
class PrujinkaActive : public BoosterEffectClip {
public:
    PrujinkaActive() : BoosterEffectClip("PrujinkaActive", "spring") {}
    /// The frames of the five rings, from the middle column out.
    static constexpr int32_t RING_FRAMES[5] = {10, 18, 26, 34, 42};

protected:
    std::vector<Cue> cues() const override {
        std::vector<Cue> out;
        for (int32_t ring = 0; ring < 5; ++ring) out.push_back({RING_FRAMES[ring], ring});
        out.push_back({ACTION_FRAMES - 45, -1});
        return out;
    }
};

}  // namespace nestora

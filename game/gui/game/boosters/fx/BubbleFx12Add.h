#pragma once
// A ring of stars flying out from the centre while the owner drives it.

#include "game/gui/game/boosters/fx/StarSlots.h"

namespace nestora {

/// "BUBBLE_FX12_ADD" of the time clip: each `animate` (the owner calls it once per frame)
/// gives two stars on a ring of 20 pixels that fly off at up to 5 pixels a step, swell once
/// and shrink away within 54 to 68 steps. Undriven, its stars stand still. Leaving the stage
/// destroys it.
class BubbleFx12Add : public StarSlots {
public:
    BubbleFx12Add();
    virtual void animate();
};

}  // namespace nestora

#pragma once
// A widening spiral of twinkling stars.

#include "game/gui/game/boosters/fx/StarSlots.h"

namespace nestora {

/// "BUBBLE_FX12": runs from construction, two stars born each frame on a spiral whose radius
/// grows by 3.2 pixels a step and is never reset; each star swells and shrinks away within
/// 36 to 39 steps. Leaving the stage destroys it.
class BubbleFx12 : public StarSlots {
public:
    static constexpr int SPEED = 2;

    BubbleFx12();
    /// One step: two births, the turn of the spawn angle, the update of every live star.
    virtual void animate();
};

}  // namespace nestora

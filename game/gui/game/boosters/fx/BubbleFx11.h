#pragma once
// A ring of ten crescents that widen, spin and fade.

#include "game/gui/game/boosters/fx/BubbleFx11Static.h"

namespace nestora {

/// "BUBBLE_FX11" of the rainbow and time clips: each `animate` (the owner calls it once per
/// frame) widens every moon, spins it by its own 5 to 17 degrees and fades it by 6 %; all ten
/// leave on the 75th step and the effect stays empty. Leaving the stage destroys it.
class BubbleFx11 : public BubbleFx11Static {
public:
    static constexpr double SPEED = 2;

    BubbleFx11();
    void draw() override;
    void animate() override;
    /// Moons still attached to the effect.
    int liveMoons() const;
};

}  // namespace nestora

#pragma once
// A ring of drifting stars, driven by its owner or by itself.

#include "game/gui/game/boosters/fx/StarSlots.h"

namespace nestora {

/// "BUBBLE_FX14" of the rainbow clip: each step gives two stars on a ring of 20 pixels that
/// drift down, swell and shrink away within 26 to 30 steps. It steps when `animate` is
/// called or every frame while `selfAnimated` is true. Leaving the stage destroys it.
class BubbleFx14 : public StarSlots {
public:
    BubbleFx14();
    virtual void animate();
    bool selfAnimated() const { return runsEveryFrame(); }
    void setSelfAnimated(bool on);
};

}  // namespace nestora

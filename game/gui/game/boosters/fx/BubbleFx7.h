#pragma once
// The ball fountain whose balls fall.

#include "game/gui/game/boosters/fx/BubbleFx1.h"

namespace nestora {

/// "BUBBLE_FX7" of the booster target bounce: `BubbleFx1` on a ring from 10 to 30 pixels
/// centred 20 pixels above the origin, without turning; the balls fall at 0.1 pixels per
/// step per step while their sideways speed is still damped.
class BubbleFx7 : public BubbleFx1 {
public:
    void draw(int innerRadius = 10) override;
    void resetItem(SmallColorBall& ball) override;
    void animate() override;
};

}  // namespace nestora

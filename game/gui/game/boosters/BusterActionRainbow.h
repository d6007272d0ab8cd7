#pragma once
// The rainbow booster's looping action clip nested in layouts.

#include "game/gui/game/boosters/BoosterMidlAnimation.h"

namespace nestora {

/// The rainbow's action clip ("BUSTER_ACTION_RAINBOW", oriented): loops for good and
/// announces its middle on every pass.
class BusterActionRainbow : public BoosterMidlAnimation {
public:
    BusterActionRainbow() : BoosterMidlAnimation("BUSTER_ACTION_RAINBOW", nullptr) {
        setName("BusterActionRainbow");
    }
};

}  // namespace nestora

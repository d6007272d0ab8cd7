#pragma once
// Stands where the level flow's element will be until it is built.

#include "game/gui/fabrics/PendingElement.h"

namespace nestora {

/// Placeholder of the level flow's element for "STARS_ANIMATION_WON": an empty container that keeps what the
/// element factory gives it. The owner's class replaces this file.
class StarsAnimationWon : public PendingElement {
public:
    StarsAnimationWon() : PendingElement("StarsAnimationWon") {}
};

}  // namespace nestora

#pragma once
// Stands where a ring-burst particle effect will be until it is built.

#include "game/gui/game/boosters/fx/BubbleFX6.h"

namespace nestora {

/// Placeholder of a ring-burst particle effect: an empty container. The owner's class replaces this file.
class BubbleFX9 : public BubbleFX6 {
public:
    BubbleFX9() : BubbleFX6("BubbleFX9") {}
};

}  // namespace nestora

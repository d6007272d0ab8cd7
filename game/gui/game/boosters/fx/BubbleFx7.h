#pragma once
// Stands where a ring-burst particle effect will be until it is built.

#include "game/gui/game/boosters/fx/BubbleFx1.h"

namespace nestora {

/// Placeholder of a ring-burst particle effect: an empty container. The owner's class replaces this file.
class BubbleFx7 : public BubbleFx1 {
public:
    BubbleFx7() : BubbleFx1("BubbleFx7") {}
};

}  // namespace nestora

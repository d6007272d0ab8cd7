#pragma once
// Stands where a half-moon particle effect will be until it is built.

#include "game/gui/game/boosters/fx/BubbleFx11Static.h"

namespace nestora {

/// Placeholder of a half-moon particle effect: an empty container. The owner's class replaces this file.
class BubbleFx11 : public BubbleFx11Static {
public:
    BubbleFx11() : BubbleFx11Static("BubbleFx11") {}
};

}  // namespace nestora

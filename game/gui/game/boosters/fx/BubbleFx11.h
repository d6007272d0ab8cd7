#pragma once
// Stands where a half-moon particle effect will be until it is built.

#include "game/gui/fabrics/PendingElement.h"

namespace nestora {

/// Placeholder of a half-moon particle effect: an empty container. The owner's class replaces this file.
class BubbleFx11 : public PendingElement {
public:
    BubbleFx11() : PendingElement("BubbleFx11") {}
};

}  // namespace nestora

#pragma once
// Stands where the bubble effect will be until it is built.

#include "game/gui/fabrics/PendingElement.h"

namespace nestora {

/// Placeholder of the bubble effect: an empty container. The owner's class replaces this file.
class Bubble_Fx2 : public PendingElement {
public:
    Bubble_Fx2() : PendingElement("Bubble_Fx2") {}
};

}  // namespace nestora

#pragma once
// Stands where a ring-burst particle effect will be until it is built.

#include "game/gui/fabrics/PendingElement.h"

namespace nestora {

/// Placeholder of a ring-burst particle effect: an empty container. The owner's class replaces this file.
class BubbleFX6 : public PendingElement {
public:
    BubbleFX6() : PendingElement("BubbleFX6") {}
};

}  // namespace nestora

#pragma once
// Stands where a ring-burst particle effect will be until it is built.

#include "game/gui/fabrics/PendingElement.h"

namespace nestora {

/// Placeholder of a ring-burst particle effect: an empty container. The owner's class replaces this file.
class BubbleFx7 : public PendingElement {
public:
    BubbleFx7() : PendingElement("BubbleFx7") {}
};

}  // namespace nestora

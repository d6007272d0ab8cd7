#pragma once
// Stands where a star particle effect will be until it is built.

#include "game/gui/fabrics/PendingElement.h"

namespace nestora {

/// Placeholder of a star particle effect: an empty container. The owner's class replaces this file.
class BubbleFx14 : public PendingElement {
public:
    BubbleFx14() : PendingElement("BubbleFx14") {}
};

}  // namespace nestora

#pragma once
// Stands where a star particle effect will be until it is built.

#include "game/gui/fabrics/PendingElement.h"

namespace nestora {

/// Placeholder of a star particle effect: an empty container. The owner's class replaces this file.
class BubbleFx12 : public PendingElement {
public:
    BubbleFx12() : PendingElement("BubbleFx12") {}
};

}  // namespace nestora

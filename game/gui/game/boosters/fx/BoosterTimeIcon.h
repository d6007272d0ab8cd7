#pragma once
// Stands where the clock effect will be until it is built.

#include "game/gui/fabrics/PendingElement.h"

namespace nestora {

/// Placeholder of the clock effect: an empty container. The owner's class replaces this file.
class BoosterTimeIcon : public PendingElement {
public:
    BoosterTimeIcon() : PendingElement("BoosterTimeIcon") {}
};

}  // namespace nestora

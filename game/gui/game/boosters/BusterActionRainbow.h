#pragma once
// Stands where the rainbow booster's action clip will be until it is built.

#include "game/gui/fabrics/PendingElement.h"

namespace nestora {

/// Placeholder of the rainbow booster's action clip: an empty container. The owner's class replaces this
/// file.
class BusterActionRainbow : public PendingElement {
public:
    BusterActionRainbow() : PendingElement("BusterActionRainbow") {}
};

}  // namespace nestora

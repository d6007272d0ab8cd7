#pragma once
// Stands where the spring booster's picture will be until it is built.

#include "game/gui/fabrics/PendingElement.h"

namespace nestora {

/// Placeholder of the spring booster's picture: an empty container. The owner's class replaces this file.
class PrujinkaStatic : public PendingElement {
public:
    PrujinkaStatic() : PendingElement("PrujinkaStatic") {}
};

}  // namespace nestora

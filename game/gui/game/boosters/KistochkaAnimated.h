#pragma once
// Stands where the nippers booster's animation will be until it is built.

#include "game/gui/fabrics/PendingElement.h"

namespace nestora {

/// Placeholder of the nippers booster's animation: an empty container. The owner's class replaces this file.
class KistochkaAnimated : public PendingElement {
public:
    KistochkaAnimated() : PendingElement("KistochkaAnimated") {}
};

}  // namespace nestora

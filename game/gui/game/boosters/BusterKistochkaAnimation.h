#pragma once
// Stands where the brush booster's clip will be until it is built.

#include "game/gui/fabrics/PendingElement.h"

namespace nestora {

/// Placeholder of the brush booster's clip: an empty container. The owner's class replaces this file.
class BusterKistochkaAnimation : public PendingElement {
public:
    BusterKistochkaAnimation() : PendingElement("BusterKistochkaAnimation") {}
};

}  // namespace nestora

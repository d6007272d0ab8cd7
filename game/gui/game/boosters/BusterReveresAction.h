#pragma once
// Stands where the step-cancel booster's action clip will be until it is built.

#include "game/gui/fabrics/PendingElement.h"

namespace nestora {

/// Placeholder of the step-cancel booster's action clip: an empty container. The owner's class replaces this
/// file.
class BusterReveresAction : public PendingElement {
public:
    BusterReveresAction() : PendingElement("BusterReveresAction") {}
};

}  // namespace nestora

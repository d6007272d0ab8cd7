#pragma once
// Stands where the in-level HUD's element will be until it is built.

#include "game/gui/fabrics/PendingElement.h"

namespace nestora {

/// Placeholder of the in-level HUD's element for "FALSE_ACTION_INDICATOR": an empty container that keeps what
/// the element factory gives it. The owner's class replaces this file.
class FalseActionIndicator : public PendingElement {
public:
    FalseActionIndicator() : PendingElement("FalseActionIndicator") {}
};

}  // namespace nestora

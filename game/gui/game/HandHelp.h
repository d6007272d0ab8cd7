#pragma once
// Stands where the tutorial's pointing hand will be until it is built.

#include "game/gui/fabrics/PendingElement.h"

namespace nestora {

/// Placeholder of the tutorial's pointing hand: an empty container. The owner's class replaces this file.
class HandHelp : public PendingElement {
public:
    HandHelp() : PendingElement("HandHelp") {}
};

}  // namespace nestora

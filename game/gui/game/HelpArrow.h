#pragma once
// Stands where the hint pointing arrow will be until it is built.

#include "game/gui/fabrics/PendingElement.h"

namespace nestora {

/// Placeholder of the hint pointing arrow: an empty container. The owner's class replaces this file.
class HelpArrow : public PendingElement {
public:
    HelpArrow() : PendingElement("HelpArrow") {}
};

}  // namespace nestora

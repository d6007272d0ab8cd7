#pragma once
// Stands where the shop's element will be until it is built.

#include "game/gui/fabrics/PendingElement.h"

namespace nestora {

/// Placeholder of the shop's element for "VARAN_33": an empty container that keeps what the
/// element factory gives it. The owner's class replaces this file.
class Varan33 : public PendingElement {
public:
    Varan33() : PendingElement("Varan33") {}
};

}  // namespace nestora

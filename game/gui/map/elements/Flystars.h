#pragma once
// Stands where the saga map's element will be until it is built.

#include "game/gui/fabrics/PendingElement.h"

namespace nestora {

/// Placeholder of the saga map's element for "FLYSTARS": an empty container that keeps what the
/// element factory gives it. The owner's class replaces this file.
class Flystars : public PendingElement {
public:
    Flystars() : PendingElement("Flystars") {}
};

}  // namespace nestora

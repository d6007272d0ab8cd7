#pragma once
// Stands where the pet mode's element will be until it is built.

#include "game/gui/fabrics/PendingElement.h"

namespace nestora {

/// Placeholder of the pet mode's element for "PTENEC_HOME": an empty container that keeps what the
/// element factory gives it. The owner's class replaces this file.
class TamagotchiPet : public PendingElement {
public:
    TamagotchiPet() : PendingElement("TamagotchiPet") {}
};

}  // namespace nestora

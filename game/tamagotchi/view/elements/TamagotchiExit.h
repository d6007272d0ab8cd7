#pragma once
// Stands where the pet mode's element will be until it is built.

#include "game/gui/fabrics/PendingElement.h"

namespace nestora {

/// Placeholder of the pet mode's element for "BTN_PITOMNIK_EXIT": an empty container that keeps what the
/// element factory gives it. The owner's class replaces this file.
class TamagotchiExit : public PendingElement {
public:
    TamagotchiExit() : PendingElement("TamagotchiExit") {}
};

}  // namespace nestora

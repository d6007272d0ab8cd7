#pragma once
// Stands where the pet mode's element will be until it is built.

#include "game/gui/fabrics/PendingElement.h"

namespace nestora {

/// Placeholder of the pet mode's element for "PITOMNIK_RIGHT_PANEL": an empty container that keeps what the
/// element factory gives it. The owner's class replaces this file.
class TamagotchiRightPanel : public PendingElement {
public:
    TamagotchiRightPanel() : PendingElement("TamagotchiRightPanel") {}
};

}  // namespace nestora

#pragma once
// Stands where the in-level HUD's element will be until it is built.

#include "game/gui/fabrics/PendingElement.h"

namespace nestora {

/// Placeholder of the in-level HUD's element for "INGAME_SETUP": an empty container that keeps what the
/// element factory gives it. The owner's class replaces this file.
class IngameSetupSN : public PendingElement {
public:
    IngameSetupSN() : PendingElement("IngameSetupSN") {}
};

}  // namespace nestora

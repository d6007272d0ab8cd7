#pragma once
// Stands where the in-level HUD's element will be until it is built.

#include "game/gui/fabrics/PendingElement.h"

namespace nestora {

/// Placeholder of the in-level HUD's element for "MENU_SETUP", "INGAME_SETUP_V", "INGAME_SETUP_H": an empty
/// container that keeps what the element factory gives it. The owner's class replaces this file.
class IngameSetup : public PendingElement {
public:
    IngameSetup() : PendingElement("IngameSetup") {}
};

}  // namespace nestora

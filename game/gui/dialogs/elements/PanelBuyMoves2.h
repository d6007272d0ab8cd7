#pragma once
// Stands where the in-level HUD's element will be until it is built.

#include "game/gui/fabrics/PendingElement.h"

namespace nestora {

/// Placeholder of the in-level HUD's element for "PANEL_BUY_MOVES", "PANEL_BUY_MOVES2": an empty container
/// that keeps what the element factory gives it. The owner's class replaces this file.
class PanelBuyMoves2 : public PendingElement {
public:
    PanelBuyMoves2() : PendingElement("PanelBuyMoves2") {}
};

}  // namespace nestora

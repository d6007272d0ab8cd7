#pragma once
// Stands where the in-level HUD's element will be until it is built.

#include "game/gui/fabrics/PendingElement.h"

namespace nestora {

/// Placeholder of the in-level HUD's element for "PANEL_MOVES_LEFT", "PANEL_MOVES_LEFT_V",
/// "INGAME_PANEL_MOVES_LEFT": an empty container that keeps what the element factory gives it. The owner's
/// class replaces this file.
class PandeMoveLeft : public PendingElement {
public:
    PandeMoveLeft() : PendingElement("PandeMoveLeft") {}
};

}  // namespace nestora

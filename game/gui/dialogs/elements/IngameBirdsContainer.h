#pragma once
// Stands where the in-level HUD's element will be until it is built.

#include "game/gui/fabrics/PendingElement.h"

namespace nestora {

/// Placeholder of the in-level HUD's element for "BIRDS_PANEL", "BIRDS_PANEL_V", "BIRDS_PANEL_H": an empty
/// container that keeps what the element factory gives it. The owner's class replaces this file.
class IngameBirdsContainer : public PendingElement {
public:
    IngameBirdsContainer() : PendingElement("IngameBirdsContainer") {}
};

}  // namespace nestora

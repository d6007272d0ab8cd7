#pragma once
// Stands where the in-level HUD's element will be until it is built.

#include "game/gui/fabrics/PendingElement.h"

namespace nestora {

/// Placeholder of the in-level HUD's element for "TARGET_PANEL", "TARGET_PANEL_V", "TARGET_PANEL_H": an empty
/// container that keeps what the element factory gives it. The owner's class replaces this file.
class TargetPanel : public PendingElement {
public:
    TargetPanel() : PendingElement("TargetPanel") {}
};

}  // namespace nestora

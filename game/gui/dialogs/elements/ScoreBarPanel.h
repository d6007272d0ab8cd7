#pragma once
// Stands where the in-level HUD's element will be until it is built.

#include "game/gui/fabrics/PendingElement.h"

namespace nestora {

/// Placeholder of the in-level HUD's element for "SCORE_BAR_PANEL", "SCORE_BAR_PANEL_V", "SCORE_BAR_PANEL_H":
/// an empty container that keeps what the element factory gives it. The owner's class replaces this file.
class ScoreBarPanel : public PendingElement {
public:
    ScoreBarPanel() : PendingElement("ScoreBarPanel") {}
};

}  // namespace nestora

#pragma once
// Stands where the in-level HUD's element will be until it is built.

#include "game/gui/fabrics/PendingElement.h"

namespace nestora {

/// Placeholder of the in-level HUD's element for "INGAME_SCORE_PANEL_SN", "INGAME_SCORE_PANEL_V",
/// "INGAME_SCORE_PANEL_H": an empty container that keeps what the element factory gives it. The owner's class
/// replaces this file.
class IngameScoreBar : public PendingElement {
public:
    IngameScoreBar() : PendingElement("IngameScoreBar") {}
};

}  // namespace nestora

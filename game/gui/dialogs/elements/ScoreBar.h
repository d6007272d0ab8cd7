#pragma once
// Stands where the in-level HUD's element will be until it is built.

#include "game/gui/fabrics/PendingElement.h"

namespace nestora {

/// Placeholder of the in-level HUD's element for "INGAME_SCORE_BAR", "INGAME_SCORE_BAR_V",
/// "INGAME_SCORE_BAR_H": an empty container that keeps what the element factory gives it. The owner's class
/// replaces this file.
class ScoreBar : public PendingElement {
public:
    ScoreBar() : PendingElement("ScoreBar") {}
};

}  // namespace nestora

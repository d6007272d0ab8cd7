#pragma once
// Stands where the in-level HUD's element will be until it is built.

#include "game/gui/fabrics/PendingElement.h"

namespace nestora {

/// Placeholder of the in-level HUD's element for "LEVEL_INDIKATOR": an empty container that keeps what the
/// element factory gives it. The owner's class replaces this file.
class LevelIndicator : public PendingElement {
public:
    LevelIndicator() : PendingElement("LevelIndicator") {}
};

}  // namespace nestora

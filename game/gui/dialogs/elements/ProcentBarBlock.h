#pragma once
// Stands where the in-level HUD's element will be until it is built.

#include "game/gui/fabrics/PendingElement.h"

namespace nestora {

/// Placeholder of the in-level HUD's element for "INGAME_PROGRESS_LEFT": an empty container that keeps what
/// the element factory gives it. The owner's class replaces this file.
class ProcentBarBlock : public PendingElement {
public:
    ProcentBarBlock() : PendingElement("ProcentBarBlock") {}
};

}  // namespace nestora

#pragma once
// Stands where the in-level HUD's element will be until it is built.

#include "game/gui/fabrics/PendingElement.h"

namespace nestora {

/// Placeholder of the in-level HUD's element for "SNINGAME_SHADOW", "INGAME_SHADOW_V", "INGAME_SHADOW_H": an
/// empty container that keeps what the element factory gives it, with the in-level screen's call. The owner's
/// class replaces this file.
class IngameBorder : public PendingElement {
public:
    IngameBorder() : PendingElement("IngameBorder") {}
    /// Sizes and places the border against the field; the placeholder has nothing to place.
    void updateScalePosition() {}
};

}  // namespace nestora

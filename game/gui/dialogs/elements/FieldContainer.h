#pragma once
// Stands where the in-level HUD's element will be until it is built.

#include "game/gui/fabrics/PendingElement.h"

namespace nestora {

/// Placeholder of the in-level HUD's element for "GAME_FIELD": an empty container that keeps what the
/// element factory gives it. The owner's class replaces this file.
class FieldContainer : public PendingElement {
public:
    FieldContainer() : PendingElement("FieldContainer") {}

    /// The scale the field is drawn at (1 until the HUD sets it).
    static inline double activeScale = 1;
};

}  // namespace nestora

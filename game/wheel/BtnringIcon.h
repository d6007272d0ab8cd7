#pragma once
// Stands where the shop's element will be until it is built.

#include "game/gui/fabrics/PendingElement.h"

namespace nestora {

/// Placeholder of the shop's element for "BTN_RING_ICON": an empty container that keeps what the
/// element factory gives it. The owner's class replaces this file.
class BtnringIcon : public PendingElement {
public:
    BtnringIcon() : PendingElement("BtnringIcon") {}
};

}  // namespace nestora

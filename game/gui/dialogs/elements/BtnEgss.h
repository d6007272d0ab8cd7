#pragma once
// Stands where the shop's element will be until it is built.

#include "game/gui/fabrics/PendingElement.h"

namespace nestora {

/// Placeholder of the shop's element for "BTN_EGGS": an empty container that keeps what the
/// element factory gives it. The owner's class replaces this file.
class BtnEgss : public PendingElement {
public:
    BtnEgss() : PendingElement("BtnEgss") {}
};

}  // namespace nestora

#pragma once
// Stands where the boosters' element will be until it is built.

#include "game/gui/fabrics/PendingElement.h"

namespace nestora {

/// Placeholder of the boosters' element for "BTN_GUI_BUSTER2": an empty container that keeps what the
/// element factory gives it. The owner's class replaces this file.
class BtnIngameBooster : public PendingElement {
public:
    BtnIngameBooster() : PendingElement("BtnIngameBooster") {}
};

}  // namespace nestora

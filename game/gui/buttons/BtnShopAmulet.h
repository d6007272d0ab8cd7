#pragma once
// Stands where the boosters' element will be until it is built.

#include "game/gui/fabrics/PendingElement.h"

namespace nestora {

/// Placeholder of the boosters' element for "BTN_SHOP_AMULETS": an empty container that keeps what the
/// element factory gives it. The owner's class replaces this file.
class BtnShopAmulet : public PendingElement {
public:
    BtnShopAmulet() : PendingElement("BtnShopAmulet") {}
};

}  // namespace nestora

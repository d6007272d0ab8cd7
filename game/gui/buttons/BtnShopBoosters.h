#pragma once
// Stands where the boosters' element will be until it is built.

#include "game/gui/fabrics/PendingElement.h"

namespace nestora {

/// Placeholder of the boosters' element for "BTN_SHOP_BUSTER", "BTN_SHOP_BUSTER_V", "BTN_SHOP_BUSTER_H": an
/// empty container that keeps what the element factory gives it. The owner's class replaces this file.
class BtnShopBoosters : public PendingElement {
public:
    BtnShopBoosters() : PendingElement("BtnShopBoosters") {}
};

}  // namespace nestora

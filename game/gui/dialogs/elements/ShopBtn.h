#pragma once
// Stands where the shop's element will be until it is built.

#include <cstdint>

#include "game/gui/fabrics/PendingElement.h"

namespace nestora {

/// Placeholder of the shop's element for "SHOP_BTN": an empty container that keeps what the
/// element factory gives it. The owner's class replaces this file.
class ShopBtn : public PendingElement {
public:
    explicit ShopBtn(int32_t n) : PendingElement("ShopBtn"), n(n) {}

    /// The tail of its part name; it offers pack 7 - n.
    int32_t n;
};

}  // namespace nestora

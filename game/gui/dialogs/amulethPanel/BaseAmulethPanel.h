#pragma once
// Stands where the shop's element will be until it is built.

#include <string>

#include "game/gui/fabrics/PendingElement.h"

namespace nestora {

/// Placeholder of the shop's element for "AMULETH_PANEL", "AMULETH_PANEL_SN": an empty container that keeps
/// what the element factory gives it. The owner's class replaces this file.
class BaseAmulethPanel : public PendingElement {
public:
    BaseAmulethPanel() : PendingElement("BaseAmulethPanel") {}

    /// A tap on an amulet announces "buyAmulet" {name} on the carousel instead of buying.
    bool buyAmuletDialogOnClick = false;
    /// The origin its buy buttons report.
    std::string strBuyFrom;
};

}  // namespace nestora

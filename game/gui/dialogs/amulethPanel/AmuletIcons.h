#pragma once
// Stands where the shop's element will be until it is built.

#include <string>

#include "game/gui/fabrics/PendingElement.h"

namespace nestora {

/// Placeholder of the shop's element for "AMULETH_ICONS": an empty container that keeps what the
/// element factory gives it and the amulet it was told to show (`setName`). The owner's class
/// replaces this file.
class AmuletIcons : public PendingElement {
public:
    AmuletIcons() : PendingElement("AmuletIcons") {}
    /// Shows only that amulet's icon part (the placeholder only remembers the name).
    void setName(const std::string& amuletName) { shownName_ = amuletName; }
    const std::string& shownName() const { return shownName_; }

private:
    std::string shownName_;
};

}  // namespace nestora

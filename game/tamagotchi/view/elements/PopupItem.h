#pragma once
// The icon of a won pet item.

#include <string>

#include "game/gui/dialogs/BaseVexelDialog.h"

namespace nestora {

/// "POPUP_PETITEM": shows only the icon part of the item it is given.
class PopupItem final : public BaseVexelDialog {
public:
    PopupItem();
    /// Takes a booster name and keeps its icon part ("" outside the eight foods and toys).
    void setName(const std::string& boosterName);
    const std::string& iconName() const { return iconName_; }

    bool elementIsEnabledToAdd(const std::string& partName) override;

private:
    std::string iconName_;
};

}  // namespace nestora

#pragma once
// The amulet's button of the amulet carousel and the amulet purchase dialog.

#include <optional>
#include <string>

#include "game/gui/dialogs/BaseVexelElement.h"

namespace nestora {

/// The button of "BTN_SHOP_AMULETS": the amulet's icon in "AMULETH_ICONS" and the marks that
/// tell whether the player owns it ("TRUE_INDICATOR_BODY" when owned; "BUSTER_PLUS_BODY",
/// the green bubble or field and "BTN_PINK_BODY" when not), plus a hover tooltip with the
/// amulet's name and description while it is not owned. It shows its "finish" state at once;
/// the holder names the amulet, then calls `updateIcon` and `updateIndicatorIcon`.
class BtnShopAmulet : public BaseVexelElement {
public:
    static inline const std::string KEY = "BTN_SHOP_AMULETS";
    static inline const std::string AMULETH_ICONS = "AMULETH_ICONS";

    BtnShopAmulet();

    /// The amulet shown (an amulet type name); none until the holder sets it.
    std::optional<std::string> amulethName;

    /// Draws the amulet's icon (nothing while no amulet is named).
    void updateIcon();
    /// Shows the marks and the tooltip for the player's ownership (nothing while unnamed).
    void updateIndicatorIcon();

private:
    void setPartVisible(const std::string& partName, bool visible);
};

}  // namespace nestora

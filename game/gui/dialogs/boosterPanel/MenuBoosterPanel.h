#pragma once
// The booster carousel of the level start dialog.

#include <string>

#include "game/gui/dialogs/boosterPanel/BaseBoosterPanel.h"

namespace nestora {

/// The carousel of the part "MENU_BOOSTER_PANEL" outside a level: five buttons on screen, so
/// the strip moves up to three steps; a tap needs no settled field.
class MenuBoosterPanel : public BaseBoosterPanel {
public:
    static inline const std::string KEY = "MENU_BOOSTER_PANEL";

    MenuBoosterPanel()
        : BaseBoosterPanel(KEY, nullptr, false, false, GuiPosition::DEFAULT, GuiPosition::DEFAULT) {
        BUTTONS_ON_SCREEN = 5;
        show(KEY_FINISH, [this] { showed(); });
    }
};

}  // namespace nestora

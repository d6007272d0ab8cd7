#pragma once
// The booster button of the menu carousels.

#include <string>

#include "game/gui/buttons/BaseBtnBooster.h"

namespace nestora {

/// The booster button of "BTN_GUI_BUSTER" (the level-start and menu carousels): a one-finger
/// tap released within 0.3 s counts, and the touched part gets the press animation.
class BtnMenuBooster : public BaseBtnBooster {
public:
    static inline const std::string KEY = "BTN_GUI_BUSTER";
    BtnMenuBooster() : BaseBtnBooster(KEY, nullptr) {}
};

}  // namespace nestora

#pragma once
// Stands where the boosters' menu button will be until it is built.

#include <string>

#include "game/gui/buttons/BaseBtnBooster.h"

namespace nestora {

/// Placeholder of the boosters' button for "BTN_GUI_BUSTER" (the level-start carousel and the
/// shops): the booster's picture, one carousel step wide, which takes the carousel's taps. The
/// owner's class replaces this file.
class BtnMenuBooster : public BaseBtnBooster {
public:
    static inline const std::string KEY = "BTN_GUI_BUSTER";
    BtnMenuBooster() : BaseBtnBooster(KEY, nullptr) {
        show(KEY_FINISH);
        setTouchElement(PICTURE_PART);
    }
};

}  // namespace nestora

#pragma once
// Stands where the boosters' in-level button will be until it is built.

#include <string>

#include "game/gui/buttons/BaseBtnBooster.h"

namespace nestora {

/// Placeholder of the boosters' button for "BTN_GUI_BUSTER2" (the in-level carousel): the
/// booster's picture, one carousel step wide, which takes the carousel's taps. The owner's class
/// replaces this file.
class BtnIngameBooster : public BaseBtnBooster {
public:
    static inline const std::string KEY = "BTN_GUI_BUSTER2";
    BtnIngameBooster() : BaseBtnBooster(KEY, nullptr) {
        show(KEY_FINISH);
        setTouchElement(PICTURE_PART);
    }
};

}  // namespace nestora

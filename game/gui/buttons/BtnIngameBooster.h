#pragma once
// The booster button of the in-level carousel.

#include <string>

#include "game/gui/buttons/BaseBtnBooster.h"

namespace nestora {

/// The booster button of "BTN_GUI_BUSTER2" (the in-level carousel): any one-finger single tap
/// counts when it ends, however long the press, and the whole button gets the press animation.
class BtnIngameBooster : public BaseBtnBooster {
public:
    static inline const std::string KEY = "BTN_GUI_BUSTER2";
    BtnIngameBooster() : BaseBtnBooster(KEY, nullptr) {}

    vexel::DisplayNode* activeTouch(const vexel::TouchEvent& event) override {
        const auto& touches = event.touches();
        if (touches.size() != 1) return nullptr;
        const vexel::Touch& touch = touches.front();
        if (touch.tapCount != 1 || touch.phase != vexel::TouchPhase::Ended) return nullptr;
        return this;
    }
};

}  // namespace nestora

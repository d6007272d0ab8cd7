#pragma once
// A layout-made button whose every tap reaches its owner under the button's layout key.

#include "game/gui/dialogs/elements/OneLayoutElement.h"

namespace nestora {

/// Plays its layout once to "finish", then lays the touch catcher over itself: a tap anywhere
/// on it, frame or text, reaches the owner's tap handlers under the layout key, and it pulses.
class TapReportingButton : public OneLayoutElement {
protected:
    explicit TapReportingButton(std::string key) : OneLayoutElement(std::move(key)) {}
    void onShown() override {
        if (caught_) return;  // a later stop (a re-layout) keeps the one catcher
        caught_ = true;
        addQuadTouch();
    }

private:
    bool caught_ = false;
};

/// The pink button of the shop and mail dialogs, reported as "BTN_PINK_X".
class BtnPinkX : public TapReportingButton {
public:
    BtnPinkX() : TapReportingButton("BTN_PINK_X") {}
};

/// The blue button of the shop and mail dialogs, reported as "BTN_BLUE_Z".
class BtnBlueZ : public TapReportingButton {
public:
    BtnBlueZ() : TapReportingButton("BTN_BLUE_Z") {}
};

}  // namespace nestora

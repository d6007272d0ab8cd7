#pragma once
// The blinking star of the in-browser layouts.

#include "game/gui/dialogs/BaseVexelDialog.h"

namespace nestora {

/// Built looping, scaled and with "real" placement from "BLINK_STAR" + orientation, but never
/// started on phones and tablets: its inner container stays empty.
class BlinkStar : public BaseVexelDialog {
public:
    BlinkStar()
        : BaseVexelDialog("BLINK_STAR", nullptr, false, true, GuiPosition::REAL, GuiPosition::REAL, true) {}
};

}  // namespace nestora

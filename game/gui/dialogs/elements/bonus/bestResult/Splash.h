#pragma once
// A looping star splash.

#include "game/gui/dialogs/BaseVexelDialog.h"

namespace nestora {

/// "SPLASH17": a splash of stars looping up to "finish"; the won dialog's and the score bar's
/// stars leave it out on a low-end device.
class Splash : public BaseVexelDialog {
public:
    Splash()
        : BaseVexelDialog("SPLASH17", nullptr, false, false, GuiPosition::REAL, GuiPosition::REAL, true) {
        show(KEY_FINISH);
    }
};

}  // namespace nestora

#pragma once
// The monitor lizard of the sale layouts.

#include "game/gui/dialogs/BaseVexelDialog.h"

namespace nestora {

/// "VARAN_32": a lizard that loops up to "pause" in the sale layouts; nothing else.
class VaranDiscount : public BaseVexelDialog {
public:
    VaranDiscount()
        : BaseVexelDialog("VARAN_32", nullptr, false, false, GuiPosition::REAL, GuiPosition::REAL, true) {
        show(KEY_PAUSE);
    }
};

}  // namespace nestora

#pragma once
// The second monitor lizard of the sale layouts.

#include "game/gui/dialogs/BaseVexelDialog.h"

namespace nestora {

/// "VARAN_33": a lizard that loops up to "finish"; nothing else.
class Varan33 : public BaseVexelDialog {
public:
    Varan33()
        : BaseVexelDialog("VARAN_33", nullptr, false, false, GuiPosition::DEFAULT, GuiPosition::DEFAULT,
                          true) {
        show(KEY_FINISH);
    }
};

}  // namespace nestora

#pragma once
// A still decoration drawn from one frame of its layout.

#include "game/gui/dialogs/BaseVexelElement.h"
#include "game/gui/dialogs/ExactLayout.h"

namespace nestora {

/// Draws one frame of "GUI_ADD_4" at construction and nothing after: the frame of "FINISH",
/// else of "finish", else frame 1; the last frame when the layout has no labels.
class GuiAdd : public BaseVexelElement {
public:
    GuiAdd() : BaseVexelElement("GUI_ADD_4", exactLayout("GUI_ADD_4")) { show(KEY_FINISH); }
};

}  // namespace nestora

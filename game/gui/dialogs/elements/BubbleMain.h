#pragma once
// A speech bubble that pops up once.

#include "game/gui/dialogs/BaseVexelDialog.h"
#include "game/gui/dialogs/ExactLayout.h"

namespace nestora {

/// Plays the layout "BUBBLE_MAIN" (no orientation form) once to "destroy". Built not modal and
/// placed from its own origin like the other small elements: a dim layer would darken and
/// block the whole dialog that holds the bubble.
class BubbleMain : public BaseVexelDialog {
public:
    BubbleMain()
        : BaseVexelDialog("BUBBLE_MAIN", exactLayout("BUBBLE_MAIN"), false, false, GuiPosition::DEFAULT,
                          GuiPosition::DEFAULT) {
        show("destroy");
    }
};

}  // namespace nestora

#pragma once
// The looping lizard head that a dialog layout holds as its part "VARAN_HEAD".

#include "game/gui/dialogs/BaseVexelDialog.h"

namespace nestora {

/// The layout "VARAN_HEAD" (orientation variant), looping from frame 1 to "finish" for as
/// long as it lives, placed for the design width whatever the stage measures.
class VaranHead : public BaseVexelDialog {
public:
    VaranHead();
};

}  // namespace nestora

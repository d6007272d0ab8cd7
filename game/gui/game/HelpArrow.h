#pragma once
// The hint's pointing arrow.

#include "game/gui/game/BaseVexelGameElement.h"

namespace nestora {

/// The layout "HELP_ARROW" (orientation variant; the exact key on the browser layouts),
/// looping from frame 1; frees itself when it leaves the display list.
class HelpArrow : public ElementIngame {
public:
    HelpArrow();
};

}  // namespace nestora

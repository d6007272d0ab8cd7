#pragma once
// The tutorial's pointing hand.

#include "game/gui/game/BaseVexelGameElement.h"

namespace nestora {

/// The layout "LEFT_HAND" (orientation variant; the exact key on the browser layouts),
/// looping from frame 1; frees itself when it leaves the display list.
class HandHelp : public ElementIngame {
public:
    HandHelp();
};

}  // namespace nestora

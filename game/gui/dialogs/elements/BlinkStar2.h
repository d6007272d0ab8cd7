#pragma once
// A twinkling star decoration.

#include "game/gui/dialogs/elements/OneLayoutElement.h"

namespace nestora {

/// Plays "BLINK_STAR2" from frame 1 to "finish", endlessly.
class BlinkStar2 : public OneLayoutElement {
public:
    BlinkStar2() : OneLayoutElement("BLINK_STAR2", true) {}
};

}  // namespace nestora

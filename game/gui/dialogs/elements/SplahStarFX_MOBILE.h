#pragma once
// The looping star splash of the phone and tablet layouts.

#include "game/gui/dialogs/elements/OneLayoutElement.h"

namespace nestora {

/// Plays "SPLASH_STARS_1" from frame 1 to "finish", endlessly.
class SplahStarFX_MOBILE : public OneLayoutElement {
public:
    SplahStarFX_MOBILE() : OneLayoutElement("SPLASH_STARS_1", true) {}
};

}  // namespace nestora

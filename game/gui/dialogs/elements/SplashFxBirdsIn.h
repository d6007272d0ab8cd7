#pragma once
// The looping sparkle behind the freed nestlings.

#include <string>

#include "game/gui/game/BaseVexelGameElement.h"

namespace nestora {

/// The sparkle clip ("SPLASH_FX_BIRDS_IN", looked up exactly): it plays once from its state
/// "finish" (frame 1 without one) to its last frame, then loops from frame 1.
class SplashFxBirdsIn : public BaseVexelGameElement {
public:
    static inline const std::string KEY = "SPLASH_FX_BIRDS_IN";
    SplashFxBirdsIn();
};

}  // namespace nestora

#pragma once
// Stands where the in-level HUD's element will be until it is built.

#include "game/gui/fabrics/PendingElement.h"

namespace nestora {

/// Placeholder of the in-level HUD's element for "SPLASH_FX_BIRDS_IN": an empty container that keeps what the
/// element factory gives it. The owner's class replaces this file.
class SplashFxBirdsIn : public PendingElement {
public:
    SplashFxBirdsIn() : PendingElement("SplashFxBirdsIn") {}
};

}  // namespace nestora

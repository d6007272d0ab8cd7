#pragma once
// A star splash that shows its first frame and stays there.

#include "game/gui/game/BaseVexelGameElement.h"

namespace nestora {

/// The star splash ("SPLASH_STARS2", oriented): not looping and never given a segment, so it
/// draws its first frame and stops.
class SplashStars2 : public ElementIngame {
public:
    SplashStars2() : ElementIngame("SPLASH_STARS2", nullptr, true, false) { setName("SplashStars2"); }
};

}  // namespace nestora

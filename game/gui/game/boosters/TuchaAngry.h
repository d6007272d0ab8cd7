#pragma once
// The angry cloud of the in-level cloud widget and of the browser's cloud pointer.

#include "game/gui/game/boosters/AngryCloud.h"

namespace nestora {

/// The angry cloud ("TUCHA_ANGRY", looked up as written): loops until its holder releases it.
class TuchaAngry : public AngryCloud {
public:
    TuchaAngry() : AngryCloud("TuchaAngry", "TUCHA_ANGRY", false) {}
};

}  // namespace nestora

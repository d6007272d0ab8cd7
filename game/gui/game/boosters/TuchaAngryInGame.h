#pragma once
// The angry cloud built by name as a nested part of layouts.

#include "game/gui/game/boosters/AngryCloud.h"

namespace nestora {

/// The angry cloud nested in layouts ("TUCHA_ANGRY_INGAME", oriented): loops until released.
class TuchaAngryInGame : public AngryCloud {
public:
    TuchaAngryInGame() : AngryCloud("TuchaAngryInGame", "TUCHA_ANGRY_INGAME", true) {}
};

}  // namespace nestora

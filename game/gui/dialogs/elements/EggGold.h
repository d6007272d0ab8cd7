#pragma once
// The player's gold egg of the bet dialogs.

#include "game/gui/dialogs/elements/PhotoEgg.h"

namespace nestora {

/// The gold egg ("EGG_GOLD1", built for "EGG_GOLD_1" and "EGG_GOLD1"): the photo, unmasked, on
/// the placeholder face centred on its part.
class EggGold : public PhotoEgg {
public:
    EggGold() : PhotoEgg("EGG_GOLD1", nullptr, Kind{true, false, false}) {}
};

}  // namespace nestora

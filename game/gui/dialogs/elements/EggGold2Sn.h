#pragma once
// The browser layouts' gold egg of the score dialog.

#include "game/gui/dialogs/elements/PhotoEgg.h"

namespace nestora {

/// The browser layouts' gold egg ("EGG_GOLD_2"): the photo, unmasked, sized to the part's
/// first child.
class EggGold2Sn : public PhotoEgg {
public:
    EggGold2Sn() : PhotoEgg("EGG_GOLD_2", nullptr, Kind{false, false, false}) {}
};

}  // namespace nestora

/*
 * Plays the spring's active clip with the key and part filter borrowed from BusterPrujinkaStatic,
 * so both looks follow the same naming rules.
 */
#include "game/gui/game/BusterPrujinkaActive.h"

#include "game/gui/game/BusterPrujinkaStatic.h"
#include "game/utils/GameUtils.h"

namespace nestora {

BusterPrujinkaActive::BusterPrujinkaActive(const std::string& color, int orientation)
    : BaseVexelGameElement(BusterPrujinkaStatic::layoutKey("ACTIVE", orientation), nullptr, true),
      color_(GameUtils::upperCase(color)) {
    gameElement_->setPosition(LAYER_X, LAYER_Y);
}

bool BusterPrujinkaActive::elementIsEnabledToAdd(const std::string& partName) {
    return BusterPrujinkaStatic::showsPart(partName, color_);
}

void BusterPrujinkaActive::tick() {
    // The base tick may free the clip, so it is pinned until destroyed_ has been read.
    auto pin = shared_from_this();
    BaseVexelGameElement::tick();
    if (!destroyed_) clear();
}

}  // namespace nestora

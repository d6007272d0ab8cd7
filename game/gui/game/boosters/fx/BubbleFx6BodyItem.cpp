/*
 * Owns one bubble's picture, with the pivot set to its middle, until `destroy` lets it go.
 */
#include "game/gui/game/boosters/fx/BubbleFx6BodyItem.h"

#include "game/gui/game/boosters/fx/ParticlePictures.h"

namespace nestora {

BubbleFx6BodyItem::BubbleFx6BodyItem(const std::string& picture) : mc(ParticlePictures::inAnyAtlas(picture)) {
    ParticlePictures::pivotAtHalves(*mc);
}

void BubbleFx6BodyItem::setScale(double value) {
    if (mc) mc->setScale(value);
}

void BubbleFx6BodyItem::destroy() {
    // A repeated call finds `mc` empty and stops here.
    if (!mc) return;
    mc->removeFromParent(true);
    mc.reset();
}

}  // namespace nestora

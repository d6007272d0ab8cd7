/*
 * Wraps one star picture whose scale and rotation can be set until destroy takes it off its parent
 * and lets go of it; after that setDegrees still stores its value but touches no picture.
 */
#include "game/gui/game/boosters/fx/TwinkleTwinkleLittleStar.h"

#include "game/gui/game/boosters/fx/ParticlePictures.h"
#include "game/utils/XPMath.h"

namespace nestora {

TwinkleTwinkleLittleStar::TwinkleTwinkleLittleStar(int frame)
    : mc(ParticlePictures::inAnyAtlas("BUBBLE_FX12_BODY")) {
    ParticlePictures::showFrame(*mc, frame);
    ParticlePictures::pivotAtHalves(*mc);
}

void TwinkleTwinkleLittleStar::setDegrees(double value) {
    degrees_ = value;
    if (mc) mc->setRotation(XPMath::toRad(value));
}

void TwinkleTwinkleLittleStar::setScale(double value) {
    if (mc) mc->setScale(value);
}

void TwinkleTwinkleLittleStar::destroy() {
    if (!mc) return;
    mc->removeFromParent(true);
    mc.reset();
}

}  // namespace nestora

/*
 * Builds a ball's centred, untouchable picture and keeps its frame, scale and rotation in step
 * with the stored values. Once destroy has dropped the picture, scale and rotation calls leave it
 * alone, while setFrame needs it to be there.
 */
#include "game/gui/game/boosters/fx/SmallColorBall.h"

#include "game/gui/game/boosters/fx/ParticlePictures.h"
#include "game/utils/XPMath.h"

namespace nestora {

SmallColorBall::SmallColorBall(int frame) : mc(ParticlePictures::inGame("BUBBLE_FX2")) {
    ParticlePictures::pivotAtHalves(*mc);
    mc->setTouchable(false);
    setFrame(frame);
}

void SmallColorBall::setFrame(int value) {
    int count = ParticlePictures::frameCount(*mc);
    // The double modulo folds negative values into range: with 5 frames, -1 gives -1, then 4, and
    // stays 4.
    frame_ = count > 0 ? ((value % count) + count) % count : 0;
    ParticlePictures::showFrame(*mc, frame_);
}

void SmallColorBall::setScale(double value) {
    if (mc) mc->setScale(value);
}

void SmallColorBall::setDegrees(double value) {
    degrees_ = value;
    if (mc) mc->setRotation(XPMath::toRad(value));
}

void SmallColorBall::destroy() {
    if (!mc) return;
    mc->removeFromParent(true);
    mc.reset();
}

}  // namespace nestora

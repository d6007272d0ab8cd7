/*
 * Wraps one crescent image and keeps it centred on the container's origin. Scale goes to the
 * image, which is then shifted back by half its scaled size. Rotation and alpha go to the
 * container, so the crescent turns about its own middle.
 */
#include "game/gui/game/boosters/fx/HalfMoon.h"

#include <string>

#include "game/gui/game/boosters/fx/ParticlePictures.h"
#include "game/utils/XPMath.h"

namespace nestora {

namespace P = ParticlePictures;

int HalfMoon::pictureNumber(int index) {
    // Wraps the index into 1 to 5, negative values included: 5 gives 1, 6 gives 2 and -1 gives 5.
    return ((index % 5) + 5) % 5 + 1;
}

HalfMoon::HalfMoon(int index, double scale, double rotationDegrees, double alpha)
    : index_(index),
      img_(P::inAnyAtlas("BUBBLE_FX11_BODY000" + std::to_string(pictureNumber(index)))),
      scale_(scale) {
    if (P::frameCount(*img_) > 1) P::showFrame(*img_, pictureNumber(index) - 1);
    addChild(img_);
    setScale(scale);
    setRotation(XPMath::toRad(rotationDegrees));
    setAlpha(alpha);
}

void HalfMoon::setScale(double value) {
    scale_ = value;
    if (!img_) return;
    img_->setScale(value);
    centre();
}

void HalfMoon::centre() {
    // An image 40 wide at scale 0.5 is placed at x = -10.
    img_->setPosition(-P::ownWidth(*img_) * scale_ / 2, -P::ownHeight(*img_) * scale_ / 2);
}

void HalfMoon::setDegrees(double value) {
    degrees_ = value;
    setRotation(XPMath::toRad(value));
}

void HalfMoon::destroy() {
    if (isDisposed()) return;
    auto pin = shared_from_this();
    if (img_) {
        img_->removeFromParent(true);
        img_.reset();
    }
    if (parent()) removeFromParent();
    dispose();
}

}  // namespace nestora

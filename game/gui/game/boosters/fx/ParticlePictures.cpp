/*
 * Gives the particle effects their pictures, frames, sizes and random draws. The lookups built on
 * `orNothing` return an empty container instead of null, so an effect can use the result
 * unchecked, while `inGameTexture` falls back to the library's error image. Random values come
 * from the cosmetic stream through `random`.
 */
#include "game/gui/game/boosters/fx/ParticlePictures.h"

#include <cmath>

#include "game/AssetLib.h"
#include "game/utils/GameRandom.h"
#include "vexel/display/DisplayGroup.h"

namespace nestora::ParticlePictures {

namespace {
Node orNothing(Node picture) {
    if (picture) return picture;
    return std::make_shared<vexel::DisplayGroup>();
}
}  // namespace

Node inGame(const std::string& name) {
    return orNothing(AssetLib::getGameElement(name));
}

Node inAnyAtlas(const std::string& name) {
    return orNothing(AssetLib::getBadNameElement(name));
}

Node inMapAtlas(const std::string& name) {
    return orNothing(AssetLib::getMapCrossMC(name));
}

Node inGameTexture(const std::string& name) {
    if (auto picture = AssetLib::getInGameTexture(name)) return picture;
    return AssetLib::getErrorImage();
}

void showFrame(vexel::DisplayNode& picture, int frame) {
    auto* clip = dynamic_cast<vexel::FrameClip*>(&picture);
    if (!clip || clip->numFrames() == 0) return;
    int count = clip->numFrames();
    // Wraps in both directions: with 5 frames, 7 shows frame 2 and -1 shows frame 4.
    clip->setCurrentFrame(((frame % count) + count) % count);
}

int frameCount(const vexel::DisplayNode& picture) {
    auto* clip = dynamic_cast<const vexel::FrameClip*>(&picture);
    return clip ? clip->numFrames() : 1;
}

double ownWidth(const vexel::DisplayNode& picture) {
    // Bounds are taken in the picture's own space, so its current scale does not enter the result.
    return picture.getBounds(&picture).width;
}

double ownHeight(const vexel::DisplayNode& picture) {
    return picture.getBounds(&picture).height;
}

void pivotAtHalves(vexel::DisplayNode& picture) {
    // Cut to a whole number: a width of 25 gives a pivot of 12.
    picture.setPivotX(std::trunc(ownWidth(picture) / 2));
    picture.setPivotY(std::trunc(ownHeight(picture) / 2));
}

double random() {
    return GameRandom::cosmetic().unit();
}

double between(double lo, double hi) {
    return lo + random() * (hi - lo);
}

int starFrame() {
    // Truncation goes toward zero, so 0 comes up more often than the rest: a draw of 0.1 gives
    // -0.3 and so 0, while 0.9 gives 5. A draw of exactly 0 gives -1, which `showFrame` would wrap
    // to the last frame.
    return static_cast<int>(std::trunc(random() * 7 - 1));
}

}  // namespace nestora::ParticlePictures

#pragma once
// Where the particle effects take their pictures from, and the small rules they share.

#include <memory>
#include <string>

#include "vexel/display/DisplayNode.h"
#include "vexel/display/FrameClip.h"

namespace nestora {

/// Picture lookups and helpers of the particle effects. A clip that the asset data lacks
/// comes back as an empty container, so an effect runs its course showing nothing there.
namespace ParticlePictures {

using Node = std::shared_ptr<vexel::DisplayNode>;

/// A clip of the in-level atlases.
Node inGame(const std::string& name);
/// A clip of the first atlas that holds the name (an atlas of any family). A name held by
/// two families (the star is in an in-level and a map atlas) gives the frames of one, so a
/// clip never shows a frame twice.
Node inAnyAtlas(const std::string& name);
/// A clip of the map atlases.
Node inMapAtlas(const std::string& name);
/// A still picture of the in-level atlases (the asset library's error picture when missing).
Node inGameTexture(const std::string& name);

/// Shows frame `frame` modulo the clip's frame count (nothing for a node that is no clip).
void showFrame(vexel::DisplayNode& picture, int frame);
/// The frame count of a clip (1 for any other picture).
int frameCount(const vexel::DisplayNode& picture);
/// Pivot at the integer halves of the unscaled width and height.
void pivotAtHalves(vexel::DisplayNode& picture);
/// Unscaled width and height of a picture.
double ownWidth(const vexel::DisplayNode& picture);
double ownHeight(const vexel::DisplayNode& picture);

/// A uniform real in [0, 1) from the cosmetic stream.
double random();
/// A uniform real in [lo, hi).
double between(double lo, double hi);
/// The star frame rule: int(random × 7 − 1) truncated toward zero (0 twice as likely, then 1 to 5).
int starFrame();

}  // namespace ParticlePictures

}  // namespace nestora

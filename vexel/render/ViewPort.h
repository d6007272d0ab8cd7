#pragma once
// Fitting the stage's design size into a window of another size.

#include "vexel/geom/Geometry.h"

namespace vexel {

/// Scale and offset that show a stage of a fixed design size inside an output of any size,
/// keeping its aspect (letterboxed: the spare room is split evenly on both sides).
class ViewPort {
public:
    ViewPort() = default;
    ViewPort(double designWidth, double designHeight, double outputWidth, double outputHeight);

    double scale() const { return scale_; }
    double offsetX() const { return offsetX_; }
    double offsetY() const { return offsetY_; }
    double designWidth() const { return designWidth_; }
    double designHeight() const { return designHeight_; }

    /// Stage pixels to output pixels.
    Matrix toOutput() const { return {scale_, 0, 0, scale_, offsetX_, offsetY_}; }
    /// Output pixels (a pointer position) to stage pixels.
    Point toStage(Point output) const;
    Point toOutput(Point stage) const { return toOutput().apply(stage); }
    /// The part of the output the stage covers.
    Rect stageArea() const { return {offsetX_, offsetY_, designWidth_ * scale_, designHeight_ * scale_}; }

private:
    double designWidth_ = 0, designHeight_ = 0;
    double scale_ = 1, offsetX_ = 0, offsetY_ = 0;
};

}  // namespace vexel

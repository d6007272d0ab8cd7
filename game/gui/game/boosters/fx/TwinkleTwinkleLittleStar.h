#pragma once
// One twinkling star of the star spirals and rings.

#include <memory>

#include "vexel/display/DisplayNode.h"

namespace nestora {

/// A star: the clip "BUBBLE_FX12_BODY" showing one frame, pivot at its integer halves, and
/// its motion. `vector` is false while it grows and true once it shrinks. A plain record.
class TwinkleTwinkleLittleStar {
public:
    explicit TwinkleTwinkleLittleStar(int frame);

    std::shared_ptr<vexel::DisplayNode> mc;
    double xspeed = 0, yspeed = 0;
    bool vector = false;

    double degrees() const { return degrees_; }
    /// The rotation in degrees, written through in radians.
    void setDegrees(double value);
    /// Both scale axes; 1 once the picture is gone.
    double scale() const { return mc ? mc->scaleX() : 1; }
    void setScale(double value);
    void destroy();

private:
    double degrees_ = 0;
};

}  // namespace nestora

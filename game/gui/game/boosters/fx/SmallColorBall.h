#pragma once
// One coloured ball of a ball fountain.

#include <memory>

#include "vexel/display/DisplayNode.h"

namespace nestora {

/// A ball: the clip "BUBBLE_FX2" of the in-level atlases showing one colour frame (pivot
/// centred, not touchable) and its motion. A plain record; the fountain moves it.
class SmallColorBall {
public:
    explicit SmallColorBall(int frame);

    std::shared_ptr<vexel::DisplayNode> mc;
    double rad = 0, speed = 0, xspeed = 0, yspeed = 0, alphaspeed = 0, scalespeed = 0;

    int frame() const { return frame_; }
    /// Stores the value modulo the clip's frame count and shows that frame.
    void setFrame(int value);
    /// Both scale axes; 1 once the picture is gone.
    double scale() const { return mc ? mc->scaleX() : 1; }
    void setScale(double value);
    /// The rotation in degrees, written through in radians.
    double degrees() const { return degrees_; }
    void setDegrees(double value);
    void destroy();

private:
    int frame_ = 0;
    double degrees_ = 0;
};

}  // namespace nestora

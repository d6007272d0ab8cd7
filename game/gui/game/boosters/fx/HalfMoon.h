#pragma once
// One crescent of the half-moon fans and rings.

#include <memory>

#include "vexel/display/DisplayGroup.h"

namespace nestora {

/// A crescent: picture "BUBBLE_FX11_BODY000" + ((index mod 5) + 1) of any atlas, showing frame
/// index mod 5 when that clip has several, scaled and centred on the moon's origin. The moon
/// carries the start rotation and the alpha; writing `degrees` replaces the start rotation.
class HalfMoon : public vexel::DisplayGroup {
public:
    explicit HalfMoon(int index, double scale = 1, double rotationDegrees = 0, double alpha = 1);

    /// The picture number 1 to 5 an index shows.
    static int pictureNumber(int index);

    /// The picture index it was made with.
    int index() const { return index_; }
    double scale() const { return scale_; }
    /// Rescales the picture and centres it again.
    void setScale(double value);
    double degrees() const { return degrees_; }
    void setDegrees(double value);
    /// Removes and releases the picture, then the moon leaves its parent and is released.
    void destroy();

    const std::shared_ptr<vexel::DisplayNode>& img() const { return img_; }

    double speed = 1;
    double scalefactor = 1;

private:
    void centre();

    int index_;
    std::shared_ptr<vexel::DisplayNode> img_;
    double scale_;
    double degrees_ = 0;
};

}  // namespace nestora

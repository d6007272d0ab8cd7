#pragma once
// One bubble of a bubble burst.

#include <memory>
#include <string>

#include "vexel/display/DisplayNode.h"

namespace nestora {

/// A bubble: its picture (pivot centred) and its motion. A plain record; the burst moves it.
class BubbleFx6BodyItem {
public:
    explicit BubbleFx6BodyItem(const std::string& picture = "BUBBLE_FX6_BODY");

    std::shared_ptr<vexel::DisplayNode> mc;
    double xspeed = 0, yspeed = 0, speed = 0, scalespeed = 0, rad = 0;

    /// Both scale axes; 1 once the picture is gone.
    double scale() const { return mc ? mc->scaleX() : 1; }
    void setScale(double value);
    /// Removes the picture from its parent, releases it and forgets it.
    void destroy();
};

}  // namespace nestora

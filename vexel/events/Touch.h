#pragma once
// One finger (or the mouse) on the stage at the moment of an event.

#include <memory>

#include "vexel/geom/Geometry.h"

namespace vexel {

class DisplayNode;

/// Where a touch is in its life. Hover is the mouse moving without a button pressed;
/// Stationary marks the other fingers in an event about one finger.
enum class TouchPhase { Hover, Began, Moved, Stationary, Ended };

/// A touch as an event reports it. Positions are stage points; the timestamp is the touch
/// processor's time in milliseconds.
struct Touch {
    int id = 0;
    TouchPhase phase = TouchPhase::Hover;
    double globalX = 0;
    double globalY = 0;
    double previousGlobalX = 0;
    double previousGlobalY = 0;
    int tapCount = 0;
    double timestamp = 0;
    /// What the touch began on (for hover: what is under the pointer); null over nothing.
    std::shared_ptr<DisplayNode> target;

    /// The position in the space of `space` (stage points when null).
    Point getLocation(const DisplayNode* space) const;
    Point getPreviousLocation(const DisplayNode* space) const;
    /// Movement since the previous position, in the space of `space`.
    Point getMovement(const DisplayNode* space) const;
};

}  // namespace vexel

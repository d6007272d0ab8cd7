/*
 * Converts the stage positions stored in a touch into the space of a chosen node, or leaves them
 * as they are when the node is null.
 */
#include "vexel/events/Touch.h"

#include "vexel/display/DisplayNode.h"

namespace vexel {

namespace {
Point toSpace(const DisplayNode* space, double x, double y) {
    return space ? space->globalToLocal({x, y}) : Point{x, y};
}
}  // namespace

Point Touch::getLocation(const DisplayNode* space) const {
    return toSpace(space, globalX, globalY);
}

Point Touch::getPreviousLocation(const DisplayNode* space) const {
    return toSpace(space, previousGlobalX, previousGlobalY);
}

// Both ends are converted before subtracting; converting the bare difference as a point would add
// the space's offset.
Point Touch::getMovement(const DisplayNode* space) const {
    Point now = getLocation(space), before = getPreviousLocation(space);
    return {now.x - before.x, now.y - before.y};
}

}  // namespace vexel

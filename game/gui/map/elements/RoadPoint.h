#pragma once
// Stands where the saga map's element will be until it is built.

#include "game/gui/fabrics/PendingElement.h"

namespace nestora {

/// Placeholder of the saga map's element for "ROAD_POINT": an empty container that keeps what the
/// element factory gives it. The owner's class replaces this file.
class RoadPoint : public PendingElement {
public:
    RoadPoint() : PendingElement("RoadPoint") {}
};

}  // namespace nestora

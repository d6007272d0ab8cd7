#pragma once
// Stands where the saga map's element will be until it is built.

#include <string>
#include <utility>

#include "game/gui/fabrics/PendingElement.h"

namespace nestora {

/// Placeholder of the saga map's element for the location roads ("LEV", a location number, "_ROAD"): an empty
/// container that keeps what the element factory gives it. The owner's class replaces this file.
class LevelRoad : public PendingElement {
public:
    explicit LevelRoad(std::string layoutKey)
        : PendingElement("LevelRoad"), layoutKey(std::move(layoutKey)) {}

    /// Its layout key, the road layout of one location.
    std::string layoutKey;
};

}  // namespace nestora

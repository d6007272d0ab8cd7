#pragma once
// Where the road points of one location stand.

#include <cstdint>
#include <optional>

#include "vexel/geom/Geometry.h"

namespace nestora {

/// The 15 road-point positions of the player's location, relative to the tile's centre, read
/// from frame 1 of the location's layout when the map is built.
class MapRoadPointsCoords final {
public:
    MapRoadPointsCoords() = delete;
    /// Refills the table from the layout "LEVEL" + the player's location.
    static void init();
    /// Entry level - 1, or (0, 0) for a level the table lacks.
    static vexel::Point getCoordsForLevel(int32_t level);
    /// The leftmost and rightmost x of the points the table holds; none while it is empty.
    struct Span {
        double left;
        double right;
    };
    static std::optional<Span> spanX();
    static void resetForTests();
};

}  // namespace nestora

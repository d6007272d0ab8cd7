#pragma once
// The saga map, as far as the root screen needs it until the map itself is built.

#include <cstdint>

#include "vexel/display/DisplayGroup.h"

namespace nestora {

/// Placeholder of the saga map: it keeps the map's state flags and logs its two
/// transitions; tiles, touch handling, music and location loading come with the map.
class Map : public vexel::DisplayGroup {
public:
    /// While set, dragging, zooming and road-point taps are ignored.
    static bool IS_BLOCKED;
    /// Set when the player has moved on to a new level or location: the next show of the map
    /// plays the avatar's move there (and clears the flag).
    static bool MOVE_TO_NEW_LEVEL_REQUEST;
    /// Clears both flags, for tests.
    static void resetForTests() {
        IS_BLOCKED = false;
        MOVE_TO_NEW_LEVEL_REQUEST = false;
    }
    /// Shows the map afresh for the current player position.
    void init();
    /// Removes what init built.
    void clear();
    bool isInited() const { return isInited_; }
    void updateLocationsVisibility() {}
    int32_t lastUserLocation = 1;

private:
    bool isInited_ = false;
};

}  // namespace nestora

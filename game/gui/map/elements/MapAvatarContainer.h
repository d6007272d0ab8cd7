#pragma once
// The friends' photos beside a road point, as far as the road points need them.

#include <cstdint>

#include "vexel/display/DisplayGroup.h"

namespace nestora {

/// Placeholder of the friends' stack beside a road point: it holds no friend, so `validShow`
/// is false and a road point never uses it. The map avatars replace this file.
class MapAvatarContainer : public vexel::DisplayGroup {
public:
    MapAvatarContainer(int32_t location, int32_t level) : location(location), level(level) {}
    /// At least one friend stands on the level.
    bool validShow() const { return false; }
    int32_t location;
    int32_t level;
};

}  // namespace nestora

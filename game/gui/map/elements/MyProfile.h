#pragma once
// The player's photo on the map, as far as the road points need it.

#include "vexel/display/DisplayGroup.h"

namespace nestora {

/// Placeholder of the player's photo: an empty group named "myProfile" standing where the
/// photo goes (`travelling` for the one that moves on after a win). The map avatars replace
/// this file.
class MyProfile : public vexel::DisplayGroup {
public:
    explicit MyProfile(bool travelling) : travelling(travelling) { setName("myProfile"); }
    bool travelling;
};

}  // namespace nestora

#pragma once
// The friends' photos beside a road point.

#include <cstdint>
#include <memory>
#include <vector>

#include "vexel/display/DisplayGroup.h"
#include "vexel/events/TouchEvent.h"

namespace nestora {

class MapAvatar;

/// Up to three friends standing on one level, stacked 10 units apart (later ones on top). Any
/// touch that ends on a photo fans the stack out (photo i to i × 85 in 0.4 × i s, to the left
/// once `setLeftAnimamiton` was called) or gathers it again. Taken off the stage while
/// `isMustRemove` is set, it removes its tweens and disposes of itself.
class MapAvatarContainer : public vexel::DisplayGroup {
public:
    static constexpr double DISTANCE_MOVE = 85;
    static constexpr double TIME_SPEED_MOVE = 0.4;
    static constexpr double OFFEST_X = 10;

    MapAvatarContainer(int32_t location, int32_t level);

    void setLeftAnimamiton() { vectorMove = -1; }
    /// At least one friend stands on the level.
    bool validShow() const { return validShow_; }
    bool isOpen() const { return toucAnimation; }
    const std::vector<std::shared_ptr<MapAvatar>>& avatars() const { return _avatars; }

    int32_t location;
    int32_t level;
    bool isMustRemove = true;

private:
    void onTouch(const vexel::TouchEvent& event);
    void toggle();
    void moveAvatar(size_t index, double x);
    void destroy();

    std::vector<std::shared_ptr<MapAvatar>> _avatars;
    bool toucAnimation = false;
    bool validShow_ = false;
    int vectorMove = 1;
};

}  // namespace nestora

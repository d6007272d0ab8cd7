#pragma once
// One friend of a road point's stack of photos.

#include <memory>

#include "game/net/socialapi/Data/LevelUser.h"
#include "vexel/display/DisplayGroup.h"

namespace nestora {

class FriendsProfile;

/// Holds one friend's map position and shows its `FriendsProfile` (nothing without a record).
class MapAvatar : public vexel::DisplayGroup {
public:
    explicit MapAvatar(const LevelUser* record);

    const std::shared_ptr<FriendsProfile>& profile() const { return profile_; }

private:
    std::shared_ptr<FriendsProfile> profile_;
};

}  // namespace nestora

#pragma once
// The player's friends as the social network lists them.

#include <vector>

#include "game/net/socialapi/Data/SocApiUser.h"

namespace nestora {

/// The friends of the player's social network. Only the list of friends who do not play the
/// game is here, empty until the social layer fills it at a login.
class FriendsAllList final {
public:
    FriendsAllList() = delete;

    static inline std::vector<SocApiUser> allFriendsNoSetup;

    static void resetForTests();
};

}  // namespace nestora

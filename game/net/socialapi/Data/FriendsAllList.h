#pragma once
// The player's friends as the social network lists them.

#include <optional>
#include <string>
#include <vector>

#include "game/net/socialapi/Data/SocApiUser.h"

namespace nestora {

/// The friends of the player's social network. Only the lists are here, both empty until the
/// social layer fills them at a login: every friend, and the friends who do not play the game.
class FriendsAllList final {
public:
    FriendsAllList() = delete;

    static inline std::vector<SocApiUser> allFriends;
    static inline std::vector<SocApiUser> allFriendsNoSetup;

    /// The friend with that network id; none when the id is not among the friends.
    static std::optional<SocApiUser> getFriendById(const std::string& id);

    static void resetForTests();
};

}  // namespace nestora

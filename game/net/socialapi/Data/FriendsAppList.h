#pragma once
// The ids of the friends who play the game.

#include <cstddef>
#include <string>
#include <vector>

#include "game/net/socialapi/Data/SocApiUser.h"

namespace nestora {

/// Static list of the network ids of the friends who play, replaced as a whole by the social
/// facade at each login, with a cursor that walks it.
class FriendsAppList final {
public:
    FriendsAppList() = delete;

    static std::vector<std::string> appFriends;

    /// The ids joined by "," with no blanks; "" for none.
    static std::string toStr();
    /// The friends' records (FriendsAllList::getFriendById) in the order of the ids, leaving
    /// out ids without a record.
    static std::vector<SocApiUser> getFullFriendsInfo();

    /// Puts the cursor before the first id.
    static void reset() { cursor_ = 0; }
    /// Moves the cursor one id on and gives that id; past the last id it resets and gives "".
    static std::string nextFriendId();
    /// True while an id follows the cursor.
    static bool hasNextFriend() { return cursor_ < appFriends.size(); }

    static void resetForTests() {
        appFriends.clear();
        cursor_ = 0;
    }

private:
    /// The number of ids already given.
    static inline std::size_t cursor_ = 0;
};

}  // namespace nestora

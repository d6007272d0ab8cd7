#pragma once
// The player's friends as the social network lists them.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "game/net/socialapi/Data/SocApiUser.h"

namespace nestora {

/// Every friend of the player's network (the playing friends among them) and the lists derived
/// from it: the friends who do not play, those who play, and the ids not yet invited. The facade
/// replaces the friends at each login (setAllFriends), which also drops the derived lists, so a
/// login into another network never shows the last network's friends.
class FriendsAllList final {
public:
    FriendsAllList() = delete;

    /// Every friend; written as a whole by the facade.
    static inline std::vector<SocApiUser> allFriends;
    /// Replaces the friends and forgets the lists derived from the old ones.
    static void setAllFriends(std::vector<SocApiUser> friends);

    /// The first friend with that network id; none when the id is not among the friends.
    static std::optional<SocApiUser> getFriendById(const std::string& id);

    /// The friends whose id is not among the playing ids, in the order of allFriends; built on
    /// the first read and kept.
    static const std::vector<SocApiUser>& allFriendsNoSetup();
    /// Takes the friend at that index out of the friends who do not play, for the rest of the run.
    static SocApiUser takeNoSetupFriend(size_t index);
    /// The friends whose id is among the playing ids; built on the first read and kept.
    static const std::vector<SocApiUser>& allAppFriends();
    /// The ids of friends not yet invited; rebuilt on a read that finds it empty while there
    /// are more friends than playing ones.
    static const std::vector<std::string>& allFreindsNotInvate();

    /// True when no playing id equals the id.
    static bool notSetupGame(const std::string& id);
    /// True when the id is among the playing ids.
    static bool isAppFriend(const std::string& id);
    /// Takes the id off the not-invited list.
    static void invateUser(const std::string& id);
    /// A random friend who does not play (entry round(r * (n - 1)) for r in [0, 1)), or none.
    static std::optional<SocApiUser> getRandomNotInstalledFriend();

    /// The uniform draw in [0, 1) that picks the random friend; the cosmetic stream unless set.
    static inline std::function<double()> randomUnit;

    static void resetForTests();

private:
    static inline std::optional<std::vector<SocApiUser>> noSetup_;
    static inline std::optional<std::vector<SocApiUser>> appFriends_;
    static inline std::vector<std::string> notInvited_;
};

}  // namespace nestora

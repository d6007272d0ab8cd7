#pragma once
// The ids of the player's friends who play the game.

#include <string>
#include <vector>

namespace nestora {

/// Static list of the ids of friends who play, as the social facade stores them.
class FriendsAppList final {
public:
    FriendsAppList() = delete;

    static inline std::vector<std::string> appFriends;

    /// The ids joined by commas.
    static std::string toStr() {
        std::string out;
        for (const auto& id : appFriends) {
            if (!out.empty()) out += ',';
            out += id;
        }
        return out;
    }

    static void resetForTests() { appFriends.clear(); }
};

}  // namespace nestora

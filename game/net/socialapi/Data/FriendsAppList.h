#pragma once
// The ids of the friends who play the game.

#include <string>
#include <vector>

namespace nestora {

/// Static list of the network ids of the friends who play, replaced as a whole by the social
/// facade at each login. Only the list and its text form are here; the cursor and the records
/// come with the social layer.
class FriendsAppList final {
public:
    FriendsAppList() = delete;

    static std::vector<std::string> appFriends;

    /// The ids joined by "," with no blanks; "" for none.
    static std::string toStr() {
        std::string text;
        for (const auto& id : appFriends) {
            if (!text.empty()) text += ',';
            text += id;
        }
        return text;
    }

    static void resetForTests() { appFriends.clear(); }
};

}  // namespace nestora

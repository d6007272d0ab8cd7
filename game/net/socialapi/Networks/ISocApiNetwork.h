#pragma once
// What every social back end offers: the one set of operations the facade, the wall posts and
// the screens call, whichever network serves the player.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/events/EventHub.h"
#include "game/net/socialapi/Data/SocApiUser.h"

namespace nestora {

class WallPostImageType;

/// A social back end (the offline one, the mobile networks, the browser editions). Each is one
/// object for the whole run and a dispatcher of its own (`dispatcher()`: "login_logout" after a
/// login and a log-out). Back ends answer through callbacks, never return values; a back end
/// that answers without the network calls back before the operation returns, so callers must
/// allow for that. Listed in the order every back end implements them.
class ISocApiNetwork {
public:
    using UsersCallback = std::function<void(const std::vector<SocApiUser>& users)>;
    /// The ids of playing friends, texts or numbers as the network gives them.
    using IdsCallback = std::function<void(const nlohmann::json& ids)>;
    /// An answer the mobile back ends give without arguments (null).
    using DataCallback = std::function<void(const nlohmann::json& data)>;
    using FlagCallback = std::function<void(bool)>;

    virtual ~ISocApiNetwork() = default;

    /// 1. The user whose request opened the game (browser editions); 0 on every mobile back end.
    virtual int32_t referrer() const = 0;
    /// 2. The player's id in the network.
    virtual std::string getUserNetworkId() const = 0;
    /// 3. The player's own profile: a list whose first element is the player.
    virtual void getAppUserInfo(UsersCallback callback) = 0;
    /// 4. The ids of the friends who play; an empty list when none or the call failed.
    virtual void getAppFriends(IdsCallback callback) = 0;
    /// 5. The player's friends, the playing ones among them.
    virtual void getAllFriends(UsersCallback callback) = 0;
    /// 6. The records of the ids.
    virtual void getProfiles(const std::vector<std::string>& uids, UsersCallback callback) = 0;
    /// 7. Invites friends in the network's own way (may do nothing).
    virtual void showInviteWindow() = 0;
    /// 8. Posts the message with the picture kind on the user's wall; onOK once it is posted.
    virtual void sendNoticeOnWall(const std::string& user_id, const std::string& message,
                                  const WallPostImageType& image, int32_t photo_id,
                                  std::function<void()> onOK, const std::string& img_key = "") = 0;
    /// 9. The groups of a user (browser editions).
    virtual void getUserGroups(const std::string& userId, DataCallback callback) = 0;
    /// 10. The application settings of the player (browser editions).
    virtual void getUserSettings(DataCallback callback) = 0;
    /// 11. A request with the text to the friends (ids joined by ","); the callback reports success.
    virtual void sendRequest(const std::string& text, const std::string& ids = "",
                             FlagCallback callback = {}) = 0;
    /// 12. A request to many friends at once.
    virtual void sendRequestAll(const std::string& text, const std::vector<std::string>& ids) = 0;
    /// 13. The id of the user who invited the player ("" on every mobile back end).
    virtual std::string getInvater() const = 0;
    /// 14. The player's language code in the network.
    virtual std::string getLanguage() const = 0;
    /// 15. The login data of the current login ("" unless the back end has some).
    virtual std::string loginData() const = 0;
    /// 16. Starts the network's login; a success sets the game online and sends "api_ready".
    virtual void LogIn() = 0;
    /// 17. Forgets the login and its tokens.
    virtual void LogOut() = 0;
    /// 18. The current access token, "" without one. A secret: never logged.
    virtual std::string stateSession() const = 0;
    /// 19. The player's A/B test group.
    virtual std::string userABGroup() const = 0;
    virtual void setUserABGroup(const std::string& group) = 0;
    /// 20. Whether the player is a member of the game's group.
    virtual void isGroupMember(FlagCallback callback) = 0;
    /// 21. Opens the game's group page outside the game, or does nothing.
    virtual void gotoGroup() = 0;

    /// The network's proof of the player's id for the game server's login (its `auth_key`
    /// launch value), "" when the back end has none.
    virtual std::string loginProof() const { return {}; }
    /// The network's access token of this login, which the game server may show the network to
    /// learn whose it is ("" when the back end has none). A secret: never logged.
    virtual std::string loginToken() const { return {}; }

    /// The back end's own events.
    EventHub& dispatcher() { return dispatcher_; }

private:
    EventHub dispatcher_;
};

}  // namespace nestora

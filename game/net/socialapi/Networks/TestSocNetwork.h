#pragma once
// The social back end of test runs: a fixed identity, no network behind it.

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "game/net/socialapi/Networks/ISocApiNetwork.h"

namespace nestora {

/// A back end that reports the network user id it was made with, the friends it is given and
/// otherwise the answers of a mobile back end (no inviter, Russian, no group), all at once. It
/// keeps the A/B group the server sets and records the requests and wall posts it is asked for.
/// Only a test run selects it in the program (the client's --test-social option, refused by
/// release builds); it lets the game-server login and the commands that need a network run
/// against a local server. Given the network application's id and secret (the test run's
/// --test-social-app), it proves the id the way the network would.
class TestSocNetwork : public ISocApiNetwork {
public:
    /// The application a network proves its users' ids for.
    struct App {
        std::string id;
        std::string secret;
    };
    /// One request or wall post it was asked for.
    struct Sent {
        std::string ids;
        std::string text;
        std::string image;  // a wall post's picture kind
    };

    explicit TestSocNetwork(std::string userId, std::optional<App> app = std::nullopt);

    const std::string& userId() const { return userId_; }

    /// The player's record (its id is the user id) and the friends it answers with.
    SocApiUser me;
    std::vector<SocApiUser> friends;
    /// The ids of the friends who play.
    std::vector<std::string> appFriendIds;
    std::vector<Sent> requests;
    std::vector<Sent> wallPosts;

    int32_t referrer() const override { return 0; }
    std::string getUserNetworkId() const override { return userId_; }
    void getAppUserInfo(UsersCallback callback) override;
    void getAppFriends(IdsCallback callback) override;
    void getAllFriends(UsersCallback callback) override;
    void getProfiles(const std::vector<std::string>& uids, UsersCallback callback) override;
    void showInviteWindow() override {}
    void sendNoticeOnWall(const std::string& user_id, const std::string& message,
                          const WallPostImageType& image, int32_t photo_id, std::function<void()> onOK,
                          const std::string& img_key = "") override;
    void getUserGroups(const std::string& userId, DataCallback callback) override;
    void getUserSettings(DataCallback callback) override;
    void sendRequest(const std::string& text, const std::string& ids = "",
                     FlagCallback callback = {}) override;
    void sendRequestAll(const std::string&, const std::vector<std::string>&) override {}
    std::string getInvater() const override { return {}; }
    std::string getLanguage() const override { return "ru"; }
    std::string loginData() const override { return {}; }
    /// Online at once: the game goes online, "api_ready" on the social hub, "login" on itself.
    void LogIn() override;
    void LogOut() override;
    std::string stateSession() const override { return {}; }
    std::string userABGroup() const override { return abGroup_; }
    void setUserABGroup(const std::string& group) override { abGroup_ = group; }
    void isGroupMember(FlagCallback callback) override;
    void gotoGroup() override {}
    std::string loginProof() const override;

private:
    std::string userId_;
    std::optional<App> app_;
    std::string abGroup_;
};

}  // namespace nestora

#pragma once
// The Odnoklassniki back end of the mobile edition.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/net/socialapi/Networks/ISocApiNetwork.h"
#include "vexel/events/Subscription.h"

namespace nestora {

/// Odnoklassniki through its OAuth pages in a web view and its signed REST API (OKConnect).
/// Every login goes through the web view, also with a stored token. From `init` on, the first
/// failed call (or unreachable report) opens the login once more. Friends: the game friends
/// alone when they are more than 10, else the first 50 friends plus the game friends. Wall
/// posts share a link without a web view; a request goes to the first friend named.
class OKMNetwork final : public ISocApiNetwork {
public:
    static inline const std::string PROFILE_FIELDS = "first_name,last_name,name,pic_1,gender,birthday";
    static constexpr size_t APP_FRIENDS_LIMIT = 100;
    static constexpr size_t FRIENDS_LIMIT = 50;
    /// More game friends than this: the friend list is the game friends alone.
    static constexpr size_t ENOUGH_GAME_FRIENDS = 10;

    static std::shared_ptr<OKMNetwork> shared();
    static OKMNetwork& instance() { return *shared(); }

    /// The player's id, from the last login or "users.getCurrentUser".
    std::string uid;

    /// Restores the login record and listens for the first failed call.
    void init();

    int32_t referrer() const override { return 0; }
    std::string getUserNetworkId() const override;
    void getAppUserInfo(UsersCallback callback) override;
    void getAppFriends(IdsCallback callback) override;
    void getAllFriends(UsersCallback callback) override;
    void getProfiles(const std::vector<std::string>& uids, UsersCallback callback) override;
    void showInviteWindow() override;
    void sendNoticeOnWall(const std::string& user_id, const std::string& message,
                          const WallPostImageType& image, int32_t photo_id, std::function<void()> onOK,
                          const std::string& img_key = "") override;
    void getUserGroups(const std::string&, DataCallback callback) override;
    void getUserSettings(DataCallback callback) override;
    void sendRequest(const std::string& text, const std::string& ids = "", FlagCallback = {}) override;
    void sendRequestAll(const std::string&, const std::vector<std::string>&) override {}
    std::string getInvater() const override { return {}; }
    std::string getLanguage() const override { return "ru"; }
    std::string loginData() const override;
    void LogIn() override;
    void LogOut() override;
    std::string stateSession() const override { return loginData(); }
    std::string userABGroup() const override { return {}; }
    void setUserABGroup(const std::string&) override {}
    void isGroupMember(FlagCallback callback) override;
    void gotoGroup() override {}
    /// The game server's proof of the code exchange: the player keeps the account on a new device.
    std::string loginProof() const override;

    /// A user record from an Odnoklassniki profile.
    static SocApiUser userFromProfile(const nlohmann::json& profile);

    static void resetForTests();

private:
    OKMNetwork() = default;
    void finishLogin(const std::string& userId);
    void connectAgain();

    vexel::Subscription failedCalls_;
};

}  // namespace nestora

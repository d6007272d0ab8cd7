#pragma once
// The VK back end of the mobile build ("vkm").

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/net/socialapi/Networks/ISocApiNetwork.h"
#include "game/social/DebugFlashvars.h"
#include "vexel/events/Subscription.h"
#include "vexel/net/IWebView.h"

namespace nestora {

/// VK through its OAuth page in a web view and its REST API (VKConnect). A live stored token
/// logs in at once, also in a later run; otherwise the login web view opens. The friends are
/// the first 50 VK gives plus every friend who plays; the profiles are read with one
/// "users.get". Wall posts open VK's share page in a web view; requests do nothing.
class VKMNetwork final : public ISocApiNetwork {
public:
    /// Photo addresses with these words are VK's placeholders: no picture.
    static inline const std::vector<std::string> PLACEHOLDER_WORDS = {"deactivated", "question", "camera",
                                                                      "b_null"};
    static inline const std::string PROFILE_FIELDS = "uid,first_name,last_name,photo_medium,sex,bdate";
    static constexpr int FRIENDS_COUNT = 50;

    static std::shared_ptr<VKMNetwork> shared();
    static VKMNetwork& instance() { return *shared(); }

    /// VKConnect's application id when the back end was first used.
    std::string APP_ID;
    /// The player's VK id.
    std::string uid;

    /// Restores the login record and takes the player's id from it.
    void init();
    /// A token is kept and has not expired (a token expiring this very second has).
    bool isTokenLife() const;

    int32_t referrer() const override { return 0; }
    std::string getUserNetworkId() const override { return uid; }
    void getAppUserInfo(UsersCallback callback) override;
    void getAppFriends(IdsCallback callback) override;
    void getAllFriends(UsersCallback callback) override;
    void getProfiles(const std::vector<std::string>& uids, UsersCallback callback) override;
    void showInviteWindow() override;
    void sendNoticeOnWall(const std::string& user_id, const std::string& message,
                          const WallPostImageType& image, int32_t photo_id, std::function<void()> onOK,
                          const std::string& img_key = "") override;
    void getUserGroups(const std::string&, DataCallback) override {}
    void getUserSettings(DataCallback) override {}
    void sendRequest(const std::string&, const std::string& = "", FlagCallback = {}) override {}
    void sendRequestAll(const std::string&, const std::vector<std::string>&) override {}
    std::string getInvater() const override { return {}; }
    std::string getLanguage() const override { return "ru"; }
    std::string loginData() const override { return {}; }
    void LogIn() override;
    void LogOut() override;
    std::string stateSession() const override;
    std::string userABGroup() const override { return {}; }
    void setUserABGroup(const std::string&) override {}
    void isGroupMember(FlagCallback callback) override;
    void gotoGroup() override;
    /// The access token: the game server asks VK whose it is.
    std::string loginToken() const override { return stateSession(); }

    /// The share page's address for a post.
    std::string sharePageUrl(const std::string& message, const WallPostImageType& image) const;
    /// A user record from a VK profile.
    static SocApiUser userFromProfile(const nlohmann::json& profile);

    static void resetForTests();

private:
    VKMNetwork();
    void finishLogin();
    void onShareLocation(const std::string& location);

    DebugFlashvars flashvars_;
    std::function<void()> onPosted_;
    std::shared_ptr<vexel::IWebView> shareView_;
    vexel::Subscription shareLocations_;
};

}  // namespace nestora

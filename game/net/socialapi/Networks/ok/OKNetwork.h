#pragma once
// The back end of the in-browser Odnoklassniki edition.

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/net/socialapi/Networks/ISocApiNetwork.h"
#include "game/net/socialapi/Networks/ok/SocialNetOK.h"
#include "game/net/socialapi/browser/IPageBridge.h"
#include "vexel/events/Subscription.h"
#include "vexel/runtime/Timer.h"

namespace nestora {

/// Odnoklassniki inside its application page: queries go signed to the REST server
/// (SocialNetOK), whatever needs the player's consent goes to the container over ForticomAPI.
/// Ready 300 ms after it is made, without waiting for the container. Made by a browser edition
/// from its launch parameters; the desktop program never makes one.
class OKNetwork final : public ISocApiNetwork {
public:
    using LaunchParameters = std::map<std::string, std::string>;
    using Query = std::map<std::string, std::optional<std::string>>;
    using NumberCallback = std::function<void(int)>;

    static constexpr double READY_DELAY_MS = 300;
    static constexpr size_t FIRST_FRIENDS = 20;
    static constexpr size_t MANY_APP_FRIENDS = 10;
    static constexpr size_t PROFILES_AT_ONCE = 100;
    /// The game's page on Odnoklassniki without its scheme, matched against the player's status.
    static inline const std::string APP_PAGE = "ok.ru/game/nestora";

    OKNetwork(LaunchParameters launch, std::shared_ptr<IPageBridge> page = nullptr);
    ~OKNetwork() override;

    int32_t referrer() const override { return 0; }
    std::string getUserNetworkId() const override { return launchValue("logged_user_id"); }
    void getAppUserInfo(UsersCallback callback) override;
    void getAppFriends(IdsCallback callback) override;
    void getAllFriends(UsersCallback callback) override;
    void getProfiles(const std::vector<std::string>& uids, UsersCallback callback) override;
    void showInviteWindow() override { social_->showInviteBox(); }
    void sendNoticeOnWall(const std::string& user_id, const std::string& message,
                          const WallPostImageType& image, int32_t photo_id, std::function<void()> onOK,
                          const std::string& img_key = "") override;
    void getUserGroups(const std::string&, DataCallback callback) override;
    void getUserSettings(DataCallback callback) override;
    void sendRequest(const std::string& text, const std::string& ids = "",
                     FlagCallback callback = {}) override;
    void sendRequestAll(const std::string&, const std::vector<std::string>&) override {}
    std::string getInvater() const override { return inviterId(); }
    std::string getLanguage() const override { return "ru"; }
    std::string loginData() const override { return {}; }
    void LogIn() override {}
    void LogOut() override {}
    std::string stateSession() const override { return {}; }
    std::string userABGroup() const override;
    void setUserABGroup(const std::string& group) override { abGroup_ = group; }
    void isGroupMember(FlagCallback callback) override;
    void gotoGroup() override;

    /// The advertising tag: `ad` of `custom_args`, else its `adv_id`; none without either.
    const std::optional<std::string>& ad() const { return ad_; }
    /// The inviting user when the game was opened from an invitation, else "".
    std::string inviterId() const;
    /// The friends of the last all-friends list who do not play, in list order.
    std::vector<std::string> getNotAppFriendsIds() const;
    /// 1 when the player's current status matches the pattern (a regular expression), else 0.
    void hasSetStatus(const std::string& pattern, NumberCallback callback);
    /// Writes the status, asking for the permission first when it is missing; 1 once written.
    void setStatus(const std::string& status, NumberCallback callback);

    /// "a=1&b=2" as keys and values, not decoded; a pair without "=" has no value.
    static Query make_params_hash_from_query(const std::string& text);
    /// The bug report of the browser editions.
    static void submit_to_support();
    /// A user of the REST server as the game's record.
    static SocApiUser userFromEntry(const nlohmann::json& entry);

    SocialNetOK& social() { return *social_; }

private:
    std::string launchValue(const std::string& key) const;
    void registerPageCallbacks();
    void becomeReady();
    void writePendingStatus();

    LaunchParameters launch_;
    std::shared_ptr<IPageBridge> page_;
    std::unique_ptr<SocialNetOK> social_;
    std::optional<std::vector<std::string>> allFriendIds_;
    std::optional<std::string> ad_;
    std::optional<std::string> abGroup_;
    std::function<void()> pendingStatus_;
    vexel::Subscription permissionGranted_;
    vexel::Subscription bridgeConnected_;
    vexel::Timer ready_{READY_DELAY_MS, 1};
    vexel::Subscription readyDone_;
    std::shared_ptr<int> life_ = std::make_shared<int>(0);
};

}  // namespace nestora

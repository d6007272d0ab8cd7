#pragma once
// The back end of the in-browser VK edition.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/net/socialapi/Networks/ISocApiNetwork.h"
#include "game/net/socialapi/Networks/vk/APIConnection.h"
#include "game/net/socialapi/browser/IPageBridge.h"
#include "vexel/events/Subscription.h"

namespace vexel {
class Timer;
}

namespace nestora {

/// The browser VK back end: everything comes from the launch parameters the page hands over
/// (`api_id`, `viewer_id`, `secret`, `sid`, `lc_name`, `api_url`, `referrer`, `user_id`,
/// `api_result`, `ab_group_letter`). Queries go over direct REST or the container's channel
/// (`APIConnection`); boxes open in the container. It is ready at once without a channel, else
/// at the handshake, and "api_ready" follows 300 ms later. `secret` and `sid` are never logged.
/// Only a browser edition makes one; the desktop program never does.
class VKNetwork : public ISocApiNetwork {
public:
    using Launch = APIConnection::Launch;
    using Answer = std::function<void(const nlohmann::json& answer)>;

    static constexpr double READY_DELAY_MS = 300;
    static constexpr double PAGE_WAIT_MS = 500;
    /// Prefix of the application page of `api_id`, and the production application's page.
    static inline const std::string APP_PAGE_PREFIX = "https://vk.com/app";
    static inline const std::string PRODUCTION_APP_PAGE = "https://vk.com/nestora_game";

    /// `page` may be none (no hosting page); `channels` none means no channel can be opened.
    VKNetwork(Launch launch, std::shared_ptr<IPageBridge> page, LocalChannelFactory channels);
    ~VKNetwork() override;

    int32_t referrer() const override { return referrer_; }
    std::string getUserNetworkId() const override;
    void getAppUserInfo(UsersCallback callback) override;
    void getAppFriends(IdsCallback callback) override;
    void getAllFriends(UsersCallback callback) override;
    void getProfiles(const std::vector<std::string>& uids, UsersCallback callback) override;
    void showInviteWindow() override;
    void sendNoticeOnWall(const std::string& user_id, const std::string& message,
                          const WallPostImageType& image, int32_t photo_id, std::function<void()> onOK,
                          const std::string& img_key = "") override;
    void getUserGroups(const std::string& userId, DataCallback callback) override;
    void getUserSettings(DataCallback callback) override;
    void sendRequest(const std::string& text, const std::string& ids = "",
                     FlagCallback callback = {}) override;
    void sendRequestAll(const std::string&, const std::vector<std::string>&) override {}
    std::string getInvater() const override;
    std::string getLanguage() const override;
    std::string loginData() const override { return {}; }
    void LogIn() override {}
    void LogOut() override {}
    std::string stateSession() const override { return {}; }
    std::string userABGroup() const override;
    void setUserABGroup(const std::string& group) override { abGroup_ = group; }
    void isGroupMember(FlagCallback callback) override;
    void gotoGroup() override;
    std::string loginProof() const override;

    /// The whole referrer when it begins "ad_", else none.
    const std::optional<std::string>& ad() const { return ad_; }
    const std::optional<std::string>& ab() const { return abGroup_; }
    /// 1 when the player likes the application page, else 0; with `returnAllArray` the ids read.
    void isLikedTheApp(Answer callback, bool returnAllArray = false, double iterationsTimeOut = PAGE_WAIT_MS);
    /// 1 when the player's own wall links to the game (at most 300 posts are read), else 0.
    void hasTellFriends(std::function<void(int32_t)> callback);
    /// The player's own posts from `offset`; null on an error.
    void wallGet(int32_t offset, int32_t count, Answer callback);
    /// The bug report of the hosting page.
    static void submit_to_support();

    /// VK's user entry as the game's record.
    static SocApiUser userOf(const nlohmann::json& entry);
    /// The application page of `api_id`.
    std::string appPage() const;
    bool ready() const { return ready_; }
    APIConnection& connection() { return *connection_; }

private:
    std::string launchValue(const std::string& key) const;
    void readReferrer();
    void becomeReady();
    void later(double ms, std::function<void()> fn);
    void usersQuery(const std::string& method, nlohmann::json params, UsersCallback callback);
    void likesPage(std::shared_ptr<std::vector<int64_t>> read, int64_t total, Answer callback,
                   bool returnAllArray, double waitMs);
    void wallPage(int32_t offset, int64_t total, std::function<void(int32_t)> callback);
    static void logFailure(const nlohmann::json& error);

    Launch launch_;
    std::shared_ptr<IPageBridge> page_;
    std::unique_ptr<APIConnection> connection_;
    vexel::Subscription connInit_;
    int32_t referrer_ = 0;
    std::optional<std::string> ad_, abGroup_;
    std::optional<nlohmann::json> friends_;
    bool ready_ = false;
    std::vector<std::pair<std::unique_ptr<vexel::Timer>, vexel::Subscription>> timers_;
    std::vector<vexel::Subscription> requestBox_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace nestora

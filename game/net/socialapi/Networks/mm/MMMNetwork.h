#pragma once
// The Mail.ru back end of the mobile edition.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/net/socialapi/Networks/ApiCallQueue.h"
#include "game/net/socialapi/Networks/ISocApiNetwork.h"
#include "vexel/events/Subscription.h"
#include "vexel/net/IWebView.h"
#include "vexel/runtime/Timer.h"

namespace nestora {

/// Mail.ru through its OAuth pages in a web view (the token flow) and its signed REST API. The
/// login is kept in the protected store under "MMMNetwork_vars" with its expiry (the token's
/// life less 600 s; a record an older build kept in the "mmm" store is taken over). `init`
/// announces readiness 500 ms later when a live token was restored; every `LogIn` opens the
/// web view all the same. A player whose own profile cannot be read is logged out. Wall posts
/// open the share page in a web view. The token and the application key are never logged.
class MMMNetwork final : public ISocApiNetwork {
public:
    static inline const std::string RECORD_KEY = "MMMNetwork_vars";
    static inline const std::string SCOPE = "guestbook+stream";
    static constexpr int32_t EXPIRY_MARGIN_S = 600;
    static constexpr int READY_DELAY_MS = 500;

    static std::shared_ptr<MMMNetwork> shared();
    static MMMNetwork& instance() { return *shared(); }

    /// Takes the application, restores the record and announces a restored login later.
    void init(const std::string& appId, const std::string& appKey);
    /// Queues one signed call of the API page ("/platform/api" of the API host).
    void api(const std::string& method, nlohmann::json parameters, ApiCallQueue::Completion completion);

    int32_t referrer() const override { return 0; }
    std::string getUserNetworkId() const override { return uid_; }
    void getAppUserInfo(UsersCallback callback) override;
    void getAppFriends(IdsCallback callback) override;
    void getAllFriends(UsersCallback callback) override;
    void getProfiles(const std::vector<std::string>& uids, UsersCallback callback) override;
    void showInviteWindow() override {}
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
    std::string stateSession() const override { return accessToken_; }
    std::string userABGroup() const override { return {}; }
    void setUserABGroup(const std::string&) override {}
    void isGroupMember(FlagCallback callback) override;
    void gotoGroup() override {}
    /// The access token: the game server asks Mail.ru whose it is.
    std::string loginToken() const override { return accessToken_; }

    /// Unix seconds after which the token no longer counts (0 without one).
    int32_t expires() const { return expires_; }
    /// The expiry of a token received now that lives `expiresIn` seconds.
    static int32_t expiryOf(int64_t nowSeconds, int64_t expiresIn);
    /// `sig` of a call's fields: MD5 of the user id, the sorted "name=value" texts and the key.
    std::string signature(const nlohmann::json& fields) const;
    std::string redirectPage() const;
    std::string authorizeUrl() const;
    /// The address the sign-in form posts to; reaching it exactly reloads the authorize page.
    std::string signInPage() const;
    std::string sharePageUrl(const std::string& message, const WallPostImageType& image) const;
    /// A user record from a Mail.ru profile.
    static SocApiUser userFromProfile(const nlohmann::json& profile);

    const std::shared_ptr<vexel::IWebView>& webView() const { return loginView_; }
    size_t queuedCalls() const { return queue_.size(); }

    static void resetForTests();

private:
    MMMNetwork();
    void restore();
    void store() const;
    void forgetLogin();
    void onLoginLocation(const std::string& location);
    void takeRedirect(const std::string& location);
    void closeLoginView(const std::string& reason);
    void onShareLocation(vexel::IWebView::LocationChanging& change);
    void endShare();
    vexel::Subscription send(const ApiCallQueue::Call& call);
    void onReply(uint64_t id, bool transportOk, const std::string& body);

    std::string appId_, appKey_;
    std::string accessToken_, refreshToken_, uid_;
    int32_t expires_ = 0;
    ApiCallQueue queue_;
    std::unique_ptr<vexel::Timer> readyTimer_;
    vexel::Subscription readyDone_;
    std::shared_ptr<vexel::IWebView> loginView_;
    vexel::Subscription loginLocations_;
    std::shared_ptr<vexel::IWebView> shareView_;
    vexel::Subscription shareLocations_;
    std::string shareUrl_;
};

}  // namespace nestora

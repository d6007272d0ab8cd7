#pragma once
// The back end of offline play.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/net/socialapi/Networks/ISocApiNetwork.h"
#include "vexel/events/Subscription.h"
#include "vexel/runtime/Timer.h"

namespace nestora {

/// The back end installed whenever the player plays without a social network: one user named
/// "Player" with no friends, every social action doing nothing, every answer given at once.
/// Its one decision is the player's id: the first id the player had in the network the start
/// would resume ("soc_" + code + "_id", under "SocApi_network"), else the hashed device id.
class NoNetworkMobile final : public ISocApiNetwork {
public:
    static NoNetworkMobile& instance();
    static std::shared_ptr<NoNetworkMobile> shared();
    ~NoNetworkMobile() override;

    /// Chooses the player's id afresh, sets the game offline and sends "api_ready" on the
    /// social hub 300 ms later (each call sends one more).
    void init();

    /// The system's language code ("de", "ru", ...); the start-up's (LangData) unless set.
    static inline std::function<std::string()> systemLanguage;

    int32_t referrer() const override { return 0; }
    std::string getUserNetworkId() const override { return viewer_id_; }
    void getAppUserInfo(UsersCallback callback) override;
    void getAppFriends(IdsCallback callback) override;
    void getAllFriends(UsersCallback callback) override;
    /// One "Player" record for whatever ids are asked, none included.
    void getProfiles(const std::vector<std::string>& uids, UsersCallback callback) override;
    void showInviteWindow() override {}
    void sendNoticeOnWall(const std::string&, const std::string&, const WallPostImageType&, int32_t,
                          std::function<void()>, const std::string& = "") override {}
    void getUserGroups(const std::string&, DataCallback) override {}
    void getUserSettings(DataCallback callback) override;
    void sendRequest(const std::string&, const std::string& = "", FlagCallback = {}) override {}
    void sendRequestAll(const std::string&, const std::vector<std::string>&) override {}
    std::string getInvater() const override { return {}; }
    /// "ru" on a Russian system, otherwise "en".
    std::string getLanguage() const override;
    std::string loginData() const override { return {}; }
    void LogIn() override {}
    void LogOut() override {}
    std::string stateSession() const override { return "lol"; }
    std::string userABGroup() const override { return {}; }
    void setUserABGroup(const std::string&) override {}
    void isGroupMember(FlagCallback callback) override;
    void gotoGroup() override;

    static void resetForTests();

private:
    NoNetworkMobile() = default;
    static std::shared_ptr<NoNetworkMobile>& slot();
    static std::string chooseViewerId();
    void announceReadyLater();

    std::string viewer_id_ = "1";
    struct Pending {
        std::unique_ptr<vexel::Timer> timer;
        vexel::Subscription done;
    };
    std::vector<Pending> pending_;
};

}  // namespace nestora

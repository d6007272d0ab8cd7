#pragma once
// The back end of the in-browser Mobage edition.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "game/net/socialapi/Networks/ISocApiNetwork.h"
#include "game/net/socialapi/browser/IPageBridge.h"
#include "vexel/events/Subscription.h"
#include "vexel/runtime/Timer.h"

namespace nestora {

/// Mobage through the page object `mobage`: each operation is a page function called with the
/// id of the handler that waits for its answer, and the page answers through "onComplete" (id,
/// answer) and "onError" (error). The player and the whole friends list are read once at the
/// start; the back end is ready 100 ms after the friends answer. Made by a browser edition from
/// its launch parameters; the desktop program never makes one.
class MbgNetwork final : public ISocApiNetwork {
public:
    using LaunchParameters = std::map<std::string, std::string>;

    static constexpr double REFERRER_DELAY_MS = 10;
    static constexpr double READY_DELAY_MS = 100;
    /// A player may post once in this time.
    static constexpr int64_t POST_PAUSE_MS = 4LL * 60 * 60 * 1000;
    /// Put in front of every avatar address.
    static inline const std::string URL_PROXY;
    static inline const std::string POST_RECORD_PREFIX = "as/mobagelastpost_";
    /// The page's id of "no handler waits".
    static constexpr int NO_HANDLER = -1;

    explicit MbgNetwork(LaunchParameters launch = {}, std::shared_ptr<IPageBridge> page = nullptr);
    ~MbgNetwork() override;

    int32_t referrer() const override { return referrer_; }
    std::string getUserNetworkId() const override { return player_.network_id; }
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
    std::string getLanguage() const override { return "jp"; }
    std::string loginData() const override { return {}; }
    void LogIn() override {}
    void LogOut() override {}
    std::string stateSession() const override { return {}; }
    std::string userABGroup() const override { return {}; }
    void setUserABGroup(const std::string&) override {}
    void isGroupMember(FlagCallback callback) override;
    void gotoGroup() override;

    /// The user who referred the player, as the game server's "mbg_refferer" names them.
    void setReferrer(int32_t id);
    /// The next invite is for opening a location: its invited ids go to the game server.
    bool showInviteForOpen = false;
    /// False within four hours of the player's last post.
    bool canPost() const;
    /// Adds `sig`: MD5 of the sorted "key=value" texts joined with nothing, then the signing key.
    static void sigIt(nlohmann::json& params);
    /// "Tue May 01 00:00:00 GMT+0900 1990" ends as "1990-May-01"; any other text stays.
    static std::string convertBirthday(const std::string& text);
    /// A user of the page's answers (`id` cut to its digits) as the game's record.
    static SocApiUser userFromEntry(const nlohmann::json& entry);

    /// The ids of the handlers the page may answer, by position.
    size_t handlerCount() const { return handlers_.size(); }
    const std::vector<std::string>& otherFriendIds() const { return otherFriends_; }

private:
    using Handler = std::function<void(const nlohmann::json& answer)>;

    /// The handler's id: its position, appended on its first use.
    int handlerId(const std::string& name, Handler handler);
    void callPage(const std::string& operation, int id, const nlohmann::json& params = nullptr);
    void onComplete(const nlohmann::json& args);
    void onError(const nlohmann::json& args);
    void onPlayer(const nlohmann::json& answer);
    void onFriends(const nlohmann::json& answer);
    void onInvited(const nlohmann::json& answer);
    void recordPost();
    std::string postRecordName() const { return POST_RECORD_PREFIX + player_.network_id; }

    std::shared_ptr<IPageBridge> page_;
    SocApiUser player_;
    int32_t referrer_ = 0;
    std::vector<std::string> handlerNames_;
    std::vector<Handler> handlers_;
    std::vector<SocApiUser> allFriends_;
    std::vector<std::string> appFriends_;
    std::vector<std::string> otherFriends_;
    vexel::Timer askReferrer_{REFERRER_DELAY_MS, 1};
    vexel::Timer ready_{READY_DELAY_MS, 1};
    vexel::Subscription askReferrerDone_;
    vexel::Subscription readyDone_;
    std::shared_ptr<int> life_ = std::make_shared<int>(0);
};

}  // namespace nestora

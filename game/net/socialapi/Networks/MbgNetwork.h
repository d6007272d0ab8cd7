#pragma once
// The back end of the in-browser Mobage edition, as far as the reply reader reaches it.

#include <cstdint>
#include <string>

#include "game/net/socialapi/Networks/ISocApiNetwork.h"

namespace nestora {

/// Browser Mobage back end. Only the referrer the game server hands back is here; this build
/// never makes one (the desktop runs no browser edition), so its other operations answer as an
/// empty network does.
class MbgNetwork : public ISocApiNetwork {
public:
    int32_t referrer() const override { return referrer_; }
    std::string getUserNetworkId() const override { return {}; }
    void getAppUserInfo(UsersCallback callback) override { callback({}); }
    void getAppFriends(IdsCallback callback) override { callback(nlohmann::json::array()); }
    void getAllFriends(UsersCallback callback) override { callback({}); }
    void getProfiles(const std::vector<std::string>&, UsersCallback callback) override { callback({}); }
    void showInviteWindow() override {}
    void sendNoticeOnWall(const std::string&, const std::string&, const WallPostImageType&, int32_t,
                          std::function<void()>, const std::string& = "") override {}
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
    std::string userABGroup() const override { return abGroup_; }
    void setUserABGroup(const std::string& group) override { abGroup_ = group; }
    void isGroupMember(FlagCallback callback) override { callback(false); }
    void gotoGroup() override {}

    /// The user who referred the player, 0 until the server names one.
    void setReferrer(int32_t id) { referrer_ = id; }

private:
    int32_t referrer_ = 0;
    std::string abGroup_;
};

}  // namespace nestora

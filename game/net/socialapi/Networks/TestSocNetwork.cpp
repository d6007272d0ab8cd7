/*
 * Answers social calls from public fields that a test fills in, without any request leaving the
 * process. Callbacks run inside the call itself, before it returns, and an empty callback is
 * skipped. Outgoing wall posts and requests are only appended to lists for the test to read.
 * Logging in and out sends the events that the rest of the game listens for.
 */
#include "game/net/socialapi/Networks/TestSocNetwork.h"

#include <algorithm>

#include "game/mobile/Config.h"
#include "game/net/socialapi/Data/WallPostImageType.h"
#include "game/net/socialapi/KroSocApi.h"
#include "game/net/socialapi/NetworkEvent.h"
#include "protocol/NetworkLoginProof.h"

namespace nestora {

TestSocNetwork::TestSocNetwork(std::string userId, std::optional<App> app)
    : userId_(std::move(userId)), app_(std::move(app)) {
    me.network_id = userId_;
    me.first_name = "Test";
    me.last_name = userId_;
}

void TestSocNetwork::getAppUserInfo(UsersCallback callback) {
    if (callback) callback({me});
}

void TestSocNetwork::getAppFriends(IdsCallback callback) {
    if (callback) callback(nlohmann::json(appFriendIds));
}

void TestSocNetwork::getAllFriends(UsersCallback callback) {
    if (callback) callback(friends);
}

// The result follows the order of uids, and an id that is neither the player's nor a friend's is
// left out, so it can be shorter than the question.
void TestSocNetwork::getProfiles(const std::vector<std::string>& uids, UsersCallback callback) {
    std::vector<SocApiUser> found;
    for (const auto& id : uids) {
        if (id == me.network_id) found.push_back(me);
        const auto it = std::find_if(friends.begin(), friends.end(),
                                     [&id](const SocApiUser& user) { return user.network_id == id; });
        if (it != friends.end()) found.push_back(*it);
    }
    if (callback) callback(found);
}

void TestSocNetwork::sendNoticeOnWall(const std::string& user_id, const std::string& message,
                                      const WallPostImageType& image, int32_t, std::function<void()> onOK,
                                      const std::string&) {
    wallPosts.push_back({user_id, message, image.name()});
    if (onOK) onOK();
}

void TestSocNetwork::getUserGroups(const std::string&, DataCallback callback) {
    if (callback) callback(nullptr);
}

void TestSocNetwork::getUserSettings(DataCallback callback) {
    if (callback) callback(nullptr);
}

void TestSocNetwork::sendRequest(const std::string& text, const std::string& ids, FlagCallback) {
    // Sent holds the ids first and the text second, the reverse of the parameters; its image stays
    // empty for a request.
    requests.push_back({ids, text});
}

void TestSocNetwork::LogIn() {
    // The online flag is set before either event goes out, so that their listeners already see the
    // game online.
    Config::setIsOnline(true);
    KroSocApi::GLOBAL_DISPATCHER().dispatchEventWith(NetworkEvent::API_READY);
    dispatcher().dispatchEventWith(NetworkEvent::LOGIN, false, vexel::Payload(nlohmann::json("login")));
}

void TestSocNetwork::LogOut() {
    dispatcher().dispatchEventWith(NetworkEvent::LOGIN, false, vexel::Payload(nlohmann::json("logout")));
}

void TestSocNetwork::isGroupMember(FlagCallback callback) {
    if (callback) callback(false);
}

std::string TestSocNetwork::loginProof() const {
    // Without an application there is no secret to prove the id with, and the proof is empty.
    return app_ ? networkLoginProof(app_->id, userId_, app_->secret) : std::string();
}

}  // namespace nestora

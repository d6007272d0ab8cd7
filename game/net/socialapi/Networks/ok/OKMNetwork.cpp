/*
 * Turns the game's social requests into named Odnoklassniki calls through OKConnect and their
 * replies into user records, id lists or flags. init restores the saved login and arms a listener
 * for failed calls that leads back to LogIn; a completed login arrives in finishLogin, which
 * stores the player's id before it announces LOGIN and API_READY. Friend lists take two steps,
 * first the ids and then getProfiles. Handlers that need the network hold it weakly, so a reply
 * that comes after it is gone does not revive it.
 */
#include "game/net/socialapi/Networks/ok/OKMNetwork.h"
#include "game/net/socialapi/Networks/ConnectorCalls.h"

#include <algorithm>

#include "game/mobile/Config.h"
#include "game/net/IpManager.h"
#include "game/net/socialapi/Data/FriendsAppList.h"
#include "game/net/socialapi/Data/WallPostImageType.h"
#include "game/net/socialapi/KroSocApi.h"
#include "game/net/socialapi/NetworkEvent.h"
#include "game/net/socialapi/Networks/ok/OKConnect.h"
#include "game/utils/LangData.h"
#include "game/utils/Log.h"
#include "protocol/JsonText.h"
#include "vexel/runtime/TestReset.h"

namespace nestora {

namespace {

std::shared_ptr<OKMNetwork>& slot() {
    static std::shared_ptr<OKMNetwork> network;
    return network;
}

// The limit counts the ids kept, not the entries read: with a limit of 2, an entry without text
// followed by three good ones gives the first two good ones. Anything but an array gives no ids.
std::vector<std::string> idsOf(const nlohmann::json& list, size_t limit) {
    std::vector<std::string> ids;
    if (!list.is_array()) return ids;
    for (const auto& id : list) {
        if (ids.size() >= limit) break;
        if (std::string text = idText(id); !text.empty()) ids.push_back(std::move(text));
    }
    return ids;
}

}  // namespace

std::shared_ptr<OKMNetwork> OKMNetwork::shared() {
    auto& network = slot();
    // The constructor is private, so std::make_shared could not call it.
    if (!network) network.reset(new OKMNetwork());
    return network;
}

void OKMNetwork::init() {
    OKConnect::sharedObject(false);
    // The global dispatcher holds the listener, and a strong pointer in it would keep the network
    // alive after the slot lets go.
    std::weak_ptr<OKMNetwork> self = shared();
    // A second init replaces the subscription, which arms the listener again after connectAgain
    // has ended it.
    failedCalls_ = KroSocApi::GLOBAL_DISPATCHER().addEventListener(
        NetworkEvent::FAIL_API_CONNECT, [self](const GameEvent& event) {
            Log::add("[Call api error OK]",
                     protocol::writeJson(*event.data.data, protocol::JsonCharset::Raw));
            if (auto network = self.lock()) network->connectAgain();
        });
}

void OKMNetwork::connectAgain() {
    // Once only, until the next init: a network that keeps failing does not reopen the page.
    failedCalls_.reset();
    LogIn();
}

std::string OKMNetwork::getUserNetworkId() const {
    // Read from the login record, so it is known as soon as init has restored one, while the
    // member uid stays empty until a login or "users.getCurrentUser" fills it.
    return OKConnect::uid;
}

std::string OKMNetwork::loginData() const {
    return OKConnect::access_token;
}

std::string OKMNetwork::loginProof() const {
    return OKConnect::auth_key;
}

void OKMNetwork::LogIn() {
    std::weak_ptr<OKMNetwork> self = shared();
    OKConnect::connect([self](const std::string& userId) {
        if (auto network = self.lock()) network->finishLogin(userId);
    });
}

void OKMNetwork::finishLogin(const std::string& userId) {
    Log::add("[OK] Init odnoklassniki network]");
    Config::setIsOnline(true);
    // OKConnect closes the view too, but only after this completion returns; closing it here takes
    // the page away before the listeners of LOGIN run.
    OKConnect::closeWebView();
    uid = userId;
    // Login and logout share one event type, and the payload text tells them apart.
    dispatcher().dispatchEventWith(NetworkEvent::LOGIN, false, vexel::Payload(nlohmann::json("login")));
    KroSocApi::GLOBAL_DISPATCHER().dispatchEventWith(NetworkEvent::API_READY);
}

void OKMNetwork::LogOut() {
    // The tokens go first, so listeners of the event below already find an empty loginData.
    OKConnect::disconnect();
    uid.clear();
    dispatcher().dispatchEventWith(NetworkEvent::LOGIN, false, vexel::Payload(nlohmann::json("logout")));
}

void OKMNetwork::getAppUserInfo(UsersCallback callback) {
    std::weak_ptr<OKMNetwork> self = shared();
    OKConnect::api("users.getCurrentUser", nlohmann::json::object(),
                   [self, callback = std::move(callback)](const nlohmann::json& reply) {
                       if (!reply.is_object()) return;
                       // The id is stored before the callback runs, so the callback can already
                       // read it from the network.
                       if (auto network = self.lock()) network->uid = profileText(reply, "uid");
                       if (callback) callback({userFromProfile(reply)});
                   });
}

void OKMNetwork::getAppFriends(IdsCallback callback) {
    std::weak_ptr<OKMNetwork> self = shared();
    OKConnect::api("friends.getAppUsers", nlohmann::json::object(),
                   [self, callback = std::move(callback)](const nlohmann::json& reply) {
                       // A reply that is not an object is given end() as well, so the single test
                       // below covers both a wrong shape and a missing "uids".
                       const auto uids = reply.is_object() ? reply.find("uids") : reply.end();
                       auto network = self.lock();
                       if (uids == reply.end() || !network) {
                           if (callback) callback(nlohmann::json::array());
                           return;
                       }
                       // A game friend whose profile does not come back is not counted.
                       network->getProfiles(idsOf(*uids, APP_FRIENDS_LIMIT),
                                            [callback](const std::vector<SocApiUser>& users) {
                                                nlohmann::json ids = nlohmann::json::array();
                                                for (const auto& user : users) ids.push_back(user.network_id);
                                                if (callback) callback(ids);
                                            });
                   });
}

void OKMNetwork::getAllFriends(UsersCallback callback) {
    // With 11 game friends only their profiles are requested; with 10 the friend list is fetched
    // first.
    if (FriendsAppList::appFriends.size() > ENOUGH_GAME_FRIENDS) {
        getProfiles(FriendsAppList::appFriends, std::move(callback));
        return;
    }
    std::weak_ptr<OKMNetwork> self = shared();
    OKConnect::api("friends.get", nlohmann::json::object(),
                   [self, callback = std::move(callback)](const nlohmann::json& reply) {
                       // The limit applies before the game friends are added, so they are not cut
                       // off: 50 fetched ids and 10 game friends not among them make 60. Ids found
                       // in both lists are asked for once.
                       std::vector<std::string> ids = idsOf(reply, FRIENDS_LIMIT);
                       for (const auto& id : FriendsAppList::appFriends)
                           if (std::find(ids.begin(), ids.end(), id) == ids.end()) ids.push_back(id);
                       if (auto network = self.lock()) network->getProfiles(ids, callback);
                   });
}

void OKMNetwork::getProfiles(const std::vector<std::string>& uids, UsersCallback callback) {
    // An empty list is answered without a request, and the callback then runs before this method
    // returns.
    if (uids.empty()) {
        if (callback) callback({});
        return;
    }
    std::string joined;
    // The comma goes before each id but the first: 7 and 8 become "7,8".
    for (const auto& id : uids) joined += (joined.empty() ? "" : ",") + id;
    OKConnect::api("users.getInfo", {{"uids", joined}, {"fields", PROFILE_FIELDS}, {"emptyPictures", true}},
                   [callback = std::move(callback)](const nlohmann::json& reply) {
                       std::vector<SocApiUser> users;
                       // A reply of another shape leaves the list empty, and the callback still
                       // hears it.
                       if (reply.is_array())
                           for (const auto& profile : reply)
                               if (profile.is_object()) users.push_back(userFromProfile(profile));
                       if (callback) callback(users);
                   });
}

SocApiUser OKMNetwork::userFromProfile(const nlohmann::json& profile) {
    SocApiUser user;
    user.first_name = profileText(profile, "first_name");
    user.last_name = profileText(profile, "last_name");
    user.network_id = profileText(profile, "uid");
    const std::string gender = profileText(profile, "gender");
    // A missing gender or any text other than these two gives UNKNOWN.
    user.sex = gender == "female" ? SocApiUser::FEMALE
               : gender == "male" ? SocApiUser::MALE
                                  : SocApiUser::UNKNOWN;
    user.bdate = profileText(profile, "birthday");
    // Without the field the photo keeps the default of a new record.
    if (profile.contains("pic_1")) user.photo = profileText(profile, "pic_1");
    return user;
}

void OKMNetwork::showInviteWindow() {
    sendNoticeOnWall(uid, LangData::get("trythisapp"), WallPostImageType::DEFAULT, 0, nullptr);
}

// The post carries just the link and the message; the user, the image and the photo id have no
// part in it.
void OKMNetwork::sendNoticeOnWall(const std::string&, const std::string& message, const WallPostImageType&,
                                  int32_t, std::function<void()> onOK, const std::string&) {
    Log::add("OK POST...");
    OKConnect::api("share.addLink",
                   {{"linkUrl", IpManager::getServerIp() + "okMobile.html"}, {"comment", message}},
                   [onOK = std::move(onOK)](const nlohmann::json&) {
                       // OKConnect does not pass refused or lost calls on, so reaching this point
                       // already means the post was accepted, and the reply need not be examined.
                       if (onOK) onOK();
                   });
}

void OKMNetwork::getUserGroups(const std::string&, DataCallback callback) {
    if (callback) callback(nullptr);
}

void OKMNetwork::getUserSettings(DataCallback callback) {
    if (callback) callback(nullptr);
}

void OKMNetwork::sendRequest(const std::string& text, const std::string& ids, FlagCallback) {
    // Without a comma find gives npos and substr takes the whole text: "12,34" and "12" both give
    // "12". An empty list, or one that starts with a comma, sends nothing.
    const std::string first = ids.substr(0, ids.find(','));
    if (first.empty()) return;
    OKConnect::api("messages.send", {{"friend_uid", first}, {"text", text}}, nullptr);
}

void OKMNetwork::isGroupMember(FlagCallback callback) {
    // Answered at once without asking the network.
    if (callback) callback(false);
}

void OKMNetwork::resetForTests() {
    // Letting go of the network makes the weak pointers expire, so replies still under way no
    // longer reach it.
    slot().reset();
}

namespace {
const vexel::TestReset resetsOKMNetwork{vexel::ResetStage::Services, &OKMNetwork::resetForTests};
}  // namespace

}  // namespace nestora

/*
 * Presents VK to the game as a social network: login state, friend lists, profiles and wall
 * sharing. Login and API calls go through the static VKConnect, whose token and expiry are read
 * afresh on each check, while uid is a copy taken in init() and finishLogin(). Friend lists need
 * two steps, ids first and then profiles, and getProfiles() turns those into SocApiUser records.
 * Sharing uses a web view of its own, held here until the bar above it is closed. Callbacks that
 * wait on a login, a friends list or that bar hold the network weakly, so they do nothing once it
 * is gone.
 */
#include "game/net/socialapi/Networks/vk/VKMNetwork.h"
#include "game/net/socialapi/Networks/ConnectorCalls.h"

#include <algorithm>

#include "game/gui/dialogs/CloseWebViewPanel.h"
#include "game/mobile/Config.h"
#include "game/net/Connection.h"
#include "game/net/IpManager.h"
#include "game/net/socialapi/Data/FriendsAppList.h"
#include "game/net/socialapi/Data/WallPostImageType.h"
#include "game/net/socialapi/KroSocApi.h"
#include "game/net/socialapi/NetworkEvent.h"
#include "game/net/socialapi/Networks/NetworkWebView.h"
#include "game/net/socialapi/Networks/QueryText.h"
#include "game/net/socialapi/Networks/vk/VKConnect.h"
#include "game/net/socialapi/SocialHosts.h"
#include "game/utils/LangData.h"
#include "game/utils/Log.h"
#include "protocol/JsonText.h"
#include "vexel/runtime/Clock.h"
#include "vexel/runtime/TestReset.h"
#include "vexel/services/SystemServices.h"

namespace nestora {

namespace {

std::shared_ptr<VKMNetwork>& slot() {
    // The instance lives in a function static, which is built on first use and so does not depend
    // on the initialisation order of other files.
    static std::shared_ptr<VKMNetwork> network;
    return network;
}

// The list of a reply's "response": a plain list, or the "items" of a record.
nlohmann::json responseList(const nlohmann::json& reply) {
    const auto it = reply.is_object() ? reply.find("response") : reply.end();
    // A reply that is not an object lands here too, since its iterator was set to end(). Both
    // {"response": [5, 7]} and {"response": {"count": 2, "items": [5, 7]}} give [5, 7], and other
    // shapes give an empty list.
    if (it == reply.end()) return nlohmann::json::array();
    if (it->is_array()) return *it;
    if (it->is_object() && it->contains("items") && (*it)["items"].is_array()) return (*it)["items"];
    return nlohmann::json::array();
}

}  // namespace

std::shared_ptr<VKMNetwork> VKMNetwork::shared() {
    auto& network = slot();
    if (!network) network.reset(new VKMNetwork());
    return network;
}

VKMNetwork::VKMNetwork() : APP_ID(VKConnect::app_id) {}

void VKMNetwork::init() {
    // The stored record must be read before uid is copied. An expired or missing record changes
    // nothing in VKConnect, so uid then takes whatever was there.
    VKConnect::sharedObject(false);
    uid = VKConnect::uid;
}

bool VKMNetwork::isTokenLife() const {
    // Both tests are needed: a refused call empties the token but leaves the expiry ahead. The
    // expiry second itself no longer counts, so with expires 1000 the token lives at 999,999 ms
    // and not at 1,000,000 ms.
    return !stateSession().empty() && VKConnect::expires > vexel::clock().epochMs() / 1000;
}

std::string VKMNetwork::stateSession() const {
    return VKConnect::access_token;
}

void VKMNetwork::LogIn() {
    // A live token skips the web view, and the login events are then dispatched before LogIn()
    // returns.
    if (isTokenLife()) {
        finishLogin();
        return;
    }
    // VKConnect keeps the completion in a static, so a strong pointer there would hold the network
    // alive for as long as a login stays open.
    std::weak_ptr<VKMNetwork> self = shared();
    VKConnect::connect([self] {
        if (auto network = self.lock()) network->finishLogin();
    });
}

void VKMNetwork::finishLogin() {
    VKConnect::closeWebView();
    // The id is copied before the events go out, so their listeners already find the new player in
    // uid.
    uid = VKConnect::uid;
    KroSocApi::GLOBAL_DISPATCHER().dispatchEventWith(NetworkEvent::API_READY);
    dispatcher().dispatchEventWith(NetworkEvent::LOGIN, false, vexel::Payload(nlohmann::json("login")));
    Config::setIsOnline(true);
}

void VKMNetwork::LogOut() {
    VKConnect::disconnect();
    // Log-out uses the same LOGIN event as login; listeners tell them apart by the payload,
    // "logout" or "login".
    dispatcher().dispatchEventWith(NetworkEvent::LOGIN, false, vexel::Payload(nlohmann::json("logout")));
}

void VKMNetwork::getAppUserInfo(UsersCallback callback) {
    getProfiles({uid}, std::move(callback));
}

void VKMNetwork::getAppFriends(IdsCallback callback) {
    // A call that fails or is refused never reaches this lambda, because VKConnect::onReply()
    // answers it without the completion. The callback then stays silent instead of getting an
    // empty list.
    VKConnect::api("friends.getAppUsers", nlohmann::json::object(),
                   [callback = std::move(callback)](const nlohmann::json& reply) {
                       if (callback) callback(responseList(reply));
                   });
}

void VKMNetwork::getAllFriends(UsersCallback callback) {
    std::weak_ptr<VKMNetwork> self = shared();
    VKConnect::api("friends.get", {{"count", FRIENDS_COUNT}},
                   [self, callback = std::move(callback)](const nlohmann::json& reply) {
                       std::vector<std::string> ids;
                       for (const auto& id : responseList(reply))
                           if (std::string text = idText(id); !text.empty()) ids.push_back(std::move(text));
                       // Every friend who plays is shown, also one beyond VK's first 50.
                       for (const auto& id : FriendsAppList::appFriends)
                           if (std::find(ids.begin(), ids.end(), id) == ids.end()) ids.push_back(id);
                       if (auto network = self.lock()) network->getProfiles(ids, callback);
                   });
}

void VKMNetwork::getProfiles(const std::vector<std::string>& uids, UsersCallback callback) {
    // With nobody to look up the callback gets an empty list at once, before this method returns
    // and without a call to VK.
    if (uids.empty()) {
        if (callback) callback({});
        return;
    }
    std::string joined;
    // The comma goes in front of each id but the first: 5, 7 and 9 become "5,7,9".
    for (const auto& id : uids) joined += (joined.empty() ? "" : ",") + id;
    VKConnect::api("users.get", {{"uids", joined}, {"fields", PROFILE_FIELDS}},
                   [callback = std::move(callback)](const nlohmann::json& reply) {
                       // VKConnect has already held back non-objects and set errors, so what is
                       // caught here is an object whose "response" is missing or not a list. The
                       // callback is not run; the preloader is ended instead, so it does not wait
                       // for profiles that will not come.
                       if (!reply.contains("response") || !reply["response"].is_array()) {
                           Log::add("VKM:", protocol::writeJson(reply.value("error", nlohmann::json()),
                                                                protocol::JsonCharset::Raw));
                           Connection::preLoaderFinish();
                           return;
                       }
                       std::vector<SocApiUser> users;
                       for (const auto& profile : reply["response"])
                           if (profile.is_object()) users.push_back(userFromProfile(profile));
                       if (callback) callback(users);
                   });
}

SocApiUser VKMNetwork::userFromProfile(const nlohmann::json& profile) {
    SocApiUser user;
    user.network_id = profileText(profile, "uid");
    user.first_name = profileText(profile, "first_name");
    user.last_name = profileText(profile, "last_name");
    const std::string photo = profileText(profile, "photo_medium");
    // A photo address containing one of the placeholder words is VK's stock picture, and the user
    // is given an empty photo instead.
    const bool placeholder =
        std::any_of(PLACEHOLDER_WORDS.begin(), PLACEHOLDER_WORDS.end(),
                    [&photo](const std::string& word) { return photo.find(word) != std::string::npos; });
    user.photo = placeholder ? std::string() : photo;
    const std::string sex = profileText(profile, "sex");
    // The value is compared as text: "1" is female, "2" is male, and anything else, a missing
    // member included, is unknown.
    user.sex = sex == "1" ? SocApiUser::FEMALE : sex == "2" ? SocApiUser::MALE : SocApiUser::UNKNOWN;
    user.bdate = profileText(profile, "bdate");
    return user;
}

void VKMNetwork::showInviteWindow() {
    sendRequest(LangData::get("trythisapp"));
}

std::string VKMNetwork::sharePageUrl(const std::string& message, const WallPostImageType& image) const {
    return SocialHosts::base("vk_site") + "/share.php?" +
           queryText({{"url", SocialHosts::base("vk_site") + "/app" + APP_ID},
                      {"title", LangData::get("NAME_GAME")},
                      {"description", message},
                      {"image", IpManager::getPostIp() + image.directUrl()},
                      {"noparse", "true"},
                      {"_fm", "1"}});
}

void VKMNetwork::sendNoticeOnWall(const std::string&, const std::string& message,
                                  const WallPostImageType& image, int32_t, std::function<void()> onOK,
                                  const std::string&) {
    // A new share replaces the callback of one still open, and the earlier callback is not run.
    onPosted_ = std::move(onOK);
    if (shareView_) shareView_->dispose();
    shareView_ = makeNetworkWebView();
    shareLocations_ =
        shareView_->onLocationChange([this](const std::string& location) { onShareLocation(location); });
    // The bar's panel is a shared instance, so its close handler must not assume the network still
    // exists.
    std::weak_ptr<VKMNetwork> self = shared();
    // Nothing tells a finished post: the bar's close ends the share, posted or not.
    CloseWebViewPanel::instance()->show(
        shareView_,
        [self] {
            auto network = self.lock();
            if (!network) return;
            network->shareLocations_.reset();
            if (network->shareView_) network->shareView_->dispose();
            network->shareView_.reset();
            // The view and the stored callback are cleared before the callback runs, so it may
            // start another share without having that one's view or callback wiped here.
            auto posted = std::move(network->onPosted_);
            network->onPosted_ = nullptr;
            if (posted) posted();
        },
        CloseWebViewPanel::NOTIFICATION_CONNECT);
    // Loading comes last, when the location listener and the bar are in place, so the first page
    // change is already watched.
    shareView_->loadURL(sharePageUrl(message, image));
}

void VKMNetwork::onShareLocation(const std::string& location) {
    if (!shareView_) return;
    // Pages of the share dialog pass. Any other location is stopped and stepped back from, which
    // keeps the player inside the dialog.
    if (location.find(SocialHosts::hostName("vk_site") + "/share.php") != std::string::npos) return;
    shareView_->stop();
    shareView_->historyBack();
}

void VKMNetwork::isGroupMember(FlagCallback callback) {
    // The answer is a fixed false, given before the method returns and without asking VK.
    if (callback) callback(false);
}

void VKMNetwork::gotoGroup() {
    // Without a configured group address this does nothing.
    if (KroSocApi::APP_GROUP_URL) vexel::SystemServices::instance().openUrl(*KroSocApi::APP_GROUP_URL);
}

void VKMNetwork::resetForTests() {
    // The next shared() builds a fresh network; callbacks that hold the old one weakly find
    // nothing once its last owner lets go.
    slot().reset();
}

namespace {
const vexel::TestReset resetsVKMNetwork{vexel::ResetStage::Services, &VKMNetwork::resetForTests};
}  // namespace

}  // namespace nestora

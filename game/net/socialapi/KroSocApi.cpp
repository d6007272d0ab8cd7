/*
 * Keeps the state of the active social network and runs the loading chain that follows a back
 * end's start. init() installs the back end and waits for API_READY; then the player, the ids of
 * the playing friends and all friends are requested in turn, each answer starting the next
 * request, until INIT_OK is dispatched. The network code and player id set along the way also name
 * and check the records in the offline store, so the key and id methods need init() to have run
 * first. The rest reads launch parameters or calls the hosting page.
 */
#include "game/net/socialapi/KroSocApi.h"

#include <algorithm>
#include <cctype>

#include "game/com/kontagent/KontagentApiWrapper.h"
#include "game/figures/JsonValue.h"
#include "game/net/socialapi/Data/FriendsAllList.h"
#include "game/net/socialapi/Data/FriendsAppList.h"
#include "game/net/socialapi/NetworkEvent.h"
#include "game/net/socialapi/Networks/MbgNetwork.h"
#include "game/net/socialapi/browser/SupportReport.h"
#include "game/statistics/MobileStats.h"
#include "game/utils/Log.h"
#include "game/utils/SharedManager.h"
#include "game/utils/SpritesUtils.h"

#include "vexel/codec/Digest.h"
#include "vexel/net/HttpClient.h"
#include "vexel/runtime/Clock.h"
#include "vexel/runtime/TestReset.h"
#include "vexel/textures/ImageDecoder.h"

namespace nestora {

std::string KroSocApi::network;
std::string KroSocApi::network_user_id = "null";
std::string KroSocApi::auth_key;
std::shared_ptr<ISocApiNetwork> KroSocApi::api;

namespace {

// Names from a network may hold broken UTF-8, on which a plain dump() would throw; the replace
// handler substitutes those bytes so that logging cannot stop the loading chain.
std::string jsonText(const nlohmann::json& value) {
    return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// Returns "" for a missing parameter as well as for an empty one; code that must tell them apart
// looks into the map itself.
std::string flashvar(const std::string& key) {
    const auto it = KroSocApi::flashvars.find(key);
    return it == KroSocApi::flashvars.end() ? std::string() : it->second;
}

// One record per network: the key belongs to the player id it was handed out to.
std::string authKeyStore() {
    return SharedManager::NETWORK_STORE_PREFIX + KroSocApi::network + "_auth_key";
}

std::string firstIdKey(const std::string& code) {
    return SharedManager::NETWORK_STORE_PREFIX + code + "_id";
}

}  // namespace

// Assigning the new subscription drops the one of an earlier init(). The signing key is left as it
// is; LogOut() is what clears it.
void KroSocApi::init(std::shared_ptr<ISocApiNetwork> backEnd, const std::string& networkCode) {
    apiReady_ =
        GLOBAL_DISPATCHER().addEventListener(NetworkEvent::API_READY, [](const GameEvent&) { onApiReady(); });
    api = std::move(backEnd);
    network = networkCode;
    iam = SocApiUser{};
    refreshUserId();
    // An empty code need not leave the game offline: a "network" launch parameter can still set
    // one.
    if (network.empty()) initNetwork(hasFlashvars_ ? std::optional(flashvars) : std::nullopt);
}

void KroSocApi::refreshUserId() {
    network_user_id = api ? api->getUserNetworkId() : "null";
}

// Each step asks the back end first and reports afterwards, so with a back end that answers at
// once the later steps run inside the earlier ones.
void KroSocApi::onApiReady() {
    // Makes the wait one-shot: a further API_READY loads nothing until init() subscribes again.
    apiReady_.reset();
    if (!api) return;
    refreshUserId();
    // This copy keeps the back end alive through the call even if a callback replaces api.
    auto backEnd = api;
    backEnd->getAppUserInfo([](const std::vector<SocApiUser>& users) { onUserInfo(users); });
    MobileStats::trackLogIn();
    KontagentApiWrapper::instance().trackEvent("INIT_API_COMPLETE");
}

void KroSocApi::onUserInfo(const std::vector<SocApiUser>& users) {
    Log::add("onUserInfo:", jsonText(nlohmann::json(users)));
    // An empty answer gives a default record, whose network_id "0" later tells submit_to_support()
    // that there is no player.
    iam = users.empty() ? SocApiUser{} : users.front();
    // The back end is checked again because the answer may arrive after it was removed; the chain
    // then ends without INIT_OK. With a back end that answers at once, INIT_OK goes out before
    // setUserData() below has run.
    if (api) api->getAppFriends([](const nlohmann::json& ids) { onAppFriends(ids); });
    MobileStats::setUserData(iam);
    KontagentApiWrapper::instance().trackEvent("GET_USERS_INFO_COMPLETE");
}

void KroSocApi::onAppFriends(const nlohmann::json& ids) {
    std::vector<std::string> texts;
    // Anything but an array counts as no playing friends, and the chain goes on.
    if (ids.is_array())
        for (const auto& id : ids) texts.push_back(JsonValue::toText(id));
    Log::add("app friends:", jsonText(nlohmann::json(texts)));
    FriendsAppList::appFriends = std::move(texts);
    FriendsAppList::reset();
    if (api) api->getAllFriends([](const std::vector<SocApiUser>& friends) { onAllFriends(friends); });
    // If all friends are delivered at once, FRIENDS_LIST_LOADED and INIT_OK precede this event, so
    // listeners must not count on the order.
    GLOBAL_DISPATCHER().dispatchEventWith(NetworkEvent::FRIENDS_APP_LIST_LOADED);
    KontagentApiWrapper::instance().trackEvent("GET_GAME_FRIENDS_INFO_COMPLETE");
}

void KroSocApi::onAllFriends(const std::vector<SocApiUser>& friends) {
    Log::add("all friends:", std::to_string(friends.size()));
    // Stored before the events, so that their listeners already find the list filled.
    FriendsAllList::setAllFriends(friends);
    GLOBAL_DISPATCHER().dispatchEventWith(NetworkEvent::FRIENDS_LIST_LOADED);
    KontagentApiWrapper::instance().trackEvent("GET_FRIENDS_INFO_COMPLETE");
    GLOBAL_DISPATCHER().dispatchEventWith(NetworkEvent::INIT_OK);
}

// Replaces the whole parameter map, then derives the group and application values for "vk", "fb"
// and "ok"; another code leaves those values untouched.
void KroSocApi::initNetwork(const std::optional<std::map<std::string, std::string>>& parameters) {
    if (!parameters) return;
    flashvars = *parameters;
    hasFlashvars_ = true;
    if (const auto it = flashvars.find("network"); it != flashvars.end()) network = it->second;
    if (network == _nVKONTAKTE) {
        auth_key = flashvar("auth_key");
        APP_GROUP_ID = flashvar("group_id");
        APP_GROUP_URL = "https://vk.com/club" + *APP_GROUP_ID;
        APP_URL = "https://vk.com/app" + flashvar("api_id");
    } else if (network == _nFACEBOOK) {
        APP_GROUP_URL = flashvar("group_url");
        APP_URL = "https://apps.facebook.com/nestora/";
    } else if (network == _nODNOKLASSNIKI) {
        // Without a "group_id" an earlier group stays in force, and with none at all no group
        // address is built.
        if (flashvars.count("group_id")) APP_GROUP_ID = flashvar("group_id");
        if (APP_GROUP_ID) APP_GROUP_URL = "https://ok.ru/group/" + *APP_GROUP_ID;
    }
}

std::optional<std::string> KroSocApi::language_iso3166_1_alpha_2() {
    const std::string code = language();
    // Counts bytes: "en_US" gives "EN", while "e" gives none.
    if (code.size() < 2) return std::nullopt;
    std::string upper = code.substr(0, 2);
    std::transform(upper.begin(), upper.end(), upper.begin(),
                   [](unsigned char c) { return std::toupper(c); });
    return upper;
}

void KroSocApi::saveSocUserData() {
    const auto found = checkConnectIsNetwork(network);
    Log::add("[SocUserData LogIn]", network, found.value_or(""));
    // Written only when nothing is stored, so logging in later with a different id does not
    // replace the first one.
    if (!found) SharedManager::setSettingOfflineData(firstIdKey(network), network_user_id);
}

std::optional<std::string> KroSocApi::checkConnectIsNetwork(const std::string& networkCode) {
    const auto stored = SharedManager::getSettingOfflineData(firstIdKey(networkCode));
    const std::string text = stored ? JsonValue::toText(*stored) : std::string();
    // An empty stored text counts as no id, which lets saveSocUserData() fill it.
    if (text.empty()) return std::nullopt;
    return text;
}

// Without an active network the key is used but not stored. The player id is stored beside it so
// that restoreAuthKey() can tell whose key it is; a second player on the same network overwrites
// the record.
void KroSocApi::keepAuthKey(const std::string& key) {
    auth_key = key;
    if (!hasNetwork()) return;
    SharedManager::setSettingOfflineData(authKeyStore(), {{"user_id", network_user_id}, {"auth_key", key}});
    SharedManager::flush();
}

void KroSocApi::restoreAuthKey() {
    if (!auth_key.empty() || !hasNetwork()) return;
    const auto stored = SharedManager::getSettingOfflineData(authKeyStore());
    // A record kept for player "7" is ignored while the current id is "8", so network_user_id must
    // be up to date before this call.
    if (!stored || !stored->is_object() || JsonValue::textAt(*stored, "user_id") != network_user_id) return;
    auth_key = JsonValue::textAt(*stored, "auth_key");
}

std::string KroSocApi::KT_network_user_id(const std::optional<std::string>& id) {
    // Only a missing argument falls back to the current id; an empty text is hashed as given.
    return std::to_string(vexel::crc32Of(id.value_or(network_user_id)));
}

bool KroSocApi::isMobile() {
    // MOBILE_SOC contains "", so without the first test an inactive network would count as mobile.
    return hasNetwork() && std::find(MOBILE_SOC.begin(), MOBILE_SOC.end(), network) != MOBILE_SOC.end();
}

bool KroSocApi::isMobage() {
    // Judged by the back end's type, not by the network code; a null api gives false.
    return dynamic_cast<const MbgNetwork*>(api.get()) != nullptr;
}

void KroSocApi::fbAction(const std::string& actionName, const std::string& name, const std::string& image,
                         const std::string& desc) {
    if (!isFb()) return;
    Log::add("fbAction(currently not working): " + actionName + ", " + name + ", " + image + ", " + desc);
}

void KroSocApi::submit_to_support() {
    const bool hasPlayer = iam.network_id != "0";
    const auto report =
        SupportReport::make(vexel::clock().epochMs(), network_user_id, hasPlayer ? &iam : nullptr);
    if (!page || !page->available()) return;
    // The upload is made only after the page has taken the record; if the popup fails, no
    // screenshot is taken.
    if (!page->call("bugreportPopup", nlohmann::json::array({report.record()}))) {
        Log::add("error: FAILED to submit_to_support()", "the page did not run bugreportPopup");
        return;
    }
    const auto screen = SpritesUtils::screenShot();
    // Preset for the case of no screenshot, in which the encoder never runs to report an error.
    std::string error = "no screenshot of the display";
    const auto jpeg =
        screen ? vexel::ImageDecoder::encodeJpeg(*screen, SupportReport::JPEG_QUALITY, &error) : std::nullopt;
    if (!jpeg) {
        Log::add("error: FAILED to submit_to_support()", error);
        return;
    }
    // Nothing waits for the answer: the upload finishes on its own.
    vexel::httpClient()
        .send(report.upload(std::string(jpeg->begin(), jpeg->end()), Log::getInstanse().getLog()),
              [](const vexel::HttpResponse& reply) {
                  if (!reply.succeeded())
                      Log::add("error: FAILED to submit_to_support()",
                               reply.transportOk() ? std::to_string(reply.status) : reply.errorMessage);
              })
        .release();
}

void KroSocApi::showCrearaDot() {
    if (_showCrearaDot_once || !page || !page->available()) return;
    if (page->call("showCrearaDot")) {
        Log::add("*** showCrearaDot OK ***");
        // Set only on success, so a failed call is tried again the next time this method is
        // called.
        _showCrearaDot_once = true;
    } else {
        Log::add("*** no creara pixel here :'( ***");
    }
}

std::string KroSocApi::getHttp() {
    if (!hasFlashvars_) return "http";
    const auto it = flashvars.find("http");
    return it == flashvars.end() ? "https" : it->second;
}

std::string KroSocApi::getVkReferrer() {
    return flashvar("referrer");
}

std::string KroSocApi::privateKey() {
    return flashvar("secret");
}

std::string KroSocApi::advId() {
    const std::string referrer = getVkReferrer();
    const auto underscore = referrer.find('_');
    // The test for npos is needed because npos + 1 wraps to 0 and would return the whole referrer.
    // "ad_12_3" gives "12_3".
    return underscore == std::string::npos ? std::string() : referrer.substr(underscore + 1);
}

bool KroSocApi::needToTrackLaunch() {
    const std::string value = flashvar("dont_track_launch");
    // Digits only: a missing value, "1.0" or "true" does not switch tracking off.
    const bool wholeNumber = !value.empty() && value.find_first_not_of("0123456789") == std::string::npos;
    return !(wholeNumber && JsonValue::toInt(nlohmann::json(value)) == 1);
}

void KroSocApi::resetForTests() {
    network.clear();
    network_user_id = "null";
    auth_key.clear();
    flashvars.clear();
    hasFlashvars_ = false;
    APP_GROUP_ID.reset();
    APP_GROUP_URL.reset();
    APP_URL.reset();
    iam = SocApiUser{};
    api.reset();
    apiReady_.reset();
    page.reset();
    _showCrearaDot_once = false;
    // The old hub goes with its listeners, after the API_READY subscription on it was dropped
    // above. The friend lists are not cleared here.
    hubSlot() = std::make_unique<EventHub>();
}

namespace {
const vexel::TestReset resetsKroSocApi{vexel::ResetStage::Services, &KroSocApi::resetForTests};
}  // namespace

}  // namespace nestora

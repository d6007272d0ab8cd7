/*
 * Serves the game when Odnoklassniki launches it with parameters: data requests go through
 * social_, and request boxes through ForticomAPI. The constructor builds social_ from the launch
 * values, offers the page its callbacks, picks the advertising mark and last of all starts ready_,
 * whose completion sends API_READY. Friend requests fetch ids first and then profiles;
 * getAllFriends also remembers its id list, from which getNotAppFriendsIds later works. A status
 * change waits in pendingStatus_ until the permission is known.
 */
#include "game/net/socialapi/Networks/ok/OKNetwork.h"

#include <algorithm>
#include <regex>

#include "game/figures/JsonValue.h"
#include "game/net/socialapi/Data/FriendsAppList.h"
#include "game/net/socialapi/Data/WallPostImageType.h"
#include "game/net/socialapi/KroSocApi.h"
#include "game/net/socialapi/NetworkEvent.h"
#include "game/net/socialapi/Networks/ok/ForticomAPI.h"
#include "game/utils/Log.h"
#include "vexel/services/SystemServices.h"

namespace nestora {

namespace {

std::string joined(const std::vector<std::string>& parts, const std::string& glue) {
    std::string out;
    for (size_t i = 0; i < parts.size(); ++i) out += (i ? glue : "") + parts[i];
    return out;
}

// Empty pieces are kept: "a,,b" gives three parts and "a," gives two, the last one empty. Only an
// empty text gives no parts at all.
std::vector<std::string> split(const std::string& text, char glue) {
    std::vector<std::string> parts;
    if (text.empty()) return parts;
    size_t start = 0;
    while (true) {
        const size_t end = text.find(glue, start);
        // For the last piece end is npos, and the huge length that results makes substr take the
        // rest of the text.
        parts.push_back(text.substr(start, end - start));
        if (end == std::string::npos) return parts;
        start = end + 1;
    }
}

// Entries that are not objects are skipped, and a reply that is not an array gives no users, so
// callers get a list in either case.
std::vector<SocApiUser> usersOf(const nlohmann::json& reply) {
    std::vector<SocApiUser> users;
    if (!reply.is_array()) return users;
    for (const auto& entry : reply)
        if (entry.is_object()) users.push_back(OKNetwork::userFromEntry(entry));
    return users;
}

}  // namespace

OKNetwork::OKNetwork(LaunchParameters launch, std::shared_ptr<IPageBridge> page)
    : launch_(std::move(launch)), page_(std::move(page)) {
    // The session keys and the signature of the launch stay out of the log.
    Log::add("[SOCIAL API] Init odnoklassniki network (" + launchValue("application_key") + " " +
             launchValue("logged_user_id") + ")");
    const std::string connection = launchValue("apiconnection");
    // Made before the page callbacks are registered and readiness is announced, because the
    // requests that follow need it.
    social_ = std::make_unique<SocialNetOK>(launchValue("application_key"), launchValue("api_server"),
                                            launchValue("session_key"), launchValue("session_secret_key"),
                                            connection);
    if (!connection.empty())
        bridgeConnected_ = ForticomAPI::addEventListener(ForticomAPI::CONNECTED, [](const GameEvent&) {});
    registerPageCallbacks();
    const Query custom = make_params_hash_from_query(launchValue("custom_args"));
    // The first key that has a value wins, and "ad" is tried first: "adv_id=5&ad=7" gives 7, while
    // "ad&adv_id=5" gives 5 because a bare "ad" has no value.
    for (const char* key : {"ad", "adv_id"}) {
        const auto it = custom.find(key);
        if (it != custom.end() && it->second) {
            ad_ = it->second;
            break;
        }
    }
    becomeReady();
}

OKNetwork::~OKNetwork() = default;

std::string OKNetwork::launchValue(const std::string& key) const {
    const auto it = launch_.find(key);
    return it == launch_.end() ? std::string() : it->second;
}

void OKNetwork::registerPageCallbacks() {
    if (!page_ || !page_->available()) return;
    // The page may keep the callbacks longer than the network lives; the weak token shows whether
    // `this` still exists before it is used.
    std::weak_ptr<int> alive = life_;
    page_->addCallback("showInviteWindow", [this, alive](const nlohmann::json&) {
        if (!alive.expired()) showInviteWindow();
    });
    page_->addCallback("gotoGroup", [this, alive](const nlohmann::json&) {
        if (!alive.expired()) gotoGroup();
    });
    // This one calls a static method and needs no token.
    page_->addCallback("submitToSupport", [](const nlohmann::json&) { submit_to_support(); });
}

void OKNetwork::becomeReady() {
    Log::add("[OK] Init odnoklassniki network]");
    // A missing page and a failed call are only logged, and the game becomes ready either way.
    if (!page_ || !page_->call("onOkApiReady")) Log::add("[OK] the page bridge is offline: onOkApiReady");
    // Subscribed before start, so the completion cannot pass unheard.
    readyDone_ =
        ready_.onComplete([] { KroSocApi::GLOBAL_DISPATCHER().dispatchEventWith(NetworkEvent::API_READY); });
    ready_.start();
}

void OKNetwork::getAppUserInfo(UsersCallback callback) {
    Log::add("[OK] getAppUserInfo]");
    // The player's own profile is asked for like any other, so the callback gets a list, normally
    // with one user.
    social_->getUsersData(getUserNetworkId(), [callback = std::move(callback)](const nlohmann::json& reply) {
        if (callback) callback(usersOf(reply));
    });
}

void OKNetwork::getAppFriends(IdsCallback callback) {
    social_->getAppFriends(
        [this, callback = std::move(callback)](const std::string& ids, const nlohmann::json&) {
            if (ids.empty()) {
                if (callback) callback(nlohmann::json::array());
                return;
            }
            // The ids are cut to one batch of profiles. The answer is then rebuilt from the
            // profiles received, so an id without a profile drops out of it.
            std::vector<std::string> first = split(ids, ',');
            if (first.size() > PROFILES_AT_ONCE) first.resize(PROFILES_AT_ONCE);
            getProfiles(first, [callback](const std::vector<SocApiUser>& users) {
                nlohmann::json found = nlohmann::json::array();
                for (const auto& user : users) found.push_back(user.network_id);
                if (callback) callback(found);
            });
        });
}

void OKNetwork::getAllFriends(UsersCallback callback) {
    social_->getAllFriends([this, callback = std::move(callback)](const std::string& ids) {
        if (ids.empty()) {
            allFriendIds_ = std::vector<std::string>();
            if (callback) callback({});
            return;
        }
        std::vector<std::string> list = split(ids, ',');
        // Cut before the game friends are added, so that the cut cannot remove them.
        if (list.size() > FIRST_FRIENDS) list.resize(FIRST_FRIENDS);
        const auto& appFriends = FriendsAppList::appFriends;
        // Many friends who play: ask about them rather than about the first of all friends.
        if (appFriends.size() > MANY_APP_FRIENDS) list = appFriends;
        // Adds the game friends not listed yet: 1,2 with game friends 2,3 becomes 1,2,3. When the
        // list was replaced by the game friends above, this adds nothing.
        for (const auto& id : appFriends)
            if (std::find(list.begin(), list.end(), id) == list.end()) list.push_back(id);
        // Kept for getNotAppFriendsIds, and stored before the profiles are requested, so it does
        // not depend on their reply.
        allFriendIds_ = list;
        getProfiles(list, callback);
    });
}

void OKNetwork::getProfiles(const std::vector<std::string>& uids, UsersCallback callback) {
    social_->getUsersData(joined(uids, ","), [callback = std::move(callback)](const nlohmann::json& reply) {
        if (callback) callback(usersOf(reply));
    });
}

void OKNetwork::sendNoticeOnWall(const std::string&, const std::string& message,
                                 const WallPostImageType& image, int32_t, std::function<void()>,
                                 const std::string&) {
    // Only the text and the name of the image are passed on; the user, the photo id and the
    // callback are not used.
    social_->sendNoticeOnWall(message, image.name());
}

void OKNetwork::getUserGroups(const std::string&, DataCallback callback) {
    if (callback) callback(nullptr);
}

void OKNetwork::getUserSettings(DataCallback callback) {
    if (callback) callback(nullptr);
}

void OKNetwork::sendRequest(const std::string& text, const std::string& ids, FlagCallback callback) {
    // Without ids a JSON null is passed instead of an empty string. Several ids stay one string,
    // in the form the caller gave them.
    ForticomAPI::showNotification(text, nullptr, ids.empty() ? nlohmann::json() : nlohmann::json(ids));
    // The box answers the player, not the game: the request counts as sent.
    if (callback) callback(true);
}

std::string OKNetwork::userABGroup() const {
    // Presence decides, not content: a launch parameter that is there but empty still wins over
    // the stored group.
    if (launch_.count("ab_group_letter")) return launchValue("ab_group_letter");
    return abGroup_.value_or("");
}

void OKNetwork::isGroupMember(FlagCallback callback) {
    social_->isGroupMember(getUserNetworkId(), KroSocApi::APP_GROUP_ID.value_or(""),
                           [callback = std::move(callback)](bool member) {
                               Log::add("[OK OK] is Groups.isMember", member ? "true" : "false");
                               if (callback) callback(member);
                           });
}

void OKNetwork::gotoGroup() {
    // Does nothing when no group address is set.
    if (KroSocApi::APP_GROUP_URL) vexel::SystemServices::instance().openUrl(*KroSocApi::APP_GROUP_URL);
}

std::string OKNetwork::inviterId() const {
    // The referer is taken as an inviter only when the launch came from a friend's invitation; for
    // other places the answer is empty.
    return launchValue("refplace") == "friend_invitation" ? launchValue("referer") : std::string();
}

std::vector<std::string> OKNetwork::getNotAppFriendsIds() const {
    std::vector<std::string> ids;
    // Empty until getAllFriends has been answered. The result covers the list remembered there,
    // not every friend: 1,2,3 with game friends 2,3 gives 1.
    if (!allFriendIds_) return ids;
    const auto& appFriends = FriendsAppList::appFriends;
    for (const auto& id : *allFriendIds_)
        if (std::find(appFriends.begin(), appFriends.end(), id) == appFriends.end()) ids.push_back(id);
    return ids;
}

void OKNetwork::hasSetStatus(const std::string& pattern, NumberCallback callback) {
    // The pattern is a regular expression, so a dot in it matches any character. An empty one
    // stands for the game's own page.
    const std::string wanted = pattern.empty() ? APP_PAGE : pattern;
    social_->getCurrentUser([wanted, callback = std::move(callback)](const nlohmann::json& reply) {
        // A flag in the form of a number: 1 when the pattern is found, however often, otherwise 0.
        int matches = 0;
        if (reply.is_object() && reply.contains("current_status")) {
            // The expression is built from the caller's text and throws when it is malformed; the
            // catch leaves 0, and the callback still runs.
            try {
                matches =
                    std::regex_search(JsonValue::textAt(reply, "current_status"), std::regex(wanted)) ? 1 : 0;
            } catch (const std::regex_error&) {
                Log::add("[OK] the status pattern is not a regular expression");
            }
        }
        if (callback) callback(matches);
    });
}

void OKNetwork::setStatus(const std::string& status, NumberCallback callback) {
    // Stored before the permission is asked about, since the answer leads to writePendingStatus.
    // There is one place for it, so a second call made before the first is written replaces it.
    pendingStatus_ = [this, status, callback = std::move(callback)] {
        social_->setStatus(status, [callback](bool) {
            if (callback) callback(1);
        });
    };
    std::weak_ptr<int> alive = life_;
    social_->hasAppPermission("SET_STATUS", [this, alive](bool granted) {
        if (alive.expired()) return;
        if (granted) {
            writePendingStatus();
            return;
        }
        // Listening starts before the box is shown, so the player's consent cannot arrive unheard.
        permissionGranted_ =
            social_->events().addEventListener(SocialNetOK::SET_STATUS, [this](const GameEvent&) {
                permissionGranted_.reset();
                writePendingStatus();
            });
        social_->showPermissions({"SET_STATUS"});
    });
}

void OKNetwork::writePendingStatus() {
    // Emptied before the write runs: a second grant then finds nothing to write, and a new status
    // set during the write is not lost.
    auto write = std::move(pendingStatus_);
    pendingStatus_ = nullptr;
    if (write) write();
}

// Tells a bare key from an empty value: "a=1&b&c=" gives a the text 1, b no value and c an empty
// text. A repeated key keeps its last value, text after a second "=" is dropped, and nothing is
// percent-decoded.
OKNetwork::Query OKNetwork::make_params_hash_from_query(const std::string& text) {
    Query query;
    for (const auto& pair : split(text, '&')) {
        const auto pieces = split(pair, '=');
        if (pieces.empty()) continue;
        query[pieces[0]] = pieces.size() > 1 ? std::optional(pieces[1]) : std::nullopt;
    }
    return query;
}

void OKNetwork::submit_to_support() {
    KroSocApi::submit_to_support();
}

SocApiUser OKNetwork::userFromEntry(const nlohmann::json& entry) {
    SocApiUser user;
    user.first_name = JsonValue::textAt(entry, "first_name");
    user.network_id = JsonValue::textAt(entry, "uid");
    user.last_name = JsonValue::textAt(entry, "last_name");
    user.photo = JsonValue::textAt(entry, "pic_1");
    // Three outcomes: a missing or null gender gives an empty text, "male" gives MALE, and any
    // other text gives FEMALE.
    if (entry.contains("gender") && !entry["gender"].is_null())
        user.sex = JsonValue::textAt(entry, "gender") == "male" ? SocApiUser::MALE : SocApiUser::FEMALE;
    else
        user.sex = "";
    user.bdate = JsonValue::textAt(entry, "birthday");
    return user;
}

}  // namespace nestora

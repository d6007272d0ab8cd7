/*
 * Serves the game's social calls in the browser from the page's launch parameters and from queries
 * to VK. The constructor opens the connection, reads the referrer and any friends list handed over
 * at launch, then reports readiness once, either directly or at the connection's handshake.
 * Queries go through `connection_`, and their callbacks turn VK's JSON into the game's records,
 * mostly answering a failure with an empty or zero result. Long lists (likes, wall posts) are read
 * page by page, with a timer from `later` between the pages. Callbacks that touch the object after
 * a wait first check `alive_`, since an answer may come after its destruction.
 */
#include "game/net/socialapi/Networks/vk/VKNetwork.h"

#include <algorithm>
#include <ctime>

#include "game/figures/JsonValue.h"
#include "game/net/socialapi/Data/WallPostImageType.h"
#include "game/net/socialapi/KroSocApi.h"
#include "game/net/socialapi/NetworkEvent.h"
#include "game/net/socialapi/Networks/vk/CustomEvent.h"
#include "game/utils/LangData.h"
#include "game/utils/LocalConnectionWrapper.h"
#include "game/utils/Log.h"
#include "vexel/runtime/Clock.h"
#include "vexel/runtime/Timer.h"
#include "vexel/services/SystemServices.h"

namespace nestora {

namespace {

constexpr const char* LOG_PREFIX = "[VKNetwork SOCIAL API] ";
constexpr int64_t LIKES_PAGE = 1000;
constexpr int32_t WALL_PAGE = 100;
// Wall reading ends after three pages of `WALL_PAGE` posts, however long the wall is.
constexpr int32_t WALL_MOST = 300;

// `rfind` with position 0 tries only the start of the text, so a long text is not scanned.
bool startsWith(const std::string& text, const std::string& prefix) {
    return text.rfind(prefix, 0) == 0;
}

std::string withoutScheme(const std::string& url) {
    const auto at = url.find("://");
    return at == std::string::npos ? url : url.substr(at + 3);
}

// Keeps empty parts and returns at least one: "a||b" gives "a", "" and "b", and an empty text
// gives one empty part. Callers therefore test the number of parts before they take a later one.
std::vector<std::string> split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    size_t from = 0;
    for (size_t at; (at = text.find(separator, from)) != std::string::npos; from = at + 1)
        parts.push_back(text.substr(from, at - from));
    parts.push_back(text.substr(from));
    return parts;
}

int32_t currentYear() {
    const std::time_t now = static_cast<std::time_t>(vexel::clock().epochMs() / 1000);
    std::tm local{};
    localtime_r(&now, &local);
    // `tm_year` counts from 1900, so 124 stands for 2024.
    return local.tm_year + 1900;
}

}  // namespace

VKNetwork::VKNetwork(Launch launch, std::shared_ptr<IPageBridge> page, LocalChannelFactory channels)
    : launch_(std::move(launch)),
      page_(std::move(page)),
      connection_(std::make_unique<APIConnection>(std::move(channels))) {
    Log::add(std::string(LOG_PREFIX) + "Init vk network (api_id: " + launchValue("api_id") +
             ", viewer_id: " + launchValue("viewer_id") + ")");
    // The listener is added before `start`, so that a handshake that completes during `start` is
    // not missed.
    connInit_ = connection_->events().addEventListener(CustomEvent::CONN_INIT,
                                                       [this](const GameEvent&) { becomeReady(); });
    connection_->start(launch_);
    readReferrer();
    // Tested by presence, not by content: without the parameter `friends_` stays unset and
    // `getAllFriends` asks VK.
    if (launch_.count("api_result")) {
        // The last argument turns exceptions off: broken JSON gives a discarded value, which is no
        // object and so falls to the else branch.
        const auto parsed = nlohmann::json::parse(launchValue("api_result"), nullptr, false);
        if (parsed.is_object() && parsed.contains("response") && parsed["response"].is_array()) {
            friends_ = parsed["response"];
        } else {
            // An unusable answer still sets `friends_`, to an empty list, so `getAllFriends` then
            // answers with no friends instead of sending a query.
            friends_ = nlohmann::json::array();
            Log::add("[error parse data] {VKNetwork 86}");
        }
    }
    // Without a channel no handshake will come, so readiness is reported here; with one it waits
    // for `CONN_INIT`.
    if (!connection_->hasChannel()) becomeReady();
    if (page_ && page_->available()) {
        // The callback captures nothing of this object, so the page may keep it longer than the
        // network lives.
        if (!page_->addCallback("submitToSupport", [](const nlohmann::json&) { submit_to_support(); }))
            Log::add(std::string(LOG_PREFIX) + "the page bridge is offline: submitToSupport");
    }
}

// The guards in the callbacks test whether their weak pointer has expired. `alive_` is the last
// member declared, so it is destroyed first, and a callback that runs while the timers or the
// connection are being torn down already finds it expired. Keep it last.
VKNetwork::~VKNetwork() {
    *alive_ = false;
}

// A missing parameter and an empty one look the same here; where the difference matters,
// `launch_.count` is asked instead.
std::string VKNetwork::launchValue(const std::string& key) const {
    const auto it = launch_.find(key);
    return it == launch_.end() ? std::string() : it->second;
}

// Sorts the launch referrer into one of three kinds; any other text leaves `referrer_` at 0 and
// the optional fields unset.
void VKNetwork::readReferrer() {
    const std::string text = launchValue("referrer");
    const int32_t userId = JsonValue::toInt(nlohmann::json(launchValue("user_id")));
    if (text == "notification" || text == "request" || text == "join_request") {
        // Only another player counts as referrer: the viewer's own id, zero and negative ids are
        // passed over.
        if (launchValue("user_id") != launchValue("viewer_id") && userId > 0) referrer_ = userId;
    } else if (startsWith(text, "ad_")) {
        ad_ = text;
        // The part after the first bar is the group: "ad_spring|b" splits into "spring" and "b",
        // so `ad_` keeps the whole text and `abGroup_` becomes "b". Without a bar there is one
        // part and the group stays unset.
        const auto fields = split(text.substr(3), '|');
        if (fields.size() > 1) abGroup_ = fields[1];
    } else if (startsWith(text, "ab_")) {
        abGroup_ = text.substr(3);
    }
}

void VKNetwork::becomeReady() {
    // Both the constructor and the handshake can lead here; the flag lets the page call and the
    // event go out once.
    if (ready_) return;
    ready_ = true;
    Log::add("[OK] Init vk network]");
    // With no page, or one that is not available, the condition is true without a call. The
    // failure is only logged: the game becomes ready all the same.
    if (page_ && page_->available() ? !page_->call("onVkApiReady") : true)
        Log::add(std::string(LOG_PREFIX) + "the page bridge is offline: onVkApiReady");
    // The event comes from a timer, not from within the constructor, so listeners can still be
    // added after the object is made.
    later(READY_DELAY_MS, [] { KroSocApi::GLOBAL_DISPATCHER().dispatchEventWith(NetworkEvent::API_READY); });
}

// Runs `fn` once after `ms`. The timer and its subscription are kept together in `timers_`,
// because both must live until it fires. Finished pairs are dropped at the next call, which keeps
// the list from growing with every page read.
void VKNetwork::later(double ms, std::function<void()> fn) {
    std::erase_if(timers_, [](const auto& t) { return !t.first->running(); });
    auto timer = std::make_unique<vexel::Timer>(ms, 1);
    auto done = timer->onComplete(std::move(fn));
    timer->start();
    timers_.emplace_back(std::move(timer), std::move(done));
}

std::string VKNetwork::getUserNetworkId() const {
    return launchValue("viewer_id");
}

std::string VKNetwork::loginProof() const {
    return launchValue("auth_key");
}

// Takes three shapes of error: an object with "error_msg", a plain string, or anything else, which
// is logged as raw JSON. Being static, it can be passed as an error handler without tying the
// query to this object's lifetime.
void VKNetwork::logFailure(const nlohmann::json& error) {
    const std::string message = error.is_object() && error.contains("error_msg")
                                    ? JsonValue::toText(error["error_msg"])
                                    : (error.is_string() ? error.get<std::string>() : error.dump());
    Log::add(std::string(LOG_PREFIX) + message);
}

SocApiUser VKNetwork::userOf(const nlohmann::json& entry) {
    SocApiUser user;
    user.first_name = JsonValue::textAt(entry, "first_name");
    user.network_id = JsonValue::textAt(entry, "uid");
    user.last_name = JsonValue::textAt(entry, "last_name");
    user.photo = JsonValue::textAt(entry, "photo_medium");
    const int32_t sex = JsonValue::intAt(entry, "sex");
    // VK gives 1 for female and 2 for male; 0, or no usable value, becomes `UNKNOWN`.
    user.sex = sex == 1 ? SocApiUser::FEMALE : sex == 2 ? SocApiUser::MALE : SocApiUser::UNKNOWN;
    user.online = JsonValue::intAt(entry, "online");
    if (entry.contains("bdate")) {
        // Day.month.year; a date without its year gives no year.
        const auto parts = split(JsonValue::textAt(entry, "bdate"), '.');
        // "5.3.1990" has three parts and gives "1990"; "5.3" has two and gives an empty text.
        user.bdate = parts.size() > 2 ? parts[2] : std::string();
    } else {
        // An entry with no birth date at all gets the current year, unlike one that only hides its
        // year.
        user.bdate = std::to_string(currentYear());
    }
    return user;
}

// Shared by the queries that answer with users. The callback is moved into one shared holder
// because the success and the error handler both need it. A failure is logged and answered with an
// empty list, so the caller cannot tell it from a result without users.
void VKNetwork::usersQuery(const std::string& method, nlohmann::json params, UsersCallback callback) {
    auto answer = std::make_shared<UsersCallback>(std::move(callback));
    connection_->api(
        method, std::move(params),
        [answer](const nlohmann::json& response) {
            std::vector<SocApiUser> users;
            if (response.is_array())
                for (const auto& entry : response)
                    if (entry.is_object()) users.push_back(userOf(entry));
            (*answer)(users);
        },
        [answer](const nlohmann::json& error) {
            logFailure(error);
            (*answer)({});
        });
}

void VKNetwork::getAppUserInfo(UsersCallback callback) {
    // The player is read like any other profile, so the callback gets a list, with one record when
    // all goes well.
    getProfiles({getUserNetworkId()}, std::move(callback));
}

void VKNetwork::getAppFriends(IdsCallback callback) {
    auto answer = std::make_shared<IdsCallback>(std::move(callback));
    connection_->api(
        "friends.getAppUsers", nlohmann::json::object(),
        [answer](const nlohmann::json& response) {
            (*answer)(response.is_array() ? response : nlohmann::json::array());
        },
        [answer](const nlohmann::json& error) {
            logFailure(error);
            (*answer)(nlohmann::json::array());
        });
}

// With a list from the launch parameters the callback runs before this method returns; otherwise
// it runs when VK's answer arrives. Callers must cope with both orders.
void VKNetwork::getAllFriends(UsersCallback callback) {
    if (friends_) {
        std::vector<SocApiUser> users;
        for (const auto& entry : *friends_)
            if (entry.is_object()) users.push_back(userOf(entry));
        callback(users);
        return;
    }
    usersQuery("friends.get", {{"fields", "uid,first_name,last_name,photo_medium,sex"}}, std::move(callback));
}

void VKNetwork::getProfiles(const std::vector<std::string>& uids, UsersCallback callback) {
    // Nothing to ask for is answered at once, without a query.
    if (uids.empty()) {
        callback({});
        return;
    }
    std::string joined;
    // Builds the comma list VK expects: ids 7 and 8 become "7,8".
    for (const auto& id : uids) joined += (joined.empty() ? "" : ",") + id;
    usersQuery("users.get",
               {{"uids", joined}, {"fields", "uid,first_name,last_name,photo_medium,sex,birthdate,online"}},
               std::move(callback));
}

void VKNetwork::showInviteWindow() {
    // Opens the box in the container; whether anyone was invited is not reported back.
    connection_->callMethod("showInviteBox");
}

void VKNetwork::sendNoticeOnWall(const std::string& user_id, const std::string& message,
                                 const WallPostImageType& image, int32_t, std::function<void()>,
                                 const std::string&) {
    // The link names the production page whatever `api_id` the game runs under. `wallPage` accepts
    // that page as well as the application's own.
    const std::string text = message + " " + PRODUCTION_APP_PAGE + "?ad_id=post_" + image.name();
    connection_->api(
        "wall.post", {{"owner_id", user_id}, {"message", text}, {"attachments", image.photoVkId()}},
        [](const nlohmann::json&) {}, &VKNetwork::logFailure);
}

// The callback is a signal, not a result: it is called with null when the game's group is among
// the player's groups. In the other cases (not a member, no group configured, a failed query) it
// is not called at all, so nothing may wait for it.
void VKNetwork::getUserGroups(const std::string& userId, DataCallback callback) {
    connection_->api(
        "groups.get", {{"uid", userId}},
        [callback](const nlohmann::json& response) {
            if (!KroSocApi::APP_GROUP_ID || !response.is_array()) return;
            const nlohmann::json group = *KroSocApi::APP_GROUP_ID;
            if (std::any_of(response.begin(), response.end(),
                            [&](const nlohmann::json& id) { return JsonValue::sameValue(id, group); }))
                callback(nullptr);
        },
        &VKNetwork::logFailure);
}

void VKNetwork::getUserSettings(DataCallback callback) {
    connection_->api(
        "getUserSettings", nlohmann::json::object(),
        [callback](const nlohmann::json& response) {
            // Tests a single bit of the mask: 257 has it and calls back, 255 does not. As with the
            // groups, silence means no or a failure.
            if (JsonValue::toInt(response) & 256) callback(nullptr);
        },
        &VKNetwork::logFailure);
}

void VKNetwork::sendRequest(const std::string& text, const std::string& ids, FlagCallback callback) {
    // On a local host no box is opened and the request counts as sent.
    if (LocalConnectionWrapper::isLocalhost()) {
        if (callback) callback(true);
        return;
    }
    // A new request drops the listeners of an earlier one still unanswered, whose callback then is
    // never called.
    requestBox_.clear();
    std::weak_ptr<bool> alive = alive_;
    for (const char* name : {"onRequestSuccess", "onRequestCancel", "onRequestFail"}) {
        // Each listener keeps its own copy of the event name, from which it later tells success
        // from cancel and failure.
        const std::string type = name;
        requestBox_.push_back(
            connection_->events().addEventListener(type, [this, alive, type, callback](const GameEvent&) {
                if (alive.expired()) return;
                // The first answer ends the box: the other two are not heard any more.
                auto subscriptions = std::move(requestBox_);
                // The old subscriptions live in the local variable until the handler returns. The
                // member is emptied before the callback runs, so a callback that sends another
                // request fills a fresh list, which is not cleared afterwards.
                requestBox_.clear();
                Log::add(std::string(LOG_PREFIX) + type);
                if (callback) callback(type == "onRequestSuccess");
            }));
    }
    // The box takes the ids first and the text second, the reverse of this method's parameters.
    connection_->callMethod("showRequestBox", nlohmann::json::array({ids, text}));
}

// Stricter than `readReferrer`: a "notification" sets `referrer_` but names no inviter here.
std::string VKNetwork::getInvater() const {
    const std::string text = launchValue("referrer");
    const std::string userId = launchValue("user_id");
    if ((text == "request" || text == "join_request") && userId != launchValue("viewer_id") &&
        JsonValue::toInt(nlohmann::json(userId)) > 0)
        return userId;
    return {};
}

std::string VKNetwork::getLanguage() const {
    return LangData::RU;
}

std::string VKNetwork::userABGroup() const {
    // The launch parameter wins whenever it is present, even when empty, and so also over a group
    // set by `setUserABGroup`.
    if (launch_.count("ab_group_letter")) return launchValue("ab_group_letter");
    return abGroup_.value_or("");
}

void VKNetwork::isGroupMember(FlagCallback callback) {
    Log::add("[VK] is Groups.isMember");
    auto answer = std::make_shared<FlagCallback>(std::move(callback));
    connection_->api(
        "groups.isMember",
        {{"user_id", getUserNetworkId()},
         {"group_id", KroSocApi::APP_GROUP_ID.value_or("")},
         {"extended", 1},
         {"v", "5.3"}},
        [answer](const nlohmann::json& response) {
            // With "extended" the answer is an object holding "member"; any other shape counts as
            // not a member, and so does a failure.
            Log::add("[VK OK] is Groups.isMember", response.dump());
            (*answer)(response.is_object() && JsonValue::intAt(response, "member") != 0);
        },
        [answer](const nlohmann::json& error) {
            Log::add("[VK] is Groups.isMember ERROR", error.dump());
            (*answer)(false);
        });
}

void VKNetwork::gotoGroup() {
    // Does nothing when no group address is configured.
    if (KroSocApi::APP_GROUP_URL) vexel::SystemServices::instance().openUrl(*KroSocApi::APP_GROUP_URL);
}

std::string VKNetwork::appPage() const {
    return APP_PAGE_PREFIX + launchValue("api_id");
}

void VKNetwork::isLikedTheApp(Answer callback, bool returnAllArray, double iterationsTimeOut) {
    Log::add("[VK] likes.getList");
    // Starts with an empty list and a total of -1, which means not known yet.
    likesPage(std::make_shared<std::vector<int64_t>>(), -1, std::move(callback), returnAllArray,
              iterationsTimeOut);
}

// Reads one page of likes and schedules the next. `read` is shared by all the pages and its size
// is the next offset: with 2500 likes and full pages the offsets are 0, 1000 and 2000, and the
// third answer completes the list.
void VKNetwork::likesPage(std::shared_ptr<std::vector<int64_t>> read, int64_t total, Answer callback,
                          bool returnAllArray, double waitMs) {
    const auto listOrZero = [read, returnAllArray]() -> nlohmann::json {
        return returnAllArray ? nlohmann::json(*read) : nlohmann::json(0);
    };
    std::weak_ptr<bool> alive = alive_;
    connection_->api(
        "likes.getList",
        {{"type", "sitepage"},
         {"owner_id", launchValue("api_id")},
         {"item_id", 100},
         {"page_url", appPage()},
         {"filter", "likes"},
         {"friends_only", "1"},
         {"extended", "0"},
         {"offset", std::to_string(read->size())},
         {"count", std::to_string(LIKES_PAGE)},
         {"v", "5.3"}},
        [this, alive, read, total, callback, returnAllArray, waitMs,
         listOrZero](const nlohmann::json& response) {
            if (alive.expired()) return;
            // The total is taken from the first page and handed on, so a count that changes
            // between pages does not move the goal.
            const int64_t count = total < 0 ? JsonValue::intAt(response, "count") : total;
            if (count <= 0) return callback(listOrZero());
            const nlohmann::json items = response.is_object() && response.contains("items")
                                             ? response["items"]
                                             : nlohmann::json::array();
            const int64_t viewer = JsonValue::toInt(nlohmann::json(getUserNetworkId()));
            if (items.is_array())
                for (const auto& id : items) read->push_back(JsonValue::toInt(id));
            // When only yes or no is wanted, reading ends as soon as the player's id turns up.
            if (!returnAllArray && std::find(read->begin(), read->end(), viewer) != read->end())
                return callback(1);
            // An empty page must end the reading: the offset would not move and the same query
            // would repeat for ever.
            if (static_cast<int64_t>(read->size()) >= count || !items.is_array() || items.empty())
                return callback(listOrZero());
            later(waitMs, [this, alive, read, count, callback, returnAllArray, waitMs] {
                if (!alive.expired()) likesPage(read, count, callback, returnAllArray, waitMs);
            });
        },
        [callback](const nlohmann::json&) { callback(0); });
}

void VKNetwork::wallGet(int32_t offset, int32_t count, Answer callback) {
    connection_->api("wall.get",
                     {{"owner_id", getUserNetworkId()},
                      {"offset", offset},
                      {"count", count},
                      {"filter", "owner"},
                      {"extended", 0},
                      {"v", "5.3"}},
                     callback, [callback](const nlohmann::json& error) {
                         Log::add("[VK] WALL.get Error", error.dump());
                         // An error reaches the same callback as null, which `wallPage` treats as
                         // an unusable reply.
                         callback(nullptr);
                     });
}

void VKNetwork::hasTellFriends(std::function<void(int32_t)> callback) {
    wallPage(0, -1, std::move(callback));
}

// Looks through one page of posts for a link to the game and schedules the next page if there is
// none. `total` is -1 on the first page, as in `likesPage`.
void VKNetwork::wallPage(int32_t offset, int64_t total, std::function<void(int32_t)> callback) {
    std::weak_ptr<bool> alive = alive_;
    wallGet(offset, WALL_PAGE, [this, alive, offset, total, callback](const nlohmann::json& reply) {
        if (alive.expired()) return;
        // Null from a failed query, a reply without posts and a count of zero all end the search
        // with 0.
        const bool usable = reply.is_object() && reply.contains("items") && reply["items"].is_array() &&
                            JsonValue::intAt(reply, "count") > 0;
        if (!usable) {
            Log::add("[VK] hasTellFriends Error", reply.dump());
            return callback(0);
        }
        const int64_t count = total < 0 ? JsonValue::intAt(reply, "count") : total;
        const std::string ownPage = withoutScheme(appPage());
        const std::string gamePage = withoutScheme(PRODUCTION_APP_PAGE);
        const auto& posts = reply["items"];
        for (const auto& post : posts) {
            if (!post.is_object() || !post.contains("attachments") || !post["attachments"].is_array())
                continue;
            for (const auto& attachment : post["attachments"]) {
                if (!attachment.is_object() || !attachment.contains("link")) continue;
                const std::string url = JsonValue::textAt(attachment["link"], "url");
                // A search within the address, so a link with parameters after the page name
                // matches too.
                if (url.find(ownPage) != std::string::npos || url.find(gamePage) != std::string::npos)
                    return callback(1);
            }
        }
        const int32_t read = offset + static_cast<int32_t>(posts.size());
        // Ends at the wall's end, at the limit, or at an empty page, which would not advance the
        // offset. A wall of 250 posts ends with read = 250 after three full or partial pages; one
        // of 1000 ends at 300.
        if (read >= count || read >= WALL_MOST || posts.empty()) return callback(0);
        later(PAGE_WAIT_MS, [this, alive, read, count, callback] {
            if (!alive.expired()) wallPage(read, count, callback);
        });
    });
}

void VKNetwork::submit_to_support() {
    KroSocApi::submit_to_support();
}

}  // namespace nestora

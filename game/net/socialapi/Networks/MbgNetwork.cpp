/*
 * Talks to the page through numbered handlers: callPage sends an operation with an id, and
 * onComplete uses the id that comes back as an index into handlers_. Construction starts a chain
 * in which the "me" answer fills player_ and asks for the friends, and the friends answer fills
 * the lists and starts the timer that sends API_READY. The getters hand out whatever these answers
 * have stored so far, so before API_READY the friends lists may still be empty. Posts are stamped
 * per player in the offline settings, where canPost looks for them.
 */
#include "game/net/socialapi/Networks/MbgNetwork.h"

#include <algorithm>
#include <cctype>
#include <regex>

#include "game/figures/JsonValue.h"
#include "game/net/Connection.h"
#include "game/net/socialapi/Data/WallPostImageType.h"
#include "game/net/socialapi/KroSocApi.h"
#include "game/net/socialapi/NetworkEvent.h"
#include "game/utils/LangData.h"
#include "game/utils/Log.h"
#include "game/utils/SharedManager.h"
#include "protocol/SignedText.h"
#include "vexel/codec/Digest.h"
#include "vexel/runtime/Clock.h"
#include "vexel/services/SystemServices.h"

namespace nestora {

namespace {

// Joins the digits found anywhere in the text, so "a1b22" gives "122". The characters are read as
// unsigned because isdigit is undefined for negative values.
std::string digitsOf(const std::string& text) {
    std::string digits;
    for (const unsigned char c : text)
        if (std::isdigit(c)) digits += static_cast<char>(c);
    return digits;
}

// A null answer or a list entry that is no object reads as "" for every key, so callers need no
// check of their own.
std::string textOf(const nlohmann::json& record, const char* key) {
    return record.is_object() ? JsonValue::textAt(record, key) : std::string();
}

}  // namespace

MbgNetwork::MbgNetwork(LaunchParameters launch, std::shared_ptr<IPageBridge> page) : page_(std::move(page)) {
    const auto user = launch.find("user_id");
    // The launch id serves until the "me" answer replaces the whole record in onPlayer.
    player_.network_id = user == launch.end() ? std::string() : user->second;
    // Started before the bridge check, so the referrer is asked for even when there is no page.
    askReferrerDone_ = askReferrer_.onComplete([] { Connection::getMbgRefferer(); });
    askReferrer_.start();
    if (!page_ || !page_->available()) {
        Log::add("[MBG] the page bridge is not available");
        return;
    }
    // The page is shared and may outlive this object. The callbacks hold life_ only weakly, so
    // once the object is gone they find it expired and never touch `this`.
    std::weak_ptr<int> alive = life_;
    page_->addCallback("onComplete", [this, alive](const nlohmann::json& args) {
        if (!alive.expired()) onComplete(args);
    });
    page_->addCallback("onError", [this, alive](const nlohmann::json& args) {
        if (!alive.expired()) onError(args);
    });
    // Asked only after both callbacks are registered, so even an immediate answer is heard. This
    // first handler gets id 0.
    callPage("me", handlerId("player", [this](const nlohmann::json& answer) { onPlayer(answer); }),
             nlohmann::json::object());
}

MbgNetwork::~MbgNetwork() = default;

// For a known name the old id is returned and the new handler is dropped, so a handler must not
// capture anything that differs from call to call. Entries are never removed or reordered, which
// keeps every id given to the page valid.
int MbgNetwork::handlerId(const std::string& name, Handler handler) {
    const auto known = std::find(handlerNames_.begin(), handlerNames_.end(), name);
    if (known != handlerNames_.end()) return static_cast<int>(known - handlerNames_.begin());
    handlerNames_.push_back(name);
    handlers_.push_back(std::move(handler));
    return static_cast<int>(handlers_.size()) - 1;
}

void MbgNetwork::callPage(const std::string& operation, int id, const nlohmann::json& params) {
    // Null means that no second argument is sent, while an empty object still is one: "me" goes
    // out with [0, {}], "getFriends" with [1].
    const bool withParams = !params.is_null();
    Log::add("mobage." + operation + "(" + std::to_string(id) + (withParams ? ", " + params.dump() : "") +
             ")");
    nlohmann::json args = nlohmann::json::array({id});
    if (withParams) args.push_back(params);
    if (page_) page_->call("mobage." + operation, args);
}

void MbgNetwork::onComplete(const nlohmann::json& args) {
    // A missing id becomes null and is turned away by the integer check below; a missing answer
    // reaches the handler as null.
    const nlohmann::json id = args.is_array() && !args.empty() ? args[0] : nlohmann::json();
    const nlohmann::json answer = args.is_array() && args.size() > 1 ? args[1] : nlohmann::json();
    Log::add("API complete:", answer.dump(), "callbackId:", id.dump());
    if (!id.is_number_integer()) return;
    const auto index = id.get<int64_t>();
    // Ids come from the page, so the range is checked before indexing. An answer carrying
    // NO_HANDLER (-1) also ends here.
    if (index < 0 || index >= static_cast<int64_t>(handlers_.size())) return;
    handlers_[static_cast<size_t>(index)](answer);
}

void MbgNetwork::onError(const nlohmann::json& args) {
    // The error may come wrapped in an argument list or bare; both forms are accepted.
    const nlohmann::json error = args.is_array() && !args.empty() ? args[0] : args;
    Log::add("API error:", error.dump());
    // A post the page reports as failed still counts, so the player is not asked again at once.
    if (textOf(error, "method") == "post") recordPost();
}

SocApiUser MbgNetwork::userFromEntry(const nlohmann::json& entry) {
    SocApiUser user;
    user.first_name = textOf(entry, "name");
    user.network_id = digitsOf(textOf(entry, "id"));
    user.last_name = "";
    user.photo = URL_PROXY + textOf(entry, "avatar");
    // An absent sex leaves the record's default in place.
    if (const std::string sex = textOf(entry, "sex"); !sex.empty())
        user.sex = sex == "male" ? SocApiUser::MALE : SocApiUser::FEMALE;
    if (entry.is_object() && entry.contains("birthday"))
        user.bdate = convertBirthday(textOf(entry, "birthday"));
    return user;
}

void MbgNetwork::onPlayer(const nlohmann::json& answer) {
    player_ = userFromEntry(answer);
    callPage("getFriends",
             handlerId("friends", [this](const nlohmann::json& friends) { onFriends(friends); }));
}

void MbgNetwork::onFriends(const nlohmann::json& answer) {
    // Any other answer, such as null, adds no friends, but the ready timer below still starts, so
    // the game is not left waiting. For an object the loop visits its member values.
    if (answer.is_array() || answer.is_object()) {
        for (const auto& entry : answer) {
            Log::add("Friend:", entry.dump());
            SocApiUser user = userFromEntry(entry);
            // value() throws on a non-object, hence the check before it. The comparison is between
            // JSON values, so only a real true counts, not 1 or "true".
            const bool hasApp = entry.is_object() && entry.value("hasApp", nlohmann::json(false)) == true;
            (hasApp ? appFriends_ : otherFriends_).push_back(user.network_id);
            // Moved last, because the line above still reads the id from the record.
            allFriends_.push_back(std::move(user));
        }
    }
    readyDone_ =
        ready_.onComplete([] { KroSocApi::GLOBAL_DISPATCHER().dispatchEventWith(NetworkEvent::API_READY); });
    ready_.start();
}

void MbgNetwork::getAppUserInfo(UsersCallback callback) {
    if (callback) callback({player_});
}

void MbgNetwork::getAppFriends(IdsCallback callback) {
    if (callback) callback(nlohmann::json(appFriends_));
}

void MbgNetwork::getAllFriends(UsersCallback callback) {
    if (callback) callback(allFriends_);
}

void MbgNetwork::getProfiles(const std::vector<std::string>& uids, UsersCallback callback) {
    Log::add("getProfiles", nlohmann::json(uids).dump());
    // The page has no profile query: only the empty question is answered.
    if (uids.empty() && callback) callback({});
}

void MbgNetwork::showInviteWindow() {
    // Only an invite for opening a location waits for the answer. The flag is cleared below before
    // the page is called, so it covers a single invite.
    const int id = showInviteForOpen
                       ? handlerId("invite", [this](const nlohmann::json& answer) { onInvited(answer); })
                       : NO_HANDLER;
    showInviteForOpen = false;
    callPage("inviteFriends", id);
}

void MbgNetwork::onInvited(const nlohmann::json& answer) {
    Log::add("showInviteForOpen Invite frind");
    std::string ids;
    // Ids "12" and "34" become "12,34". An answer that is no list is reported to the server as an
    // empty text.
    if (answer.is_array())
        for (const auto& id : answer) ids += (ids.empty() ? "" : ",") + JsonValue::toText(id);
    Connection::inviteFriends(ids);
}

void MbgNetwork::sendNoticeOnWall(const std::string&, const std::string& message,
                                  const WallPostImageType& image, int32_t, std::function<void()>,
                                  const std::string&) {
    // The post is stamped when the page answers, not when it is asked, so an unanswered request
    // starts no pause.
    callPage("post", handlerId("post", [this](const nlohmann::json&) { recordPost(); }),
             {{"description", message}, {"title", LangData::get("NAME_GAME")}, {"image", image.name()}});
}

void MbgNetwork::recordPost() {
    // The record name ends in the player's id, so players sharing a device each have their own
    // pause.
    SharedManager::setSettingOfflineData(postRecordName(), {{"postDate", vexel::clock().epochMs()}});
    SharedManager::flush();
}

bool MbgNetwork::canPost() const {
    const auto record = SharedManager::getSettingOfflineData(postRecordName());
    // With no record, or one without a numeric date, the player counts as never having posted.
    if (!record || !record->is_object() || !record->contains("postDate") ||
        !(*record)["postDate"].is_number())
        return true;
    // The comparison is strict: exactly 14,400,000 ms after the post the answer is still false,
    // one millisecond later it is true.
    return vexel::clock().epochMs() - (*record)["postDate"].get<int64_t>() > POST_PAUSE_MS;
}

void MbgNetwork::isGroupMember(FlagCallback callback) {
    if (callback) callback(false);
}

void MbgNetwork::gotoGroup() {
    if (KroSocApi::APP_GROUP_URL) vexel::SystemServices::instance().openUrl(*KroSocApi::APP_GROUP_URL);
}

void MbgNetwork::setReferrer(int32_t id) {
    Log::add("--Refferer recieve " + std::to_string(id));
    referrer_ = id;
}

// The fields are collected before `sig` is written, so a new signature is not part of its own
// text. A `sig` already present would be signed like any other field and then overwritten, so pass
// the parameters without one.
void MbgNetwork::sigIt(nlohmann::json& params) {
    if (!params.is_object()) return;
    std::vector<std::pair<std::string, std::string>> fields;
    for (const auto& [key, value] : params.items()) fields.emplace_back(key, JsonValue::toText(value));
    params["sig"] = vexel::md5Hex(protocol::signedText(fields) + KroSocApi::auth_key);
}

std::string MbgNetwork::convertBirthday(const std::string& text) {
    // The groups are weekday, month, day, the time with its zone, and year. In "Tue May 01
    // 00:00:00 GMT+0900 1990" groups 5, 2 and 3 give "1990", "May" and "01". The pattern is
    // anchored only at the end, so text before the weekday is kept as the prefix, and the day
    // keeps its digits: "1" is not padded to "01".
    static const std::regex ending(R"((\w{3}) (\w{3}) (\d{1,2}) (.*) (\d{4})$)");
    std::smatch match;
    if (!std::regex_search(text, match, ending)) return text;
    return match.prefix().str() + match[5].str() + "-" + match[2].str() + "-" + match[3].str();
}

}  // namespace nestora

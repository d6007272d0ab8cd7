/*
 * Sends signed calls to the Odnoklassniki REST server and opens the container's boxes through
 * ForticomAPI. Every REST operation except the wall post goes through sendRequest, which adds the
 * common fields, signs them, sends a GET and sorts the reply into success or failure. The wall
 * post instead waits, already signed, in a slot shared by all instances until the container's next
 * callback, and goes out as a POST if that callback says "ok". Replies to sendRequest are dropped
 * once the instance is gone, while a waiting post does not depend on its instance. getAllFriends
 * must succeed before showInviteBox has friends to offer.
 */
#include "game/net/socialapi/Networks/ok/SocialNetOK.h"

#include <algorithm>
#include <cctype>

#include "game/figures/JsonValue.h"
#include "game/net/socialapi/KroSocApi.h"
#include "game/net/socialapi/Networks/ok/ApiCallbackEvent.h"
#include "game/net/socialapi/Networks/ok/ForticomAPI.h"
#include "game/utils/GameRandom.h"
#include "game/utils/LangData.h"
#include "game/utils/Log.h"
#include "protocol/SignedText.h"
#include "vexel/codec/Digest.h"
#include "vexel/net/HttpClient.h"
#include "vexel/runtime/TestReset.h"

namespace nestora {

namespace {

// The one wall post waiting for its confirmation, whichever instance made it.
struct PendingPost {
    // Copied from the instance, because the listener that sends the post captures no SocialNetOK
    // and may run after that object is destroyed.
    std::string restUrl;
    SocialNetOK::Params fields;  // signed, without `resig`
    nlohmann::json attachment;
    vexel::Subscription waiting;
};

// An empty slot means no confirmation is awaited. Being a function-local static, it is created on
// first use, whatever the order in which other statics are set up.
std::optional<PendingPost>& pendingPost() {
    static std::optional<PendingPost> post;
    return post;
}

// The lambda takes unsigned char because std::tolower is undefined for negative values, which a
// plain char can hold for non-ASCII bytes.
std::string lowerCase(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

// The glue goes before each part except the first, so {"7", "9"} with "," gives "7,9", one part
// stands alone and an empty list gives "".
std::string joined(const std::vector<std::string>& parts, const std::string& glue) {
    std::string out;
    for (size_t i = 0; i < parts.size(); ++i) out += (i ? glue : "") + parts[i];
    return out;
}

// An error reply of the REST server carries `error_code`.
bool isErrorReply(const nlohmann::json& reply) {
    // A null `error_code` counts as no error, and a reply that is an array or a plain value is
    // never taken for one.
    return reply.is_object() && reply.contains("error_code") && !reply["error_code"].is_null();
}

}  // namespace

SocialNetOK::SocialNetOK(std::string applicationKey, const std::string& apiServer, std::string sessionKey,
                         std::string sessionSecretKey, const std::string& connection)
    : applicationKey_(std::move(applicationKey)),
      restUrl_(apiServer + "fb.do"),
      sessionKey_(std::move(sessionKey)),
      sessionSecretKey_(std::move(sessionSecretKey)),
      connection_(connection) {
    // Without a connection name nothing listens to the container, so SET_STATUS is never
    // dispatched; the REST calls do not need it.
    if (connection_.empty()) return;
    ForticomAPI::setConnection(connection_);
    callbacks_ = ForticomAPI::addEventListener(ApiCallbackEvent::CALL_BACK,
                                               [this](const GameEvent& event) { onCallback(event); });
}

// Appends without looking for duplicates, so `own` must not already hold one of these four keys.
SocialNetOK::Params SocialNetOK::getRequestParams(const std::string& method, Params own) const {
    own.emplace_back("method", method);
    own.emplace_back("format", RESPONSE_FORMAT);
    own.emplace_back("session_key", sessionKey_);
    own.emplace_back("application_key", applicationKey_);
    return own;
}

// The parameters must be complete and must not yet contain `sig`; a field added or changed
// afterwards is not covered by the signature.
std::string SocialNetOK::createSignature(const Params& params) const {
    return vexel::md5Hex(protocol::signedText(params) + sessionSecretKey_);
}

// A transport or HTTP failure, a body that is not JSON and a reply with an error code all end the
// same way: one log line with the method name, then onFailure if there is one. The handler
// therefore sees parsed, error-free JSON only.
void SocialNetOK::sendRequest(const std::string& method, Params own, ReplyHandler handler,
                              std::function<void()> onFailure) {
    Params fields = getRequestParams(method, std::move(own));
    fields.emplace_back("sig", createSignature(fields));
    std::weak_ptr<int> alive = life_;
    auto done = [alive, handler = std::move(handler), onFailure = std::move(onFailure),
                 method](const vexel::HttpResponse& response) {
        // The weak pointer expires with life_, so a late reply calls neither handler nor
        // onFailure. This is what lets the callers' lambdas capture `this`.
        if (alive.expired()) return;
        // With exceptions switched off, malformed text yields a discarded value, which the next
        // check treats as a failure.
        nlohmann::json reply = nlohmann::json::parse(response.text(), nullptr, false);
        if (!response.succeeded() || reply.is_discarded() || isErrorReply(reply)) {
            Log::add("[OK] request failed:", method);
            if (onFailure) onFailure();
            return;
        }
        if (handler) handler(reply);
    };
    vexel::httpClient().send(vexel::HttpRequest::get(restUrl_, std::move(fields)), std::move(done)).release();
}

// Ids may arrive as numbers or as strings; both become text. Anything but an array gives no ids.
std::vector<std::string> SocialNetOK::idsOf(const nlohmann::json& list) const {
    std::vector<std::string> ids;
    if (!list.is_array()) return ids;
    for (const auto& id : list) ids.push_back(JsonValue::toText(id));
    return ids;
}

// Success and failure both need the one handler, so it sits in a shared pointer; just one of the
// two lambdas runs. It is called without a null check and must not be empty.
void SocialNetOK::getUsersData(const std::string& ids, ReplyHandler handler, const std::string& fields) {
    auto shared = std::make_shared<ReplyHandler>(std::move(handler));
    sendRequest(
        "users.getInfo", {{"uids", ids}, {"fields", fields}},
        [shared](const nlohmann::json& reply) { (*shared)(reply); },
        [shared] { (*shared)(nlohmann::json::array()); });
}

void SocialNetOK::getAppFriends(std::function<void(const std::string&, const nlohmann::json&)> onComplete) {
    auto shared = std::make_shared<decltype(onComplete)>(std::move(onComplete));
    sendRequest(
        "friends.getAppUsers", {},
        [this, shared](const nlohmann::json& reply) {
            // A reply without a `uids` array is treated as no friends, the same result a failed
            // request gives.
            const nlohmann::json uids =
                reply.is_object() && reply.contains("uids") && reply["uids"].is_array()
                    ? reply["uids"]
                    : nlohmann::json::array();
            (*shared)(joined(idsOf(uids), ","), uids);
        },
        [shared] { (*shared)("", nlohmann::json::array()); });
}

// A failure reports "" and leaves the invite list from an earlier success in place.
void SocialNetOK::getAllFriends(std::function<void(const std::string&)> onComplete) {
    auto shared = std::make_shared<decltype(onComplete)>(std::move(onComplete));
    sendRequest(
        "friends.get", {},
        [this, shared](const nlohmann::json& reply) {
            const std::vector<std::string> ids = idsOf(reply);
            // The list is cut before it is shuffled: of 50 friends the first 20 the server named
            // are taken and only their order varies, while with 7 friends all 7 are used.
            std::vector<std::string> invite(ids.begin(),
                                            ids.begin() + std::min(ids.size(), INVITE_LIST_SIZE));
            std::shuffle(invite.begin(), invite.end(), GameRandom::cosmetic());
            inviteList_ = joined(invite, ";");
            (*shared)(joined(ids, ","));
        },
        [shared] { (*shared)(""); });
}

// Membership needs both a matching user id and one of three active statuses, looked up in the
// first entry only. An empty or unexpected reply means false, but a failed request does not call
// back at all.
void SocialNetOK::isGroupMember(const std::string& userId, const std::string& groupId,
                                std::function<void(bool)> callback) {
    sendRequest("group.getUserGroupsByIds", {{"group_id", groupId}, {"uids", userId}},
                [userId, callback = std::move(callback)](const nlohmann::json& reply) {
                    bool member = false;
                    if (reply.is_array() && !reply.empty() && reply[0].is_object()) {
                        const std::string status = JsonValue::textAt(reply[0], "status");
                        member = JsonValue::textAt(reply[0], "userId") == userId &&
                                 (status == "ACTIVE" || status == "ADMIN" || status == "MODERATOR");
                    }
                    if (callback) callback(member);
                });
}

void SocialNetOK::getCurrentUser(ReplyHandler handler) {
    sendRequest("users.getCurrentUser", {{"fields", CURRENT_USER_FIELDS}}, std::move(handler));
}

void SocialNetOK::hasAppPermission(const std::string& permission, std::function<void(bool)> callback) {
    sendRequest("users.hasAppPermission", {{"ext_perm", permission}},
                [callback = std::move(callback)](const nlohmann::json& reply) {
                    // Accepts the JSON value true as well as the string "true". After a failed
                    // request the callback is not run.
                    if (callback) callback(JsonValue::toText(reply) == "true");
                });
}

// Any reply that is not an error counts as written, so the callback only ever receives true; a
// failure leaves it uncalled.
void SocialNetOK::setStatus(const std::string& status, std::function<void(bool)> callback) {
    sendRequest("users.setStatus", {{"status", status}},
                [callback = std::move(callback)](const nlohmann::json&) {
                    if (callback) callback(true);
                });
}

void SocialNetOK::createAlbum(ReplyHandler handler, const std::string& title,
                              const std::string& description) {
    sendRequest("photos.createAlbum", {{"title", title}, {"description", description}, {"type", "public"}},
                std::move(handler));
}

void SocialNetOK::getAlbums(ReplyHandler handler) {
    sendRequest("photos.getAlbums", {{"uid", KroSocApi::network_user_id}, {"count", "100"}},
                std::move(handler));
}

// Until all friends have been fetched, the list is passed as JSON null rather than as an empty
// string.
void SocialNetOK::showInviteBox() {
    ForticomAPI::showInvite(LangData::get("ODNOKLASSNIKI_INVITE_MSG"), nullptr,
                            inviteList_ ? nlohmann::json(*inviteList_) : nlohmann::json());
}

void SocialNetOK::showPermissions(const std::vector<std::string>& names) {
    ForticomAPI::showPermissions(names);
}

void SocialNetOK::sendNoticeOnWall(const std::string& message, const std::string& pictureKey) {
    PendingPost post;
    post.restUrl = restUrl_;
    post.attachment = {{"caption", ""},
                       {"media", nlohmann::json::array({{{"src", pictureKey + ".jpg"}, {"type", "image"}}})}};
    Params own = {{"message", message}};
    // Without a picture the attachment is left out of the fields, and so out of the signature too.
    if (!pictureKey.empty()) own.emplace_back("attachment", post.attachment.dump());
    post.fields = getRequestParams("stream.publish", std::move(own));
    // The signature is needed twice: as a field of the later POST and as an argument of the
    // confirmation box, so both refer to the same request.
    const std::string sig = createSignature(post.fields);
    post.fields.emplace_back("sig", sig);
    // The next callback of the container answers this box, whatever its method.
    post.waiting = ForticomAPI::addEventListener(ApiCallbackEvent::CALL_BACK, [](const GameEvent& event) {
        const ApiCallbackEvent callback = ApiCallbackEvent::from(event);
        // Moving from an optional leaves it engaged, hence the separate reset. The slot is emptied
        // before anything is sent, and the subscription of this running listener stays alive in
        // `confirmed` until the function returns.
        auto confirmed = std::move(pendingPost());
        pendingPost().reset();
        if (!confirmed || callback.result != "ok") return;
        auto fields = confirmed->fields;
        // The container's data joins as `resig` after signing, so `sig` does not cover it.
        fields.emplace_back("resig", callback.callbackData());
        vexel::httpClient()
            .send(vexel::HttpRequest::post(confirmed->restUrl, std::move(fields)),
                  [](const vexel::HttpResponse& response) {
                      if (response.transportOk()) Log::add("result:" + response.text());
                  })
            .release();
    });
    // The slot is filled before the box opens, so an answer that comes at once still finds its
    // post.
    pendingPost() = std::move(post);
    ForticomAPI::showConfirmation("stream.publish", message, sig);
}

// Only a successful permission box has an effect beyond the log. The result may be "ok" in any
// letter case, so "OK" passes, or exactly "true".
void SocialNetOK::onCallback(const GameEvent& event) {
    const ApiCallbackEvent callback = ApiCallbackEvent::from(event);
    Log::add("OK CALLBACK:", callback.method + ", " + callback.result + ", " + callback.callbackData());
    const std::string result = lowerCase(callback.result);
    if (callback.method == "showPermissions" && (callback.result == "true" || result == "ok"))
        events().dispatchEventWith(SET_STATUS);
}

// The slot is static and would otherwise carry a waiting post from one test into the next.
void SocialNetOK::resetForTests() {
    pendingPost().reset();
}

namespace {
const vexel::TestReset resetsSocialNetOK{vexel::ResetStage::Services, &SocialNetOK::resetForTests};
}  // namespace

}  // namespace nestora

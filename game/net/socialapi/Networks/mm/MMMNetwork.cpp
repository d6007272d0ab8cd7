/*
 * Carries a login from the authorize page to a stored token, then uses that token for API calls.
 * The web view's addresses drive the login: the redirect page delivers the token, which is stored
 * before the game goes online and the events are sent. Each API call waits in the queue, is signed
 * when it is sent, and its reply is matched by id before the completion runs. Wall posts use a
 * separate web view with its own address rules. Replies and bar callbacks hold the network weakly,
 * so that they do nothing to one that is gone.
 */
#include "game/net/socialapi/Networks/mm/MMMNetwork.h"

#include <algorithm>

#include "game/gui/dialogs/CloseWebViewPanel.h"
#include "game/mobile/Config.h"
#include "game/net/IpManager.h"
#include "game/net/socialapi/Data/WallPostImageType.h"
#include "game/net/socialapi/KroSocApi.h"
#include "game/net/socialapi/NetworkEvent.h"
#include "game/net/socialapi/Networks/ConnectorCalls.h"
#include "game/net/socialapi/Networks/NetworkWebView.h"
#include "game/net/socialapi/Networks/QueryText.h"
#include "game/net/socialapi/SocialHosts.h"
#include "game/utils/LangData.h"
#include "game/utils/Log.h"
#include "game/utils/SharedManager.h"
#include "protocol/Md5Hex.h"
#include "vexel/net/HttpClient.h"
#include "vexel/platform/ISecureStore.h"
#include "vexel/runtime/Clock.h"
#include "vexel/runtime/TestReset.h"
#include "vexel/services/StoreDirectory.h"

namespace nestora {

namespace {

// The pointer lives inside a function so that it exists on first use, whatever the order of static
// construction. Once resetForTests empties it, the next shared() builds a fresh network.
std::shared_ptr<MMMNetwork>& slot() {
    static std::shared_ptr<MMMNetwork> network;
    return network;
}

int64_t nowSeconds() {
    return vexel::clock().epochMs() / 1000;
}

// A member of a record or profile as its field text ("" when it has none).
std::string memberText(const nlohmann::json& profile, const char* key) {
    const auto it = profile.find(key);
    return it == profile.end() ? std::string() : fieldText(*it);
}

// Ids may come as texts or as whole numbers; other entries are skipped. A reply that is not a
// list, such as the null of a failed call, gives no ids.
std::vector<std::string> idsOf(const nlohmann::json& list) {
    std::vector<std::string> ids;
    if (!list.is_array()) return ids;
    for (const auto& id : list)
        if (id.is_string() || id.is_number_integer()) ids.push_back(fieldText(id));
    return ids;
}

nlohmann::json readReply(const std::string& body) {
    // With exceptions turned off, bad JSON comes back as a discarded value. It is turned into
    // null, which the callers' type checks treat as a failed call.
    nlohmann::json reply = nlohmann::json::parse(body, nullptr, false);
    if (!reply.is_discarded()) return reply;
    Log::add("[error parse data] {MMNETWORK 173}");
    return nullptr;
}

}  // namespace

std::shared_ptr<MMMNetwork> MMMNetwork::shared() {
    auto& network = slot();
    if (!network) network.reset(new MMMNetwork());
    return network;
}

MMMNetwork::MMMNetwork() : queue_([this](const ApiCallQueue::Call& call) { return send(call); }) {}

int32_t MMMNetwork::expiryOf(int64_t now, int64_t expiresIn) {
    // A token received at 1000000 that lives 86400 s expires at 1085800. A life of 0 gives a time
    // 600 s in the past, which restore() will refuse.
    return static_cast<int32_t>(now + (expiresIn - EXPIRY_MARGIN_S));
}

void MMMNetwork::init(const std::string& appId, const std::string& appKey) {
    appId_ = appId;
    appKey_ = appKey;
    restore();
    // This must follow restore(): a non-empty token is the only sign that a live record was found.
    Config::setIsOnline(!accessToken_.empty());
    readyTimer_ = std::make_unique<vexel::Timer>(READY_DELAY_MS, 1);
    readyDone_ = readyTimer_->onComplete([] {
        // The flag is read again when the timer fires, so a logout during the delay keeps the
        // event from going out.
        if (Config::isOnline()) KroSocApi::GLOBAL_DISPATCHER().dispatchEventWith(NetworkEvent::API_READY);
    });
    readyTimer_->start();
}

void MMMNetwork::restore() {
    auto& secure = vexel::ISecureStore::instance();
    auto record = secure.get(RECORD_KEY);
    // The older store is asked only when the protected one has no record.
    if (!record)
        record = secure.takeOver(RECORD_KEY, vexel::StoreDirectory::instance().open(
                                                 SharedManager::NETWORK_STORE_PREFIX + KroSocApi::MMM));
    if (!record || !record->is_object()) return;
    const auto expires = record->find("expires");
    // An expiry equal to the current second already counts as past. The type is checked before
    // get, so a damaged record is ignored.
    if (expires == record->end() || !expires->is_number_integer() || expires->get<int64_t>() <= nowSeconds())
        return;  // an expired record leaves the state as it is
    accessToken_ = memberText(*record, "access_token");
    refreshToken_ = memberText(*record, "refresh_token");
    uid_ = memberText(*record, "uid");
    expires_ = static_cast<int32_t>(expires->get<int64_t>());
}

void MMMNetwork::store() const {
    // Empty values are written too. After forgetLogin the record therefore remains, but with an
    // expiry of 0, so restore() does not bring the login back.
    vexel::ISecureStore::instance().set(RECORD_KEY, {{"access_token", accessToken_},
                                                     {"refresh_token", refreshToken_},
                                                     {"uid", uid_},
                                                     {"expires", expires_}});
}

std::string MMMNetwork::redirectPage() const {
    return "http://" + SocialHosts::hostName("mm_connect") + "/oauth/success.html";
}

std::string MMMNetwork::signInPage() const {
    return SocialHosts::base("mm_login") + "/cgi-bin/auth";
}

std::string MMMNetwork::authorizeUrl() const {
    return SocialHosts::base("mm_connect") + "/oauth/authorize?" +
           queryText({{"client_id", appId_},
                      {"response_type", "token"},
                      {"display", "mobile"},
                      {"scope", SCOPE},
                      {"redirect_uri", redirectPage()}});
}

void MMMNetwork::LogIn() {
    openLoginWebView(
        loginView_, loginLocations_, [this](const std::string& location) { onLoginLocation(location); },
        authorizeUrl());
}

void MMMNetwork::onLoginLocation(const std::string& location) {
    // The view is dropped when the login ends, and an address reported after that has nothing left
    // to act on.
    if (!loginView_) return;
    // rfind from position 0 is a prefix test: the variables follow the page's address, so the two
    // are never compared whole. This case comes first because the redirect page also lies under
    // "/oauth/", which the last case lets through.
    if (location.rfind(redirectPage(), 0) == 0) {
        takeRedirect(location);
    } else if (location == signInPage()) {
        // Signed in: the authorize page now completes the flow.
        loginView_->loadURL(authorizeUrl());
    } else if (location.find(SocialHosts::hostName("mm_connect") + "/oauth/") == std::string::npos) {
        // Any page outside the OAuth pages is stopped and the view goes back, which keeps the
        // player within the sign-in flow.
        loginView_->stop();
        loginView_->historyBack();
    }
}

void MMMNetwork::takeRedirect(const std::string& location) {
    const auto vars = variablesAfter(location, redirectPage());
    accessToken_ = variable(vars, "access_token");
    refreshToken_ = variable(vars, "refresh_token");
    uid_ = variable(vars, "x_mailru_vid");
    // A missing "expires_in" counts as 0 seconds: the token still works for this run, but the
    // stored record is already expired and will not be restored.
    expires_ = expiryOf(nowSeconds(), wholeSeconds(variable(vars, "expires_in")));
    // The record is written before the token is checked, so a redirect without a token also
    // replaces an earlier stored login.
    store();
    if (accessToken_.empty()) {
        closeLoginView(CloseWebViewPanel::CLICK_BTN_CLOSE);
        return;
    }
    // The order matters to listeners: the game is online before "api_ready" goes out, and the
    // login view is closed before the login event is sent.
    Config::setIsOnline(true);
    KroSocApi::GLOBAL_DISPATCHER().dispatchEventWith(NetworkEvent::API_READY);
    closeLoginView("");
    dispatcher().dispatchEventWith(NetworkEvent::LOGIN, false, vexel::Payload(nlohmann::json("login")));
}

void MMMNetwork::closeLoginView(const std::string& reason) {
    closeNetworkWebView(loginView_, loginLocations_, reason);
}

void MMMNetwork::forgetLogin() {
    accessToken_.clear();
    refreshToken_.clear();
    uid_.clear();
    expires_ = 0;
    // Storing after the fields are cleared is what overwrites the saved token; otherwise the next
    // init would log the player in again.
    store();
    Config::setIsOnline(false);
    dispatcher().dispatchEventWith(NetworkEvent::LOGIN, false, vexel::Payload(nlohmann::json("logout")));
}

void MMMNetwork::LogOut() {
    forgetLogin();
}

void MMMNetwork::getAppUserInfo(UsersCallback callback) {
    std::weak_ptr<MMMNetwork> self = shared();
    api("users.getInfo", {{"uids", uid_}},
        [self, callback = std::move(callback)](const nlohmann::json& reply) {
            auto network = self.lock();
            if (!reply.is_array()) {
                // Without the player's own profile the login is worth nothing.
                if (network) network->forgetLogin();
                return;
            }
            std::vector<SocApiUser> users;
            for (const auto& profile : reply)
                if (profile.is_object()) users.push_back(userFromProfile(profile));
            if (callback) callback(users);
        });
}

void MMMNetwork::getAppFriends(IdsCallback callback) {
    api("friends.getAppUsers", nlohmann::json::object(),
        [callback = std::move(callback)](const nlohmann::json& reply) {
            nlohmann::json ids = nlohmann::json::array();
            // A failed call ends as an empty array, so the callback still gets its answer.
            for (const auto& id : idsOf(reply)) ids.push_back(id);
            if (callback) callback(ids);
        });
}

void MMMNetwork::getAllFriends(UsersCallback callback) {
    std::weak_ptr<MMMNetwork> self = shared();
    api("friends.get", nlohmann::json::object(),
        [self, callback = std::move(callback)](const nlohmann::json& reply) {
            // Two calls in a row: the first gives the ids, the second their profiles. If the first
            // fails, the id list is empty and getProfiles answers at once with no users.
            if (auto network = self.lock()) network->getProfiles(idsOf(reply), callback);
        });
}

void MMMNetwork::getProfiles(const std::vector<std::string>& uids, UsersCallback callback) {
    // No ids means no call: the empty answer is given before this method returns.
    if (uids.empty()) {
        if (callback) callback({});
        return;
    }
    std::string joined;
    for (const auto& id : uids) joined += (joined.empty() ? "" : ",") + id;
    api("users.getInfo", {{"uids", joined}}, [callback = std::move(callback)](const nlohmann::json& reply) {
        std::vector<SocApiUser> users;
        // Unlike getAppUserInfo, a failed reply here leaves the login alone and gives an empty
        // list.
        if (reply.is_array())
            for (const auto& profile : reply)
                if (profile.is_object()) users.push_back(userFromProfile(profile));
        if (callback) callback(users);
    });
}

SocApiUser MMMNetwork::userFromProfile(const nlohmann::json& profile) {
    SocApiUser user;
    user.first_name = memberText(profile, "first_name");
    user.last_name = memberText(profile, "last_name");
    user.network_id = memberText(profile, "uid");
    const std::string sex = memberText(profile, "sex");
    // A missing member reads as "", which matches neither value, so it becomes UNKNOWN and not
    // MALE.
    user.sex = sex == "1" ? SocApiUser::FEMALE : sex == "0" ? SocApiUser::MALE : SocApiUser::UNKNOWN;
    user.bdate = memberText(profile, "birthday");
    const auto hasPic = profile.find("has_pic");
    // The flag is accepted as a boolean or as a number. In any other form, or when absent, the
    // user gets no photo, even if the profile names one.
    const bool withPicture = hasPic != profile.end() && ((hasPic->is_boolean() && hasPic->get<bool>()) ||
                                                         (hasPic->is_number() && hasPic->get<double>() != 0));
    if (withPicture) user.photo = memberText(profile, "pic_128");
    return user;
}

std::string MMMNetwork::sharePageUrl(const std::string& message, const WallPostImageType& image) const {
    return "http://" + SocialHosts::hostName("mm_connect") + "/share?" +
           queryText({{"url", "http://" + SocialHosts::hostName("mm_my") + "/apps/" + appId_},
                      {"title", LangData::get("NAME_GAME")},
                      {"description", message},
                      {"imageurl", IpManager::getPostIp() + image.directUrl()}});
}

void MMMNetwork::sendNoticeOnWall(const std::string&, const std::string& message,
                                  const WallPostImageType& image, int32_t, std::function<void()> onOK,
                                  const std::string&) {
    // Only one share can be open, so a view left from an earlier post is disposed of before its
    // members are reused.
    endShare();
    shareView_ = makeNetworkWebView();
    shareUrl_ = sharePageUrl(message, image);
    shareLocations_ = shareView_->onLocationChanging(
        [this](vexel::IWebView::LocationChanging& change) { onShareLocation(change); });
    std::weak_ptr<MMMNetwork> self = shared();
    // The bar's close calls the post's completion: after a post and after a player close alike.
    CloseWebViewPanel::instance()->show(
        shareView_,
        [self, onOK = std::move(onOK)] {
            if (auto network = self.lock()) network->endShare();
            if (onOK) onOK();
        },
        CloseWebViewPanel::NOTIFICATION_CONNECT);
    // Loading comes last, when the address listener and the bar are in place, so that the first
    // address is already checked.
    shareView_->loadURL(shareUrl_);
}

void MMMNetwork::onShareLocation(vexel::IWebView::LocationChanging& change) {
    if (!shareView_) return;
    Log::add("LOCATION_CHANGE");
    const std::string shareHost = SocialHosts::hostName("mm_connect");
    // The success address also contains "/share", so it has to be tested before the general check
    // below.
    if (change.location.find(shareHost + "/share?success") != std::string::npos) {
        // The post is done: the page is not fetched, and the view may go with the bar.
        change.cancelled = true;
        // The local copy keeps the view alive while the bar's close callback and endShare drop the
        // member.
        auto view = shareView_;
        // The bar is hidden only while it still shows this view, so a bar that has moved on to
        // another page is left open.
        if (CloseWebViewPanel::instance()->_webView == view) CloseWebViewPanel::instance()->hide("");
        endShare();
        return;
    }
    // Leaving the share pages is not allowed: the move is cancelled and the same post is loaded
    // again from shareUrl_.
    if (change.location.find(shareHost + "/share") == std::string::npos) {
        change.cancelled = true;
        auto view = shareView_;
        view->stop();
        view->loadURL(shareUrl_);
    }
}

void MMMNetwork::endShare() {
    // The listener goes first, so that disposing of the view cannot report addresses here. The
    // member is emptied before dispose, which makes a second or nested call do nothing; a finished
    // post can reach this both from the bar and directly.
    shareLocations_.reset();
    auto view = std::move(shareView_);
    shareView_.reset();
    if (view) view->dispose();
}

std::string MMMNetwork::signature(const nlohmann::json& fields) const {
    return protocol::md5Hex(uid_ + signedText(fields) + appKey_);
}

void MMMNetwork::api(const std::string& method, nlohmann::json parameters,
                     ApiCallQueue::Completion completion) {
    queue_.push(method, std::move(parameters), std::move(completion));
}

vexel::Subscription MMMNetwork::send(const ApiCallQueue::Call& call) {
    // Parameters that are not an object count as none. The three fields set next replace any of
    // the same name in the call.
    nlohmann::json fields = call.parameters.is_object() ? call.parameters : nlohmann::json::object();
    fields["app_id"] = appId_;
    fields["method"] = call.method;
    // The token is read when the call is sent, not when it was queued, so a waiting call uses the
    // login of that moment.
    fields["session_key"] = accessToken_;
    vexel::HttpRequest request = vexel::HttpRequest::get(SocialHosts::base("mm_api") + "/platform/api");
    for (const auto& [name, value] : fields.items()) request.fields.emplace_back(name, fieldText(value));
    // The signature covers all the fields above and is added only to the request, since it cannot
    // be part of what it signs.
    request.fields.emplace_back("sig", signature(fields));
    Log::add("MMConnect:call " + call.method);
    std::weak_ptr<MMMNetwork> self = shared();
    // Only the id is captured, because the reply comes after the reference to the call may have
    // ended.
    const uint64_t id = call.id;
    return vexel::httpClient().send(std::move(request), [self, id](const vexel::HttpResponse& reply) {
        if (auto network = self.lock()) network->onReply(id, reply.transportOk(), reply.body);
    });
}

void MMMNetwork::onReply(uint64_t id, bool transportOk, const std::string& body) {
    const ApiCallQueue::Call* inFlight = queue_.inFlight(id);
    // A reply whose call is no longer in flight is dropped without running a completion.
    if (!inFlight) return;
    // The call is copied because finish() ends its time in the queue. The completion runs after
    // that, so it can queue further calls, as getAllFriends does.
    const ApiCallQueue::Call call = *inFlight;
    // A transport failure's body is read the same way: the caller gets it or none.
    const nlohmann::json reply = body.empty() && !transportOk ? nlohmann::json() : readReply(body);
    queue_.finish(id);
    if (call.completion) call.completion(reply);
}

void MMMNetwork::isGroupMember(FlagCallback callback) {
    if (callback) callback(false);
}

void MMMNetwork::resetForTests() {
    // Once the last owner lets go, the weak pointers held by pending replies no longer lock, and
    // those replies are ignored.
    slot().reset();
}

namespace {
// Constructing this object at program start hands the reset function to the test runtime.
const vexel::TestReset resetsMMMNetwork{vexel::ResetStage::Services, &MMMNetwork::resetForTests};
}  // namespace

}  // namespace nestora

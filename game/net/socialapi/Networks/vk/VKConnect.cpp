/*
 * Runs VK's login in a web view, keeps the resulting token in the protected store and sends API
 * calls with it. A login goes from connect() through the location changes of the web view to
 * takeRedirect(), which fills the static state and stores it before the waiting completion runs.
 * API calls pass through one queue: send() issues a call, and onReply() matches the answer by id,
 * releases the queue and then hands the reply over. Login, calls and log-out share the same token,
 * so a refused call or a disconnect() empties it for whatever is sent next.
 */
#include "game/net/socialapi/Networks/vk/VKConnect.h"

#include "game/gui/dialogs/CloseWebViewPanel.h"
#include "game/mobile/Config.h"
#include "game/net/socialapi/Managers/MobileApiManager.h"
#include "game/net/socialapi/Networks/ConnectorCalls.h"
#include "game/net/socialapi/Networks/NetworkWebView.h"
#include "game/net/socialapi/Networks/QueryText.h"
#include "game/net/socialapi/SocialHosts.h"
#include "game/utils/SharedManager.h"
#include "vexel/net/HttpClient.h"
#include "vexel/platform/ISecureStore.h"
#include "vexel/runtime/Clock.h"
#include "vexel/runtime/TestReset.h"

namespace nestora {

namespace {

int64_t nowSeconds() {
    // Whole seconds, rounded down, to compare with VK's expiry: 1,700,000,000,999 ms gives
    // 1,700,000,000.
    return vexel::clock().epochMs() / 1000;
}

// A member VK calls true: present and not false, 0, "" or null.
bool truthy(const nlohmann::json& reply, const char* key) {
    const auto it = reply.find(key);
    if (it == reply.end() || it->is_null()) return false;
    if (it->is_boolean()) return it->get<bool>();
    if (it->is_number()) return it->get<double>() != 0;
    if (it->is_string()) return !it->get<std::string>().empty();
    // A record or a list is true whatever it holds, so {"error": {"error_code": 5}} is a refusal
    // while {"error": 0} is not.
    return true;
}

}  // namespace

std::string VKConnect::redirectPage() {
    return SocialHosts::base("vk_oauth") + "/blank.html";
}

std::string VKConnect::authorizeUrl() {
    return SocialHosts::base("vk_oauth") + "/authorize?" +
           queryText({{"client_id", app_id},
                      {"scope", SCOPE},
                      {"response_type", "token"},
                      {"display", "mobile"},
                      {"v", "4.0"},
                      {"redirect_uri", redirectPage()}});
}

void VKConnect::connect(Completion completion) {
    completion_ = std::move(completion);
    openLoginWebView(webView_, locations_, onLocationChange, authorizeUrl());
}

void VKConnect::onLocationChange(const std::string& location) {
    // The local copy keeps the view alive through this method even if a nested location change or
    // a close resets webView_.
    auto view = webView_;
    if (!view) return;
    if (location.find(redirectPage()) != std::string::npos) {
        takeRedirect(location);
    } else if (location.find(SocialHosts::hostName("vk_oauth")) == std::string::npos) {
        // The player cannot leave VK's login pages.
        view->stop();
        view->historyBack();
    }
    if (view != webView_) return;  // the step back ended the login already
    // The page is read from the view again, since the step back above may have left the location
    // this call was given.
    const std::string current = view->location();
    if (current.find(DENIED_MARKER) != std::string::npos ||
        current.find(ERROR_PAGE_MARKER) != std::string::npos) {
        closeWebView(CloseWebViewPanel::CLICK_BTN_CLOSE);
        return;
    }
    // The redirect has been taken by now, so a token here ends the login. Without a waiting
    // completion nothing is closed or called.
    if (completion_ && !access_token.empty()) {
        Config::setIsOnline(true);
        closeWebView();
        // The completion is moved out and the member cleared before the call, so it runs once and
        // may itself call connect() without its new completion being wiped.
        auto completion = std::move(completion_);
        completion_ = nullptr;
        completion();
    }
}

void VKConnect::takeRedirect(const std::string& location) {
    const auto vars = variablesAfter(location, redirectPage());
    access_token = variable(vars, "access_token");
    uid = variable(vars, "user_id");
    // VK sends a lifetime, which becomes a moment in Unix seconds: 86,400 received at
    // 1,700,000,000 is kept as 1,700,086,400.
    expires = static_cast<int32_t>(nowSeconds() + wholeSeconds(variable(vars, "expires_in")));
    // Written also without a token: a refusal empties the stored one.
    sharedObject(true);
}

void VKConnect::closeWebView(const std::string& reason) {
    closeNetworkWebView(webView_, locations_, reason);
}

ApiCallQueue& VKConnect::queue() {
    static ApiCallQueue calls(&VKConnect::send);
    return calls;
}

void VKConnect::api(const std::string& method, nlohmann::json parameters, ApiCompletion completion) {
    queue().push(method, std::move(parameters), std::move(completion));
}

vexel::Subscription VKConnect::send(const ApiCallQueue::Call& call) {
    vexel::HttpRequest request =
        vexel::HttpRequest::get(SocialHosts::base("vk_api") + "/method/" + call.method);
    if (call.parameters.is_object())
        for (const auto& [name, value] : call.parameters.items())
            request.fields.emplace_back(name, fieldText(value));
    // The token is read when the call is sent, not when it was queued, so calls that waited
    // through a refusal go out with the emptied one.
    request.fields.emplace_back("access_token", access_token);
    const uint64_t id = call.id;
    return vexel::httpClient().send(std::move(request), [id](const vexel::HttpResponse& reply) {
        onReply(id, reply.transportOk(), reply.body);
    });
}

void VKConnect::onReply(uint64_t id, bool transportOk, const std::string& body) {
    const ApiCallQueue::Call* inFlight = queue().inFlight(id);
    if (!inFlight) return;  // forgotten by a log-out meanwhile
    // The copy keeps the method and completion usable after finish() below, whatever the queue
    // does with its own entry.
    const ApiCallQueue::Call call = *inFlight;
    // A failed transport gives null and broken text gives a discarded value; neither is an object,
    // so both end in the same branch below.
    const nlohmann::json reply = transportOk ? nlohmann::json::parse(body, nullptr, false) : nlohmann::json();
    // A refusal ends the token before the next call goes out; the queue goes on either way.
    const bool refused = reply.is_object() && truthy(reply, "error");
    if (refused) {
        access_token.clear();
        // The record keeps its uid and expiry; the empty token alone marks the login as over.
        sharedObject(true);
    }
    queue().finish(id);
    if (!reply.is_object()) {
        // No reply, or one that is not VK's: the call gets no answer.
        announceFailedCall(call.method);
        return;
    }
    if (refused) {
        announceFailedCall(call.method);
        MobileApiManager::lastConnectError();
    }
    // Reached with an object whose "error" is absent or false-like; its "response" is not checked
    // here, so completions must do that themselves.
    if (call.completion) call.completion(reply);
}

void VKConnect::disconnect() {
    uid.clear();
    queue().clear();
    // Forgotten, not closed: whoever shows it closes it.
    webView_.reset();
    locations_.reset();
    access_token.clear();
    expires = 0;
    // The stored record now has expiry 0, which a later read treats as expired and ignores.
    sharedObject(true);
}

void VKConnect::sharedObject(bool save) {
    auto& store = vexel::ISecureStore::instance();
    if (save) {
        store.set(RECORD_KEY, {{"access_token", access_token}, {"uid", uid}, {"expires", expires}});
        return;
    }
    auto record = store.get(RECORD_KEY);
    if (!record) record = store.takeOver(RECORD_KEY, SharedManager::offlineStore());
    if (!record || !record->is_object()) return;
    // The type is checked first because value() with an integer default throws on a text member.
    // An expiry that is missing or not an integer counts as 0, so the record is expired.
    const int64_t storedExpiry = record->value("expires", nlohmann::json(0)).is_number_integer()
                                     ? record->value("expires", int64_t{0})
                                     : 0;
    if (storedExpiry <= nowSeconds()) return;  // an expired record leaves the state as it is
    // Reading with a JSON default accepts a member of any type, so an id stored as a number does
    // not throw.
    access_token = fieldText(record->value("access_token", nlohmann::json("")));
    uid = fieldText(record->value("uid", nlohmann::json("")));
    expires = static_cast<int32_t>(storedExpiry);
}

// Unlike disconnect(), this also drops the waiting completion and the app id, and leaves the store
// untouched.
void VKConnect::resetForTests() {
    queue().clear();
    locations_.reset();
    webView_.reset();
    completion_ = nullptr;
    app_id.clear();
    access_token.clear();
    uid.clear();
    expires = 0;
    scope = SCOPE;
}

namespace {
const vexel::TestReset resetsVKConnect{vexel::ResetStage::Services, &VKConnect::resetForTests};
}  // namespace

}  // namespace nestora

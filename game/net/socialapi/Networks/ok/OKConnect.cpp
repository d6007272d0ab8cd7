/*
 * Runs the login in a web view, keeps its result in static fields and in the secure store, and
 * sends signed API calls through one queue. connect opens the authorize page, and onLocationChange
 * then judges each address: an error closes the view, an arrival at the exchange page is read into
 * the fields and saved, and one that brings a uid completes the login. api pushes a call, the
 * queue hands it to send, and onReply finishes it before passing the reply on or announcing the
 * failure. Signing needs the session key, so calls depend on a finished or restored login.
 */
#include "game/net/socialapi/Networks/ok/OKConnect.h"

#include "game/gui/dialogs/CloseWebViewPanel.h"
#include "game/net/IpManager.h"
#include "game/net/socialapi/Networks/ConnectorCalls.h"
#include "game/net/socialapi/Networks/NetworkWebView.h"
#include "game/net/socialapi/Networks/QueryText.h"
#include "game/net/socialapi/SocialHosts.h"
#include "game/net/socialapi/SocialSettings.h"
#include "game/utils/SharedManager.h"
#include "protocol/Md5Hex.h"
#include "vexel/net/HttpClient.h"
#include "vexel/platform/ISecureStore.h"
#include "vexel/runtime/TestReset.h"

namespace nestora {

namespace {

// A non-zero "error_code" is Odnoklassniki's refusal of the call.
bool isErrorReply(const nlohmann::json& reply) {
    if (!reply.is_object()) return false;
    const auto code = reply.find("error_code");
    if (code == reply.end() || code->is_null()) return false;
    // A numeric code is compared as a number, other kinds by their text: 0, "0" and "" pass as no
    // error, while 102 and "102" are refusals.
    if (code->is_number()) return code->get<double>() != 0;
    return fieldText(*code) != "0" && !fieldText(*code).empty();
}

}  // namespace

// The same text serves as the redirect address and as the prefix onLocationChange looks for. No
// slash is added, so the server address has to end with its own.
std::string OKConnect::exchangePage() {
    return IpManager::getServerIp() + EXCHANGE_PAGE;
}

std::string OKConnect::authorizeUrl() {
    return SocialHosts::base("ok_site") + "/oauth/authorize?" +
           queryText({{"client_id", app_id},
                      {"scope", scope},
                      {"response_type", "code"},
                      {"layout", "m"},
                      {"v", "4.0"},
                      {"redirect_uri", exchangePage()}});
}

void OKConnect::connect(Completion completion) {
    // Only the last completion is kept: a login begun before the previous one finished replaces
    // it.
    completion_ = std::move(completion);
    openLoginWebView(webView_, locations_, onLocationChange, authorizeUrl());
}

void OKConnect::onLocationChange(const std::string& location) {
    if (!webView_) return;
    // The pages may go anywhere; any address naming an error ends the login as a player close.
    if (location.find("error") != std::string::npos) {
        closeWebView(CloseWebViewPanel::CLICK_BTN_CLOSE);
        return;
    }
    // rfind from position 0 can match only at the start, so an address that merely carries the
    // exchange page in its query does not count. The error test comes first, which keeps a failed
    // exchange from overwriting the stored record.
    if (location.rfind(exchangePage(), 0) != 0) return;
    takeExchange(location);
    if (completion_ && !uid.empty()) {
        // Taken out and nulled before the call, so it cannot run twice, and a completion that
        // calls connect does not have its new one wiped afterwards.
        auto completion = std::move(completion_);
        completion_ = nullptr;
        completion(uid);
        closeWebView();
    }
}

void OKConnect::takeExchange(const std::string& location) {
    const auto vars = variablesAfter(location, exchangePage());
    // The first arrival brings only the network's code: it writes an empty record.
    access_token = variable(vars, "access_token");
    refresh_token = variable(vars, "refresh_token");
    uid = variable(vars, "uid");
    auth_key = variable(vars, "auth_key");
    session_secret_key = variable(vars, "session_secret_key");
    sharedObject(true);
}

void OKConnect::closeWebView(const std::string& reason) {
    closeNetworkWebView(webView_, locations_, reason);
}

std::string OKConnect::signature(const nlohmann::json& fields) {
    return protocol::md5Hex(signedText(fields) + session_secret_key);
}

ApiCallQueue& OKConnect::queue() {
    static ApiCallQueue calls(&OKConnect::send);
    return calls;
}

void OKConnect::api(const std::string& method, nlohmann::json parameters,
                    ApiCallQueue::Completion completion) {
    queue().push(method, std::move(parameters), std::move(completion));
}

vexel::Subscription OKConnect::send(const ApiCallQueue::Call& call) {
    nlohmann::json fields = call.parameters.is_object() ? call.parameters : nlohmann::json::object();
    // These three are set after the caller's parameters are copied and replace entries of the same
    // name.
    fields["application_key"] = application_key;
    fields["method"] = call.method;
    fields["format"] = "JSON";
    vexel::HttpRequest request = vexel::HttpRequest::get(SocialHosts::base("ok_api") + "/fb.do");
    for (const auto& [name, value] : fields.items()) request.fields.emplace_back(name, fieldText(value));
    // Added to the request but not to `fields`, so neither the token nor the signature itself is
    // part of the signed text.
    request.fields.emplace_back("access_token", access_token);
    request.fields.emplace_back("sig", signature(fields));
    // The reply handler keeps the id rather than the call, which may have left the queue by the
    // time the reply comes.
    const uint64_t id = call.id;
    return vexel::httpClient().send(std::move(request), [id](const vexel::HttpResponse& reply) {
        onReply(id, reply.transportOk(), reply.body);
    });
}

void OKConnect::onReply(uint64_t id, bool transportOk, const std::string& body) {
    const ApiCallQueue::Call* inFlight = queue().inFlight(id);
    if (!inFlight) return;  // forgotten by a log-out meanwhile
    // Copied because the pointer leads into the queue and finish below may remove what it points
    // to.
    const ApiCallQueue::Call call = *inFlight;
    // With exceptions turned off, a body that is not JSON gives a discarded value, which is tested
    // below with the other failures.
    const nlohmann::json reply = transportOk ? nlohmann::json::parse(body, nullptr, false) : nlohmann::json();
    // A refused or lost call is not answered and is dropped, so the queue goes on.
    queue().finish(id);
    if (!transportOk || reply.is_discarded() || isErrorReply(reply)) {
        announceFailedCall(call.method);
        return;
    }
    if (call.completion) call.completion(reply);
}

void OKConnect::disconnect() {
    access_token.clear();
    refresh_token.clear();
    auth_key.clear();
    session_secret_key.clear();
    queue().clear();
    uid.clear();
    // The record is overwritten with empty texts, not removed: the next read finds it and does not
    // turn to the old store for a former login.
    sharedObject(true);
}

void OKConnect::sharedObject(bool save) {
    auto& store = vexel::ISecureStore::instance();
    if (save) {
        store.set(RECORD_KEY, {{"access_token", access_token},
                               {"uid", uid},
                               {"refresh_token", refresh_token},
                               {"auth_key", auth_key},
                               {"session_secret_key", session_secret_key}});
        return;
    }
    auto record = store.get(RECORD_KEY);
    if (!record) record = store.takeOver(RECORD_KEY, SharedManager::offlineStore());
    // Without a usable record the fields keep their values; a record that lacks a key sets that
    // field to empty.
    if (!record || !record->is_object()) return;
    const auto text = [&record](const char* key) {
        return fieldText(record->value(key, nlohmann::json("")));
    };
    access_token = text("access_token");
    uid = text("uid");
    refresh_token = text("refresh_token");
    auth_key = text("auth_key");
    session_secret_key = text("session_secret_key");
}

void OKConnect::resetForTests() {
    queue().clear();
    locations_.reset();
    webView_.reset();
    completion_ = nullptr;
    app_id.clear();
    application_key = SocialSettings::apps().okmAppKey;
    access_token.clear();
    refresh_token.clear();
    uid.clear();
    auth_key.clear();
    session_secret_key.clear();
    scope = SCOPE;
}

namespace {
const vexel::TestReset resetsOKConnect{vexel::ResetStage::Services, &OKConnect::resetForTests};
}  // namespace

}  // namespace nestora

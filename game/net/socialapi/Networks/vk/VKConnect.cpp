#include "game/net/socialapi/Networks/vk/VKConnect.h"

#include <cmath>

#include "game/gui/dialogs/CloseWebViewPanel.h"
#include "game/mobile/Config.h"
#include "game/net/socialapi/KroSocApi.h"
#include "game/net/socialapi/Managers/MobileApiManager.h"
#include "game/net/socialapi/NetworkEvent.h"
#include "game/net/socialapi/Networks/QueryText.h"
#include "game/net/socialapi/SocialHosts.h"
#include "game/utils/SharedManager.h"
#include "vexel/display/Stage.h"
#include "vexel/net/HttpClient.h"
#include "vexel/net/HttpWebView.h"
#include "vexel/platform/ISecureStore.h"
#include "vexel/runtime/Clock.h"
#include "vexel/runtime/TestReset.h"

namespace nestora {

namespace {

int64_t nowSeconds() {
    return vexel::clock().epochMs() / 1000;
}

std::string fieldText(const nlohmann::json& value) {
    if (value.is_string()) return value.get<std::string>();
    if (value.is_number_integer()) return std::to_string(value.get<int64_t>());
    return value.is_null() ? std::string() : value.dump();
}

// A whole number of seconds from the redirect's text; anything else is none.
int64_t wholeSeconds(const std::string& text) {
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    if (end == text.c_str() || !std::isfinite(value) || value < 0 || value > 1e9) return 0;
    return static_cast<int64_t>(value);
}

// A member VK calls true: present and not false, 0, "" or null.
bool truthy(const nlohmann::json& reply, const char* key) {
    const auto it = reply.find(key);
    if (it == reply.end() || it->is_null()) return false;
    if (it->is_boolean()) return it->get<bool>();
    if (it->is_number()) return it->get<double>() != 0;
    if (it->is_string()) return !it->get<std::string>().empty();
    return true;
}

void announceFailedCall(const std::string& method) {
    KroSocApi::GLOBAL_DISPATCHER().dispatchEventWith(NetworkEvent::FAIL_API_CONNECT, false,
                                                     vexel::Payload(nlohmann::json(method)));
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

std::shared_ptr<vexel::IWebView> VKConnect::makeWebView() {
    if (webViewFactory) return webViewFactory();
    auto view = std::make_shared<vexel::HttpWebView>();
    view->setViewPort(CloseWebViewPanel::webViewArea());
    view->setStage(Config::vexelStage);
    return view;
}

void VKConnect::connect(Completion completion) {
    completion_ = std::move(completion);
    if (webView_) closeWebView();
    webView_ = makeWebView();
    locations_ = webView_->onLocationChange(onLocationChange);
    CloseWebViewPanel::instance()->show(webView_, nullptr, CloseWebViewPanel::AUTH_CONNECT);
    webView_->loadURL(authorizeUrl());
}

void VKConnect::onLocationChange(const std::string& location) {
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
    const std::string current = view->location();
    if (current.find(DENIED_MARKER) != std::string::npos ||
        current.find(ERROR_PAGE_MARKER) != std::string::npos) {
        closeWebView(CloseWebViewPanel::CLICK_BTN_CLOSE);
        return;
    }
    if (completion_ && !access_token.empty()) {
        Config::setIsOnline(true);
        closeWebView();
        auto completion = std::move(completion_);
        completion_ = nullptr;
        completion();
    }
}

void VKConnect::takeRedirect(const std::string& location) {
    const std::string page = redirectPage();
    const size_t variablesAt = location.find(page) + page.size() + 1;
    const auto vars = parseQueryText(
        variablesAt < location.size() ? std::string_view(location).substr(variablesAt) : std::string_view());
    const auto value = [&vars](const char* key) {
        const auto it = vars.find(key);
        return it == vars.end() ? std::string() : it->second;
    };
    access_token = value("access_token");
    uid = value("user_id");
    expires = static_cast<int32_t>(nowSeconds() + wholeSeconds(value("expires_in")));
    // Written also without a token: a refusal empties the stored one.
    sharedObject(true);
}

void VKConnect::closeWebView(const std::string& reason) {
    auto view = std::move(webView_);
    webView_.reset();
    locations_.reset();
    if (!view) return;
    // The player may have closed the bar already (it then released the view itself).
    const auto& panel = CloseWebViewPanel::instance();
    if (panel->_webView == view) panel->hide(reason);
    view->dispose();
}

void VKConnect::api(const std::string& method, nlohmann::json parameters, ApiCompletion completion) {
    const bool idle = queue_.empty();
    queue_.push_back({nextCallId_++, method, std::move(parameters), std::move(completion)});
    if (idle) sendFirst();
}

void VKConnect::sendFirst() {
    if (queue_.empty()) return;
    const Call& call = queue_.front();
    vexel::HttpRequest request =
        vexel::HttpRequest::get(SocialHosts::base("vk_api") + "/method/" + call.method);
    if (call.parameters.is_object())
        for (const auto& [name, value] : call.parameters.items())
            request.fields.emplace_back(name, fieldText(value));
    request.fields.emplace_back("access_token", access_token);
    const uint64_t id = call.id;
    inFlight_ = vexel::httpClient().send(std::move(request), [id](const vexel::HttpResponse& reply) {
        onReply(id, reply.transportOk(), reply.body);
    });
}

void VKConnect::onReply(uint64_t id, bool transportOk, const std::string& body) {
    inFlight_.release();
    if (queue_.empty() || queue_.front().id != id) return;  // forgotten by a log-out meanwhile
    const Call call = queue_.front();
    const nlohmann::json reply = transportOk ? nlohmann::json::parse(body, nullptr, false) : nlohmann::json();
    if (!reply.is_object()) {
        // No reply, or one that is not VK's: the call gets no answer and the queue goes on.
        announceFailedCall(call.method);
        finishCall(id);
        return;
    }
    if (truthy(reply, "error")) {
        access_token.clear();
        sharedObject(true);
        announceFailedCall(call.method);
        MobileApiManager::lastConnectError();
    }
    if (call.completion) call.completion(reply);
    finishCall(id);
}

void VKConnect::finishCall(uint64_t id) {
    if (queue_.empty() || queue_.front().id != id) return;
    queue_.pop_front();
    sendFirst();
}

void VKConnect::disconnect() {
    uid.clear();
    queue_.clear();
    inFlight_.reset();
    // Forgotten, not closed: whoever shows it closes it.
    webView_.reset();
    locations_.reset();
    access_token.clear();
    expires = 0;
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
    const int64_t storedExpiry = record->value("expires", nlohmann::json(0)).is_number_integer()
                                     ? record->value("expires", int64_t{0})
                                     : 0;
    if (storedExpiry <= nowSeconds()) return;  // an expired record leaves the state as it is
    access_token = fieldText(record->value("access_token", nlohmann::json("")));
    uid = fieldText(record->value("uid", nlohmann::json("")));
    expires = static_cast<int32_t>(storedExpiry);
}

void VKConnect::resetForTests() {
    queue_.clear();
    inFlight_.reset();
    locations_.reset();
    webView_.reset();
    completion_ = nullptr;
    webViewFactory = nullptr;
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

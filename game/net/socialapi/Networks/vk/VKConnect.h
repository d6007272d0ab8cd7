#pragma once
// VK's login in a web view (the implicit token flow), the login record and the API calls.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "game/net/socialapi/Networks/ApiCallQueue.h"
#include "vexel/events/Subscription.h"
#include "vexel/net/IWebView.h"

namespace nestora {

/// The login state of VK on this device: the token, its expiry and the player's id, kept in
/// the protected store under "VKNetwork_vars" (a record an older build left in the default
/// store is taken over from it). The token is never logged. API calls go out one at a time, in
/// the order they were asked for.
class VKConnect final {
public:
    VKConnect() = delete;

    static inline const std::string RECORD_KEY = "VKNetwork_vars";
    static inline const std::string SCOPE = "notify,friends,wall";
    /// What the login page shows when the player refuses or VK fails.
    static inline const std::string DENIED_MARKER = "error_reason=user_denied";
    static inline const std::string ERROR_PAGE_MARKER = "error?err=2";

    using Completion = std::function<void()>;
    using ApiCompletion = ApiCallQueue::Completion;

    static inline std::string app_id;
    static inline std::string access_token;
    /// Unix seconds; 0 without a token.
    static inline int32_t expires = 0;
    static inline std::string uid;
    static inline std::string scope = SCOPE;

    /// Opens the login web view under the bar; `completion` runs once a token has arrived.
    static void connect(Completion completion);
    /// Queues one API call: GET `/method/NAME` of the API host with the parameters and the token.
    static void api(const std::string& method, nlohmann::json parameters, ApiCompletion completion);
    /// Closes the login web view (and its bar) with that reason, when one is open.
    static void closeWebView(const std::string& reason = "");
    /// Forgets the player, the queued calls, the web view and the token, and stores that.
    static void disconnect();
    /// true writes the login record, false reads it (taking it over from the default store).
    static void sharedObject(bool save);

    /// The redirect page that ends the login: the OAuth host and "/blank.html".
    static std::string redirectPage();
    /// The authorize page with the login's query.
    static std::string authorizeUrl();

    /// The login web view while it is open.
    static const std::shared_ptr<vexel::IWebView>& webView() { return webView_; }
    /// Calls waiting, the one in flight first.
    static size_t queuedCalls() { return queue().size(); }

    static void resetForTests();

private:
    static void onLocationChange(const std::string& location);
    static void takeRedirect(const std::string& location);
    static ApiCallQueue& queue();
    static vexel::Subscription send(const ApiCallQueue::Call& call);
    static void onReply(uint64_t id, bool transportOk, const std::string& body);

    static inline Completion completion_;
    static inline std::shared_ptr<vexel::IWebView> webView_;
    static inline vexel::Subscription locations_;
};

}  // namespace nestora

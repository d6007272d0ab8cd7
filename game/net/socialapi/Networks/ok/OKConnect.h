#pragma once
// Odnoklassniki's login in a web view (the code flow, traded by the game server's okAuth.php),
// the login record and the signed API calls.

#include <functional>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "game/net/socialapi/Networks/ApiCallQueue.h"
#include "vexel/events/Subscription.h"
#include "vexel/net/IWebView.h"

namespace nestora {

/// The login state of Odnoklassniki on this device: the tokens, the player's id and the game
/// server's proof of the login (`auth_key`), kept in the protected store under
/// "OKNetwork_vars" (a record an older build left in the default store is taken over). The
/// application secret stays on the game server: its code exchange hands the client the
/// session's signing key, MD5 of the token and the secret, which signs every call as the
/// secret would. Tokens, keys and the addresses that carry them are never logged.
class OKConnect final {
public:
    OKConnect() = delete;

    static inline const std::string RECORD_KEY = "OKNetwork_vars";
    static inline const std::string SCOPE = "VALUABLE ACCESS;MESSAGING";
    /// The game server's page that trades the network's code for the tokens.
    static inline const std::string EXCHANGE_PAGE = "okAuth.php";

    using Completion = std::function<void(const std::string& uid)>;

    static inline std::string app_id;
    /// The public application key, sent with every call.
    static inline std::string application_key;
    static inline std::string access_token;
    static inline std::string refresh_token;
    static inline std::string uid;
    static inline std::string auth_key;
    /// MD5 of the access token and the application secret, from the code exchange.
    static inline std::string session_secret_key;
    static inline std::string scope = SCOPE;

    /// Opens the login web view under the bar; `completion` hears the player's id once the
    /// exchange has brought the tokens.
    static void connect(Completion completion);
    /// Queues one signed call of the API page ("/fb.do" of the API host).
    static void api(const std::string& method, nlohmann::json parameters,
                    ApiCallQueue::Completion completion);
    /// Closes the login web view (and its bar) with that reason, when one is open.
    static void closeWebView(const std::string& reason = "");
    /// Forgets the tokens, the proof, the player and the queued calls, and stores that.
    static void disconnect();
    /// true writes the login record, false reads it (taking it over from the default store).
    static void sharedObject(bool save);

    /// The code-exchange page: the game server's address and "okAuth.php".
    static std::string exchangePage();
    static std::string authorizeUrl();
    /// `sig` of a call's fields: MD5 of the signed text and the session's signing key.
    static std::string signature(const nlohmann::json& fields);

    static const std::shared_ptr<vexel::IWebView>& webView() { return webView_; }
    static size_t queuedCalls() { return queue().size(); }

    static void resetForTests();

private:
    static void onLocationChange(const std::string& location);
    static void takeExchange(const std::string& location);
    static ApiCallQueue& queue();
    static vexel::Subscription send(const ApiCallQueue::Call& call);
    static void onReply(uint64_t id, bool transportOk, const std::string& body);

    static inline Completion completion_;
    static inline std::shared_ptr<vexel::IWebView> webView_;
    static inline vexel::Subscription locations_;
};

}  // namespace nestora

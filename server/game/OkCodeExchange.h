#pragma once
// The Odnoklassniki code exchange behind "okAuth.php": the authorization code the login web
// view brings is traded for the player's tokens and id.

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "server/game/GameSettings.h"
#include "server/http/HttpFront.h"

namespace nestora::server {

/// What the exchange brings back to the web view.
struct OkLogin {
    std::string accessToken, refreshToken, uid;
    std::string authKey;  ///< the server's proof of this login: MD5 of app id, uid and secret
    /// MD5 of the access token and the secret: signs the client's calls without the secret.
    std::string sessionSecretKey;
};

/// Trades a code at the network's API (`okApiBase` of the settings) with the application's id
/// and secret. Tokens and the secret are never logged.
class OkCodeExchange {
public:
    OkCodeExchange(const GameSettings& settings, LogFn log);

    /// True when the application's id, key and secret are configured.
    bool available() const;
    /// The tokens and the player's id for a code; none (logged) when the network refuses it or
    /// cannot be reached. `redirectUri` must be the address the login was started with.
    std::optional<OkLogin> exchange(const std::string& code, const std::string& redirectUri) const;

    /// The signature of an API call: MD5 of the sorted "name=value" texts joined, followed by
    /// MD5 of the access token and the secret.
    static std::string apiSig(const std::vector<std::pair<std::string, std::string>>& params,
                              const std::string& accessToken, const std::string& secret);

private:
    std::string appId_, appKey_, secret_, apiBase_;
    LogFn log_;
};

}  // namespace nestora::server

/*
 * Trades an authorization code for a player's tokens, then asks the network whose they are. The
 * two calls depend on each other: the access token from the first is sent with the second and is
 * mixed into its signature. A login is returned only when both the access token and the uid came
 * back; otherwise the reason is logged and the caller gets nothing. The uid then goes into the
 * login proof, and the access token into the session key.
 */
#include "server/game/OkCodeExchange.h"

#include <httplib.h>

#include <vector>

#include "protocol/Md5Hex.h"
#include "protocol/NetworkLoginProof.h"
#include "protocol/SignedText.h"
#include "server/game/JsonValues.h"
#include "server/game/NetworkApiCall.h"

namespace nestora::server {

namespace {
// Turns a failed connection, a status other than 200, broken JSON and JSON that is not an object
// all into null, so callers need to test only is_object().
nlohmann::json parsed(const httplib::Result& res) {
    if (!res || res->status != 200) return nullptr;
    nlohmann::json body = nlohmann::json::parse(res->body, nullptr, false);
    return body.is_object() ? body : nlohmann::json(nullptr);
}
}  // namespace

// The settings are copied into members here, so a later change to them does not reach this object.
OkCodeExchange::OkCodeExchange(const GameSettings& settings, LogFn log)
    : appId_(settings.okAppId),
      appKey_(settings.okAppKey),
      secret_(settings.okAppSecret),
      apiBase_(settings.okApiBase),
      log_(std::move(log)) {}

bool OkCodeExchange::available() const {
    return !appId_.empty() && !appKey_.empty() && !secret_.empty() && !apiBase_.empty();
}

std::string OkCodeExchange::apiSig(const std::vector<std::pair<std::string, std::string>>& params,
                                   const std::string& accessToken, const std::string& secret) {
    return protocol::md5Hex(protocol::signedText(params) + protocol::md5Hex(accessToken + secret));
}

std::optional<OkLogin> OkCodeExchange::exchange(const std::string& code,
                                                const std::string& redirectUri) const {
    auto client = networkClient(apiBase_);
    const httplib::Params form{{"code", code},
                               {"client_id", appId_},
                               {"client_secret", secret_},
                               {"redirect_uri", redirectUri},
                               {"grant_type", "authorization_code"}};
    const nlohmann::json tokens = parsed(client->Post("/oauth/token.do", form));
    OkLogin login;
    if (tokens.is_object()) {
        login.accessToken = textField(tokens, "access_token");
        login.refreshToken = textField(tokens, "refresh_token");
    }
    // The network's own error text reaches the log only when it came with status 200, because
    // parsed() drops the body of any other answer.
    if (login.accessToken.empty()) {
        log_("game: okAuth code exchange refused by the network" +
             (tokens.is_object() && tokens.contains("error") ? ": " + textField(tokens, "error")
                                                             : std::string()));
        return std::nullopt;
    }
    std::vector<std::pair<std::string, std::string>> call{{"application_key", appKey_},
                                                          {"method", "users.getCurrentUser"},
                                                          {"format", "json"},
                                                          {"fields", "uid"}};
    httplib::Params query(call.begin(), call.end());
    query.emplace("access_token", login.accessToken);
    // `access_token` is in the query but not in `call`: the signature takes it in through the
    // inner MD5 of token and secret, not as a "name=value" text.
    query.emplace("sig", apiSig(call, login.accessToken, secret_));
    const nlohmann::json user = parsed(client->Get("/fb.do", query, httplib::Headers{}));
    login.uid = user.is_object() ? textField(user, "uid") : std::string();
    if (login.uid.empty()) {
        log_("game: okAuth code exchange got no player id from the network");
        return std::nullopt;
    }
    login.authKey = networkLoginProof(appId_, login.uid, secret_);
    // This is the same digest apiSig() appends to the sorted texts, which is why its holder can
    // sign calls made with this token.
    login.sessionSecretKey = protocol::md5Hex(login.accessToken + secret_);
    log_("game: okAuth code exchanged for ok player " + login.uid);
    return login;
}

}  // namespace nestora::server

#pragma once
// Asks Mail.ru whose an access token is (users.getInfo in the server's signed form).

#include <string>
#include <utility>
#include <vector>

#include "server/game/GameSettings.h"
#include "server/game/NetworkApiCall.h"

namespace nestora::server {

/// The application's check of a Mail.ru user's token: GET `mm_api` + "/platform/api" with
/// `method` "users.getInfo", `app_id`, `session_key` = the token, `secure` "1" and `sig` = MD5
/// of the sorted "name=value" texts and the secret key. It holds when the first profile of the
/// answer is the expected user's. No answer within kNetworkTimeoutSeconds is no proof. The
/// token and the key are never logged.
class MmTokenCheck {
public:
    explicit MmTokenCheck(const GameSettings& settings) : settings_(settings) {}

    bool available() const {
        return !settings_.mmAppId.empty() && !settings_.mmSecretKey.empty() && !settings_.mmApiBase.empty();
    }
    TokenVerdict check(const std::string& token, const std::string& userId) const;
    /// `sig` of the server's form: MD5 of the sorted texts joined, then the secret key.
    static std::string serverSig(const std::vector<std::pair<std::string, std::string>>& params,
                                 const std::string& secretKey);

private:
    const GameSettings& settings_;
};

}  // namespace nestora::server

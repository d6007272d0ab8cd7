#pragma once
// Asks VK whose an access token is (secure.checkToken), server to server.

#include <string>

#include "server/game/GameSettings.h"

namespace nestora::server {

/// What a network said of a login's token.
struct TokenVerdict {
    bool holds = false;  ///< a live token of the expected user
    std::string why;     ///< why not, for the log line (no token, no key in it)
};

/// The application's check of a VK user's token: GET `vk_api` + "/method/secure.checkToken"
/// with the token, the application's service key and the API version; no answer within
/// kTimeoutSeconds is no proof. The token and the key are never logged.
class VkTokenCheck {
public:
    static constexpr int kTimeoutSeconds = 5;
    static constexpr const char* kApiVersion = "5.131";

    explicit VkTokenCheck(const GameSettings& settings) : settings_(settings) {}

    /// True when the operator gave a service key.
    bool available() const { return !settings_.vkServiceKey.empty() && !settings_.vkApiBase.empty(); }
    /// Whether the token is a live one of `userId`.
    TokenVerdict check(const std::string& token, const std::string& userId) const;

private:
    const GameSettings& settings_;
};

}  // namespace nestora::server

#pragma once
// Asks VK whose an access token is (secure.checkToken), server to server.

#include <string>

#include "server/game/GameSettings.h"
#include "server/game/NetworkApiCall.h"

namespace nestora::server {

/// The application's check of a VK user's token: GET `vk_api` + "/method/secure.checkToken"
/// with the token, the application's service key and the API version; no answer within
/// kNetworkTimeoutSeconds is no proof. The token and the key are never logged.
class VkTokenCheck {
public:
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

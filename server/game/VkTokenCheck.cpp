/*
 * Asks VK's secure.checkToken about the token and accepts it only when the answer confirms it and
 * names the expected user. Each other outcome is a refusal with its own reason.
 */
#include "server/game/VkTokenCheck.h"

#include <httplib.h>

#include <nlohmann/json.hpp>

#include "server/game/JsonValues.h"

namespace nestora::server {

TokenVerdict VkTokenCheck::check(const std::string& token, const std::string& userId) const {
    // Tested first, so that such a token costs no network call.
    if (token.empty() || token.size() > kMaxNetworkTokenChars)
        return {false, "the token is empty or too long"};
    const httplib::Params query{
        {"token", token}, {"access_token", settings_.vkServiceKey}, {"v", kApiVersion}};
    const auto res =
        networkClient(settings_.vkApiBase)->Get("/method/secure.checkToken", query, httplib::Headers{});
    if (!res) return {false, "no answer from the network"};
    // Parsing without exceptions turns broken text into a discarded value, which is no object, so
    // one test covers it.
    const auto reply = nlohmann::json::parse(res->body, nullptr, false);
    if (!reply.is_object())
        return {false, "the answer is not JSON (status " + std::to_string(res->status) + ")"};
    if (const auto error = reply.find("error"); error != reply.end())
        return {false, "the network answered error " + errorCodeText(*error)};
    const auto response = reply.find("response");
    if (response == reply.end() || !response->is_object()) return {false, "the answer holds no response"};
    const auto success = response->find("success");
    // Only the integer 1 confirms; true or the text "1" does not.
    if (success == response->end() || !success->is_number_integer() || success->get<long long>() != 1)
        return {false, "the network did not confirm the token"};
    // A valid token may belong to someone else, so success alone proves no identity.
    if (textField(*response, "user_id") != userId) return {false, "the token is another user's"};
    return {true, {}};
}

}  // namespace nestora::server

/*
 * Asks Mail.ru for the profile a session key belongs to and compares its uid with the id the login
 * claims. The request is signed with the application's secret key, which itself never goes into
 * the query. Every failure returns a verdict with a short reason for the log, and only a matching
 * uid ends in a verdict that holds.
 */
#include "server/game/MmTokenCheck.h"

#include <httplib.h>

#include <nlohmann/json.hpp>

#include "protocol/Md5Hex.h"
#include "protocol/SignedText.h"
#include "server/game/JsonValues.h"

namespace nestora::server {

std::string MmTokenCheck::serverSig(const std::vector<std::pair<std::string, std::string>>& params,
                                    const std::string& secretKey) {
    return protocol::md5Hex(protocol::signedText(params) + secretKey);
}

TokenVerdict MmTokenCheck::check(const std::string& token, const std::string& userId) const {
    if (token.empty() || token.size() > kMaxNetworkTokenChars)
        return {false, "the token is empty or too long"};
    const std::vector<std::pair<std::string, std::string>> call{
        {"method", "users.getInfo"}, {"app_id", settings_.mmAppId}, {"session_key", token}, {"secure", "1"}};
    httplib::Params query(call.begin(), call.end());
    // The signature covers the four parameters of `call` in name order (app_id, method, secure,
    // session_key), so `sig` is added to the query only after it is computed.
    query.emplace("sig", serverSig(call, settings_.mmSecretKey));
    const auto res = networkClient(settings_.mmApiBase)->Get("/platform/api", query, httplib::Headers{});
    if (!res) return {false, "no answer from the network"};
    const auto reply = nlohmann::json::parse(res->body, nullptr, false);
    if (reply.is_discarded())
        return {false, "the answer is not JSON (status " + std::to_string(res->status) + ")"};
    // The profiles come as a list; an object is always a refusal.
    if (reply.is_object())
        return {false, "the network answered error " + errorCodeText(reply.value("error", nlohmann::json()))};
    // Checking for an empty list first keeps front() valid.
    if (!reply.is_array() || reply.empty() || !reply.front().is_object())
        return {false, "the answer holds no profile"};
    if (textField(reply.front(), "uid") != userId) return {false, "the token is another user's"};
    return {true, {}};
}

}  // namespace nestora::server

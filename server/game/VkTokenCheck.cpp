#include "server/game/VkTokenCheck.h"

#include <httplib.h>

#include <nlohmann/json.hpp>

namespace nestora::server {

namespace {
constexpr size_t kMaxTokenChars = 512;

std::string idText(const nlohmann::json& id) {
    if (id.is_string()) return id.get<std::string>();
    if (id.is_number_integer()) return std::to_string(id.get<long long>());
    return {};
}
}  // namespace

TokenVerdict VkTokenCheck::check(const std::string& token, const std::string& userId) const {
    if (token.empty() || token.size() > kMaxTokenChars) return {false, "the token is empty or too long"};
    httplib::Client client(settings_.vkApiBase);
    client.set_connection_timeout(kTimeoutSeconds, 0);
    client.set_read_timeout(kTimeoutSeconds, 0);
    client.set_write_timeout(kTimeoutSeconds, 0);
    const httplib::Params query{
        {"token", token}, {"access_token", settings_.vkServiceKey}, {"v", kApiVersion}};
    const auto res = client.Get("/method/secure.checkToken", query, httplib::Headers{});
    if (!res) return {false, "no answer from the network"};
    const auto reply = nlohmann::json::parse(res->body, nullptr, false);
    if (!reply.is_object())
        return {false, "the answer is not JSON (status " + std::to_string(res->status) + ")"};
    if (const auto error = reply.find("error"); error != reply.end()) {
        const auto code = error->is_object() ? error->find("error_code") : error->end();
        return {false, "the network answered error " +
                           (error->is_object() && code != error->end() ? idText(*code) : std::string("?"))};
    }
    const auto response = reply.find("response");
    if (response == reply.end() || !response->is_object()) return {false, "the answer holds no response"};
    const auto success = response->find("success");
    if (success == response->end() || !success->is_number_integer() || success->get<long long>() != 1)
        return {false, "the network did not confirm the token"};
    const std::string owner = idText(response->value("user_id", nlohmann::json()));
    if (owner != userId) return {false, "the token is another user's"};
    return {true, {}};
}

}  // namespace nestora::server

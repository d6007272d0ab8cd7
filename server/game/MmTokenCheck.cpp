#include "server/game/MmTokenCheck.h"

#include <httplib.h>

#include <algorithm>

#include <nlohmann/json.hpp>

#include "protocol/Md5Hex.h"

namespace nestora::server {

namespace {
constexpr size_t kMaxTokenChars = 512;

std::string idText(const nlohmann::json& id) {
    if (id.is_string()) return id.get<std::string>();
    if (id.is_number_integer()) return std::to_string(id.get<long long>());
    return {};
}
}  // namespace

std::string MmTokenCheck::serverSig(const std::vector<std::pair<std::string, std::string>>& params,
                                    const std::string& secretKey) {
    std::vector<std::string> texts;
    for (const auto& [name, value] : params) texts.push_back(name + "=" + value);
    std::sort(texts.begin(), texts.end());
    std::string joined;
    for (const auto& text : texts) joined += text;
    return protocol::md5Hex(joined + secretKey);
}

TokenVerdict MmTokenCheck::check(const std::string& token, const std::string& userId) const {
    if (token.empty() || token.size() > kMaxTokenChars) return {false, "the token is empty or too long"};
    httplib::Client client(settings_.mmApiBase);
    client.set_connection_timeout(kTimeoutSeconds, 0);
    client.set_read_timeout(kTimeoutSeconds, 0);
    client.set_write_timeout(kTimeoutSeconds, 0);
    const std::vector<std::pair<std::string, std::string>> call{
        {"method", "users.getInfo"}, {"app_id", settings_.mmAppId}, {"session_key", token}, {"secure", "1"}};
    httplib::Params query(call.begin(), call.end());
    query.emplace("sig", serverSig(call, settings_.mmSecretKey));
    const auto res = client.Get("/platform/api", query, httplib::Headers{});
    if (!res) return {false, "no answer from the network"};
    const auto reply = nlohmann::json::parse(res->body, nullptr, false);
    if (reply.is_discarded())
        return {false, "the answer is not JSON (status " + std::to_string(res->status) + ")"};
    if (reply.is_object()) {
        const auto error = reply.find("error");
        const auto code =
            error != reply.end() && error->is_object() ? error->find("error_code") : reply.end();
        return {false, "the network answered error " +
                           (code != reply.end() && error != reply.end() ? idText(*code) : std::string("?"))};
    }
    if (!reply.is_array() || reply.empty() || !reply.front().is_object())
        return {false, "the answer holds no profile"};
    if (idText(reply.front().value("uid", nlohmann::json())) != userId)
        return {false, "the token is another user's"};
    return {true, {}};
}

}  // namespace nestora::server

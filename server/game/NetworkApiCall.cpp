#include "server/game/NetworkApiCall.h"

#include <httplib.h>

namespace nestora::server {

std::unique_ptr<httplib::Client> networkClient(const std::string& base) {
    auto client = std::make_unique<httplib::Client>(base);
    client->set_connection_timeout(kNetworkTimeoutSeconds, 0);
    client->set_read_timeout(kNetworkTimeoutSeconds, 0);
    client->set_write_timeout(kNetworkTimeoutSeconds, 0);
    return client;
}

std::string idText(const nlohmann::json& id) {
    if (id.is_string()) return id.get<std::string>();
    if (id.is_number_integer()) return std::to_string(id.get<long long>());
    return {};
}

std::string errorCodeText(const nlohmann::json& error) {
    if (!error.is_object()) return "?";
    const auto code = error.find("error_code");
    return code == error.end() ? "?" : idText(*code);
}

}  // namespace nestora::server

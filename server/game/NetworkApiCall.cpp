/*
 * Sets up HTTP clients whose connecting, reading and writing each get their own limit of 5
 * seconds, and turns a network's error object into short text, "?" for a null one.
 */
#include "server/game/NetworkApiCall.h"

#include <httplib.h>

#include "server/game/JsonValues.h"

namespace nestora::server {

std::unique_ptr<httplib::Client> networkClient(const std::string& base) {
    auto client = std::make_unique<httplib::Client>(base);
    client->set_connection_timeout(kNetworkTimeoutSeconds, 0);
    client->set_read_timeout(kNetworkTimeoutSeconds, 0);
    client->set_write_timeout(kNetworkTimeoutSeconds, 0);
    return client;
}

std::string errorCodeText(const nlohmann::json& error) {
    return error.contains("error_code") ? textField(error, "error_code") : "?";
}

}  // namespace nestora::server

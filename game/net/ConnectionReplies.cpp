// Connection::parseResponse: the reader of game-server replies and its two passes over the keys.

#include <exception>

#include "game/net/Connection.h"
#include "game/utils/Log.h"

namespace nestora {

nlohmann::json Connection::parseResponse(const std::string& text) {
    if (text.empty() || text == "error" || text == "null") {
        connectError();
        return nullptr;
    }
    nlohmann::json record = nlohmann::json::object();
    try {
        record = nlohmann::json::parse(text);
    } catch (const std::exception& error) {
        Log::add("FAIL: parseResponse() / JSON.parse", error.what(), " data = " + text);
        return nlohmann::json::object();
    }
    // The key tables of both passes are applied here (not built yet: docs/not-built-yet.md).
    return record;
}

}  // namespace nestora

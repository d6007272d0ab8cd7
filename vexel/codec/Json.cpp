#include "vexel/codec/Json.h"

namespace vexel {

std::optional<nlohmann::json> parseJson(std::string_view text, std::string* error) {
    try {
        return nlohmann::json::parse(text.begin(), text.end());
    } catch (const nlohmann::json::exception& e) {
        if (error) *error = e.what();
        return std::nullopt;
    }
}

std::string dumpJsonAscii(const nlohmann::json& value) {
    // Replace invalid UTF-8 rather than throwing: outside data must not stop a reply.
    return value.dump(-1, ' ', true, nlohmann::json::error_handler_t::replace);
}

}  // namespace vexel

/*
 * Turns JSON values into the plain text that call fields, ids and signatures need, and sends the
 * notice of a failed call.
 */
#include "game/net/socialapi/Networks/ConnectorCalls.h"

#include <utility>
#include <vector>

#include "game/net/socialapi/KroSocApi.h"
#include "game/net/socialapi/NetworkEvent.h"
#include "protocol/SignedText.h"

namespace nestora {

std::string fieldText(const nlohmann::json& value) {
    if (value.is_string()) return value.get<std::string>();
    if (value.is_boolean()) return value.get<bool>() ? "true" : "false";
    // Fractions are not integers and take the JSON path below, so 1.5 becomes "1.5".
    if (value.is_number_integer()) return std::to_string(value.get<int64_t>());
    return value.is_null() ? std::string() : value.dump();
}

std::string idText(const nlohmann::json& id) {
    if (id.is_string()) return id.get<std::string>();
    // Fractions, booleans, null and containers all end as "", unlike in fieldText.
    if (id.is_number_integer()) return std::to_string(id.get<int64_t>());
    return {};
}

std::string profileText(const nlohmann::json& profile, const char* key) {
    // On anything but an object find returns end(), so a null profile also gives "".
    const auto it = profile.find(key);
    return it == profile.end() ? std::string() : idText(*it);
}

std::string signedText(const nlohmann::json& fields) {
    std::vector<std::pair<std::string, std::string>> params;
    // Without this check an array would be signed with its positions as names; a non-object signs
    // an empty list instead.
    if (fields.is_object())
        for (const auto& [name, value] : fields.items()) params.emplace_back(name, fieldText(value));
    return protocol::signedText(params);
}

void announceFailedCall(const std::string& method) {
    KroSocApi::GLOBAL_DISPATCHER().dispatchEventWith(NetworkEvent::FAIL_API_CONNECT, false,
                                                     vexel::Payload(nlohmann::json(method)));
}

}  // namespace nestora

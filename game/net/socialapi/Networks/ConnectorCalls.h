#pragma once
// What the mobile connectors' API calls share: the texts of their fields, the text their
// signatures sign and the notice of a failed call.

#include <string>

#include <nlohmann/json.hpp>

namespace nestora {

/// A call field or a stored member as the networks send it: a string as it is, a whole number
/// in digits, "true"/"false", null as "", anything else as its JSON.
std::string fieldText(const nlohmann::json& value);
/// An id of a network's answer as text: a string as it is, a whole number in digits, else "".
std::string idText(const nlohmann::json& id);
/// The id text of a profile's member `key` ("" when it has none).
std::string profileText(const nlohmann::json& profile, const char* key);
/// The texts "name=value" of the call's fields (an object), sorted by character codes and
/// joined: what the signatures of Odnoklassniki and Mail.ru sign.
std::string signedText(const nlohmann::json& fields);
/// Tells the game that a call of `method` was refused or lost (FAIL_API_CONNECT, with the method).
void announceFailedCall(const std::string& method);

}  // namespace nestora

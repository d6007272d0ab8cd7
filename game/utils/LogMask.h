#pragma once
// Keeps tokens, secrets and signing keys out of the log.

#include <string>

#include <nlohmann/json.hpp>

namespace nestora {

/// Masks the values of secret fields: in records (by key) and in text ("key=value" and
/// "key":"value" forms). The names are the fields our servers and social back ends use.
class LogMask {
public:
    static constexpr const char* MASK = "***";
    /// True when a field of this name holds a secret (letter case ignored).
    static bool isSecretKey(const std::string& key);
    /// A copy of the record with every secret value, at any depth, replaced by the mask.
    static nlohmann::json maskRecord(const nlohmann::json& record);
    /// The text with the values after "key=" and "key":" of secret keys replaced by the mask.
    static std::string maskText(const std::string& text);
};

}  // namespace nestora

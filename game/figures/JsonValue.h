#pragma once
// Reading numbers and texts out of records that arrive from the server, the content or the stores.

#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

namespace nestora {

/// Values in received records may be numbers or numeric texts; these read them by value and
/// never throw: what cannot be read gives the fallback.
class JsonValue {
public:
    JsonValue() = delete;
    /// An integer (numbers truncated, numeric texts parsed, true 1); fallback otherwise.
    static int32_t toInt(const nlohmann::json& v, int32_t fallback = 0);
    /// A real number; fallback for anything else.
    static double toNumber(const nlohmann::json& v, double fallback = 0);
    /// Text as text, numbers in shortest decimal form, null as the empty text.
    static std::string toText(const nlohmann::json& v);
    /// The member's integer, fallback when the record is not an object or lacks it.
    static int32_t intAt(const nlohmann::json& record, const char* key, int32_t fallback = 0);
    static std::string textAt(const nlohmann::json& record, const char* key);
    /// True when both are numbers (or numeric texts) of the same value, or equal texts.
    static bool sameValue(const nlohmann::json& a, const nlohmann::json& b);
    /// True for the JSON forms a truthy stored value takes (true, non-zero, non-empty text).
    static bool truthy(const nlohmann::json& v);
};

}  // namespace nestora

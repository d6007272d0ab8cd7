#pragma once
// The tagged JSON forms of the values plain JSON cannot hold.

#include <cstdint>
#include <optional>
#include <vector>

#include <nlohmann/json.hpp>

namespace vexel {

/// Byte arrays and dates inside stored JSON: {"$bytes": "<base64>"} and {"$date": <ms since
/// the epoch>}. A stored object is read back as bytes or a date only when asked for.
struct StoreValue {
    static nlohmann::json bytes(const std::vector<uint8_t>& data);
    /// The bytes of a tagged byte array; nothing for any other value or a damaged one.
    static std::optional<std::vector<uint8_t>> asBytes(const nlohmann::json& value);
    static nlohmann::json date(int64_t epochMs);
    static std::optional<int64_t> asDate(const nlohmann::json& value);
};

}  // namespace vexel

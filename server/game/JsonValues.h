#pragma once
// Tolerant readers of JSON values that arrive as numbers or as numeric texts.

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace nestora::server {

/// A whole number from a number or a numeric text; none for anything else (fractions,
/// out-of-range values, other texts).
std::optional<std::int64_t> optionalInt(const nlohmann::json& value);
/// The same with a fallback.
std::int64_t intValue(const nlohmann::json& value, std::int64_t fallback);
/// The whole number of a field of a record, with a fallback when absent or unreadable.
std::int64_t intField(const nlohmann::json& record, const char* key, std::int64_t fallback);
/// A text from a text or a whole number; none otherwise.
std::optional<std::string> optionalText(const nlohmann::json& value);
/// A text field of a record, empty when absent.
std::string textField(const nlohmann::json& record, const char* key);
/// True for a network id this server accepts: 1 to 64 letters, digits, '_', '-' or '.'
/// (not "." or ".." alone).
bool isWellFormedId(const std::string& id);
/// The well-formed ids of a comma-joined list, each once, at most `cap` of them; ill-formed
/// entries are skipped.
std::vector<std::string> splitIdList(const std::string& text, size_t cap);

}  // namespace nestora::server

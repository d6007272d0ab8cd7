#pragma once
// JSON helpers: parsing that never throws, and the ASCII-only text form of server replies.

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <string_view>

namespace vexel {

/// Parses JSON text. On failure returns nullopt and, when error is given, the parser's message.
std::optional<nlohmann::json> parseJson(std::string_view text, std::string* error = nullptr);
/// Compact JSON text with every character above U+007F written as a \u escape.
std::string dumpJsonAscii(const nlohmann::json& value);

}  // namespace vexel

#pragma once
// Compact JSON text for the wire: numbers in the shortest decimal form, and either raw
// characters (commands) or ASCII only (replies, which the client reads byte by byte).

#include <nlohmann/json.hpp>
#include <string>

namespace nestora::protocol {

/// How characters above U+007F are written.
enum class JsonCharset {
    Raw,    ///< as themselves; only the quotation mark, the backslash and controls are escaped
    Ascii,  ///< every character above U+007F as \u escapes, surrogate pairs for astral ones
};

/// Compact JSON text of a value, without white space. Numbers that are not finite become null.
std::string writeJson(const nlohmann::json& value, JsonCharset charset);

}  // namespace nestora::protocol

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
/// A value made by `writtenJson` is written as the text it holds.
std::string writeJson(const nlohmann::json& value, JsonCharset charset);

/// A value that stands for JSON text written already (by `writeJson`, in the charset of the
/// text it will go into): a large part of a reply kept as text is put in as it is, instead of
/// being built again as a tree, copied and walked. Only `writeJson` reads it; anything else
/// sees binary data.
nlohmann::json writtenJson(std::string_view text);

}  // namespace nestora::protocol

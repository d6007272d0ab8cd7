#pragma once
// Base64 with the standard alphabet and "=" padding (the wire codec of the game servers).

#include <optional>
#include <string>
#include <string_view>

#include "vexel/codec/Bytes.h"

namespace vexel {

/// Encodes bytes as padded Base64.
std::string base64Encode(std::string_view data);
inline std::string base64Encode(const Bytes& data) {
    return base64Encode(std::string_view(reinterpret_cast<const char*>(data.data()), data.size()));
}
/// Decodes Base64. Whitespace is skipped; any other character outside the alphabet, padding in
/// the wrong place or a dangling single character gives nullopt. Missing padding is accepted.
std::optional<Bytes> base64Decode(std::string_view text);

}  // namespace vexel

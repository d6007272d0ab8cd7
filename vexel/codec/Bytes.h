#pragma once
// The byte buffer type of the platform layer (downloads, archives, digests, sounds).

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vexel {

/// Raw bytes.
using Bytes = std::vector<std::uint8_t>;

/// Copies text into bytes, one byte per char.
inline Bytes toBytes(std::string_view text) {
    return Bytes(text.begin(), text.end());
}
/// Copies bytes into text, one char per byte.
inline std::string toText(const Bytes& bytes) {
    return std::string(bytes.begin(), bytes.end());
}

}  // namespace vexel

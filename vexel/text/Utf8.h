#pragma once
// UTF-8 text as code points.

#include <string>
#include <string_view>
#include <vector>

namespace vexel {

/// The code points of UTF-8 text. Malformed sequences (stray continuation bytes, overlong
/// forms, surrogates, values past U+10FFFF, cut-off sequences) become U+FFFD each, so
/// outside text never stops the decoder.
std::vector<char32_t> decodeUtf8(std::string_view text);
/// The UTF-8 form of code points (invalid ones written as U+FFFD).
std::string encodeUtf8(const std::vector<char32_t>& codePoints);

}  // namespace vexel

#pragma once
// One UTF-8 sequence at a time: the decoder and encoder behind every text conversion of the
// client and the server.

#include <cstddef>
#include <string>
#include <string_view>

namespace nestora::unicode {

/// The character that stands for a malformed sequence.
inline constexpr char32_t kReplacement = 0xFFFD;

/// Whether a code point is a UTF-16 surrogate half.
constexpr bool isSurrogate(char32_t cp) {
    return cp >= 0xD800 && cp <= 0xDFFF;
}

/// Decodes the sequence that starts at `pos` and moves `pos` past it. A malformed sequence
/// (stray continuation byte, overlong form, value past U+10FFFF, cut-off sequence) gives
/// kReplacement; so does an encoded surrogate half unless `surrogatesAllowed`, which keeps it
/// for a caller that pairs halves itself. Never reads past the end of `text`.
char32_t decodeSequence(std::string_view text, std::size_t& pos, bool surrogatesAllowed = false);

/// Appends the UTF-8 form of a code point; surrogates and values past U+10FFFF are written as
/// kReplacement.
void appendUtf8(std::string& out, char32_t cp);

}  // namespace nestora::unicode

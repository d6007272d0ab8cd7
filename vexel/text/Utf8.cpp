/*
 * Turns UTF-8 bytes into code points and back; the decoding loop has no step of its own, because
 * decodeSequence moves the index past what it read.
 */
#include "vexel/text/Utf8.h"

#include "unicode/Utf8.h"

namespace vexel {

std::vector<char32_t> decodeUtf8(std::string_view text) {
    std::vector<char32_t> out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) out.push_back(nestora::unicode::decodeSequence(text, i));
    return out;
}

std::string encodeUtf8(const std::vector<char32_t>& codePoints) {
    std::string out;
    for (char32_t cp : codePoints) nestora::unicode::appendUtf8(out, cp);
    return out;
}

}  // namespace vexel

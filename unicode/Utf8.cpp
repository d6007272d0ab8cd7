/*
 * Converts between UTF-8 bytes and code points, one character per call. A caller decodes a text by
 * calling decodeSequence while pos is below text.size(), since the first byte is read without a
 * check. Each call moves pos on by at least one byte, so such a loop ends on malformed input too.
 */
#include "unicode/Utf8.h"

namespace nestora::unicode {

namespace {
bool continuation(unsigned char c) {
    return (c & 0xC0) == 0x80;
}
}  // namespace

char32_t decodeSequence(std::string_view text, std::size_t& pos, bool surrogatesAllowed) {
    const auto lead = static_cast<unsigned char>(text[pos]);
    if (lead < 0x80) {
        ++pos;
        return lead;
    }
    std::size_t length = 0;
    // minimum is the smallest value that needs this length. The bytes C0 80 give 0, below 0x80,
    // and so count as overlong.
    char32_t cp = 0, minimum = 0;
    if ((lead & 0xE0) == 0xC0) {
        length = 2, cp = lead & 0x1F, minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, cp = lead & 0x0F, minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, cp = lead & 0x07, minimum = 0x10000;
    } else {
        ++pos;
        return kReplacement;
    }
    // Stops at the first byte that does not continue the sequence and leaves it for the next call:
    // E2 82 41 gives one kReplacement, then "A".
    std::size_t taken = 1;
    while (taken < length && pos + taken < text.size() &&
           continuation(static_cast<unsigned char>(text[pos + taken]))) {
        cp = (cp << 6) | (static_cast<unsigned char>(text[pos + taken]) & 0x3F);
        ++taken;
    }
    pos += taken;
    if (taken < length || cp < minimum || cp > 0x10FFFF || (isSurrogate(cp) && !surrogatesAllowed)) {
        return kReplacement;
    }
    return cp;
}

void appendUtf8(std::string& out, char32_t cp) {
    if (cp > 0x10FFFF || isSurrogate(cp)) cp = kReplacement;
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        // U+00E9 becomes C3 A9: its upper bits give 3, its lower six 0x29.
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

}  // namespace nestora::unicode

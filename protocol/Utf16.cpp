/*
 * Converts between UTF-8, UTF-16 code units and single bytes. Decoding goes through one loop that
 * either rejects or keeps encoded surrogate halves; the lenient reader keeps them and pairs them
 * in a second pass. The byte conversions return ASCII input as it is, since every form of it is
 * the same.
 */
#include "protocol/Utf16.h"

#include "unicode/Utf8.h"

#include <algorithm>

namespace nestora::protocol {

namespace {
constexpr char16_t kReplacement = 0xFFFD;

bool isHighSurrogate(char32_t u) {
    return u >= 0xD800 && u <= 0xDBFF;
}
bool isLowSurrogate(char32_t u) {
    return u >= 0xDC00 && u <= 0xDFFF;
}

void appendCodePoint(std::u16string& out, char32_t cp) {
    if (cp < 0x10000) {
        out += static_cast<char16_t>(cp);
    } else {
        // U+1F600 leaves 0xF600, whose upper bits give 0xD83D and lower ten bits 0xDE00.
        cp -= 0x10000;
        out += static_cast<char16_t>(0xD800 + (cp >> 10));
        out += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
    }
}

// Decodes UTF-8 into code units. With `surrogatesAllowed`, three-byte sequences that encode a
// surrogate half are kept as that unit (to be paired or replaced afterwards).
std::u16string decode(std::string_view text, bool surrogatesAllowed) {
    std::u16string out;
    out.reserve(text.size());
    // The loop has no step of its own: `decodeSequence` moves `i` past what it read.
    for (size_t i = 0; i < text.size();)
        appendCodePoint(out, unicode::decodeSequence(text, i, surrogatesAllowed));
    return out;
}

// Joins valid surrogate pairs and replaces lone halves, so the units form well-formed UTF-16.
std::u16string pairSurrogates(std::u16string_view units) {
    std::u16string out;
    out.reserve(units.size());
    for (size_t i = 0; i < units.size(); ++i) {
        const char16_t u = units[i];
        // The bound is tested before the next unit is read, so a high half at the very end counts
        // as lone.
        if (isHighSurrogate(u) && i + 1 < units.size() && isLowSurrogate(units[i + 1])) {
            out += u;
            out += units[++i];
        } else if (isHighSurrogate(u) || isLowSurrogate(u)) {
            out += kReplacement;
        } else {
            out += u;
        }
    }
    return out;
}
}  // namespace

bool isAscii(std::string_view text) {
    // The cast matters where char is signed: bytes from 0x80 up would be negative and pass the
    // test.
    return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

std::u16string toUtf16(std::string_view utf8) {
    return decode(utf8, false);
}

std::string fromUtf16(std::u16string_view units) {
    std::string out;
    out.reserve(units.size());
    for (size_t i = 0; i < units.size(); ++i) {
        const char16_t u = units[i];
        if (isHighSurrogate(u) && i + 1 < units.size() && isLowSurrogate(units[i + 1])) {
            // Reverses the split in `appendCodePoint`: 0xD83D and 0xDE00 give 0x10000 + 0xF400 +
            // 0x200 = U+1F600.
            const char32_t cp = 0x10000 + ((static_cast<char32_t>(u) - 0xD800) << 10) +
                                (static_cast<char32_t>(units[i + 1]) - 0xDC00);
            unicode::appendUtf8(out, cp);
            ++i;
        } else if (isHighSurrogate(u) || isLowSurrogate(u)) {
            unicode::appendUtf8(out, kReplacement);
        } else {
            unicode::appendUtf8(out, u);
        }
    }
    return out;
}

std::string lowBytes(std::string_view utf8) {
    // ASCII is one unit a byte and its own low byte: most commands and replies are.
    if (isAscii(utf8)) return std::string(utf8);
    const std::u16string units = toUtf16(utf8);
    std::string out;
    out.reserve(units.size());
    // A character beyond U+FFFF is two units and so gives two bytes.
    for (char16_t u : units) out += static_cast<char>(u & 0xFF);
    return out;
}

std::string latin1ToUtf8(std::string_view bytes) {
    if (isAscii(bytes)) return std::string(bytes);
    std::string out;
    out.reserve(bytes.size());
    // Without the cast a signed char such as 0xE9 would widen to a huge code point instead of
    // U+00E9.
    for (char b : bytes) unicode::appendUtf8(out, static_cast<unsigned char>(b));
    return out;
}

std::u16string decodeUtf8Lenient(std::string_view bytes) {
    // Halves must survive decoding to be paired: ED A0 BD ED B8 80 first gives 0xD83D and 0xDE00,
    // which are then kept as one pair. Halves without a partner are replaced only here.
    return pairSurrogates(decode(bytes, true));
}

}  // namespace nestora::protocol

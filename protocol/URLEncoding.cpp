/*
 * Carries text through an 8-bit channel by turning its 16-bit units into bytes and the bytes into
 * percent escapes. Encoding folds line breaks, splits units into bytes and escapes them. Going
 * back takes two calls in order: `decode` yields one character per escaped byte, and `setToUTF8`
 * then reads those characters as UTF-8.
 */
#include "protocol/URLEncoding.h"

#include "protocol/Utf16.h"

namespace nestora {

namespace {
constexpr char kUpperHex[] = "0123456789ABCDEF";

bool unreserved(unsigned char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '-' ||
           c == '_' || c == '.' || c == '~';
}

int hexValue(char16_t c) {
    if (c >= u'0' && c <= u'9') return c - u'0';
    if (c >= u'a' && c <= u'f') return c - u'a' + 10;
    if (c >= u'A' && c <= u'F') return c - u'A' + 10;
    return -1;
}

// The bytes of the 16-bit units, each unit on its own (surrogate halves as three bytes each).
std::string unitBytes(std::u16string_view units) {
    std::string out;
    out.reserve(units.size() * 3);
    for (char16_t u : units) {
        if (u < 0x80) {
            out += static_cast<char>(u);
        } else if (u < 0x800) {
            // U+041F gives 0xD0 0x9F, which `encode` writes as "%D0%9F".
            out += static_cast<char>(0xC0 | (u >> 6));
            out += static_cast<char>(0x80 | (u & 0x3F));
        } else {
            out += static_cast<char>(0xE0 | (u >> 12));
            out += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (u & 0x3F));
        }
    }
    return out;
}

std::string percentBytes(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size() * 3);
    for (char b : bytes) {
        const auto c = static_cast<unsigned char>(b);
        if (unreserved(c)) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += kUpperHex[c >> 4];
            out += kUpperHex[c & 0xF];
        }
    }
    return out;
}

std::u16string foldLineBreaks(std::u16string_view units) {
    std::u16string out;
    out.reserve(units.size());
    for (size_t i = 0; i < units.size(); ++i) {
        if (units[i] == u'\r') {
            out += u'\n';
            // Skips the "\n" of a "\r\n" pair, so the pair gives one line break and not two.
            if (i + 1 < units.size() && units[i + 1] == u'\n') ++i;
        } else {
            out += units[i];
        }
    }
    return out;
}
}  // namespace

std::string URLEncoding::utf8Encode(std::string_view text) {
    return protocol::latin1ToUtf8(unitBytes(protocol::toUtf16(text)));
}

std::string URLEncoding::urlEncode(std::string_view text) {
    return percentBytes(protocol::lowBytes(text));
}

// Same result as `utf8Encode` followed by `urlEncode`, without the detour: the first would write
// each byte as a character and the second would cut it back to that byte.
std::string URLEncoding::encode(std::string_view text) {
    return percentBytes(unitBytes(foldLineBreaks(protocol::toUtf16(text))));
}

std::string URLEncoding::decode(std::string_view text) {
    std::u16string units = protocol::toUtf16(text);
    for (char16_t& u : units) {
        // Done before escapes are read, so a plus written as "%2B" stays a plus.
        if (u == u'+') u = u' ';
    }
    std::u16string out;
    out.reserve(units.size());
    size_t i = 0;
    while (i < units.size()) {
        // In "%%41" the first "%" is followed by another, so it is copied and the scan moves on
        // one unit; the rest then reads as "A", giving "%A".
        const bool escape =
            units[i] == u'%' && i + 2 < units.size() && units[i + 1] != u'%' && units[i + 2] != u'%';
        if (!escape) {
            out += units[i++];
            continue;
        }
        int code = 0;
        const int first = hexValue(units[i + 1]);
        // The second character counts only after a valid first digit: "%4G" gives code 4 and "%G4"
        // gives code 0. Three units are consumed either way.
        if (first >= 0) {
            code = first;
            const int second = hexValue(units[i + 2]);
            if (second >= 0) code = code * 16 + second;
        }
        out += static_cast<char16_t>(code);
        i += 3;
    }
    return protocol::fromUtf16(out);
}

std::string URLEncoding::setToUTF8(std::string_view text) {
    const std::u16string units = protocol::toUtf16(text);
    std::u16string out;
    std::string bytes;
    auto flush = [&] {
        out += protocol::decodeUtf8Lenient(bytes);
        bytes.clear();
    };
    for (char16_t u : units) {
        if (u <= 0xFF) {
            bytes += static_cast<char>(u);
        } else {
            // The bytes gathered so far must be decoded first, or they would land after this unit.
            // A UTF-8 sequence therefore never continues across a character above U+00FF.
            flush();
            out += u;
        }
    }
    flush();
    return protocol::fromUtf16(out);
}

}  // namespace nestora

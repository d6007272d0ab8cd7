#include "protocol/Base64.h"

#include "protocol/Utf16.h"

#include <array>

namespace nestora {

namespace {
constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr int kCharsPerLine = 76;

constexpr std::array<int, 256> makeReverse() {
    std::array<int, 256> table{};
    for (int& v : table) v = -1;
    for (int i = 0; i < 64; ++i) table[static_cast<unsigned char>(kAlphabet[i])] = i;
    return table;
}
constexpr std::array<int, 256> kReverse = makeReverse();
}  // namespace

std::string Base64::Encode(std::string_view text) {
    return protocol::isAscii(text) ? EncodeBytes(text) : EncodeBytes(protocol::lowBytes(text));
}

std::string Base64::Decode(std::string_view text) {
    std::string bytes = DecodeBytes(text);
    return protocol::isAscii(bytes) ? bytes : protocol::latin1ToUtf8(bytes);
}

std::string Base64::EncodeBytes(std::string_view bytes) {
    // Sized first and written in place: a reply is tens of kilobytes, and appending a
    // character at a time cost more than the encoding itself.
    const size_t groups = (bytes.size() + 2) / 3;
    const size_t groupsPerLine = kCharsPerLine / 4;
    std::string out(groups * 4 + groups / groupsPerLine, '\0');
    char* at = out.data();
    const auto* in = reinterpret_cast<const unsigned char*>(bytes.data());
    for (size_t group = 0, i = 0; group < groups; ++group, i += 3) {
        const size_t left = bytes.size() - i;
        const unsigned b1 = left > 1 ? in[i + 1] : 0;
        const unsigned b2 = left > 2 ? in[i + 2] : 0;
        const unsigned bits = (static_cast<unsigned>(in[i]) << 16) | (b1 << 8) | b2;
        at[0] = kAlphabet[(bits >> 18) & 0x3F];
        at[1] = kAlphabet[(bits >> 12) & 0x3F];
        at[2] = left > 1 ? kAlphabet[(bits >> 6) & 0x3F] : '=';
        at[3] = left > 2 ? kAlphabet[bits & 0x3F] : '=';
        at += 4;
        if ((group + 1) % groupsPerLine == 0) *at++ = '\n';
    }
    return out;
}

std::string Base64::DecodeBytes(std::string_view text) {
    // At most three bytes per four characters; written in place and cut to size at the end.
    std::string out(text.size() / 4 * 3 + 3, '\0');
    char* at = out.data();
    unsigned group = 0;
    int count = 0;
    const auto* in = reinterpret_cast<const unsigned char*>(text.data());
    const size_t size = text.size();
    for (size_t i = 0; i < size;) {
        // Whole groups of four characters of the alphabet, as nearly all of a line is, at once;
        // a character outside it (a line's end) goes the way of one character at a time.
        if (count == 0 && i + 4 <= size) {
            const int a = kReverse[in[i]], b = kReverse[in[i + 1]], c = kReverse[in[i + 2]],
                      d = kReverse[in[i + 3]];
            if ((a | b | c | d) >= 0) {
                const unsigned bits = (static_cast<unsigned>(a) << 18) | (static_cast<unsigned>(b) << 12) |
                                      (static_cast<unsigned>(c) << 6) | static_cast<unsigned>(d);
                at[0] = static_cast<char>((bits >> 16) & 0xFF);
                at[1] = static_cast<char>((bits >> 8) & 0xFF);
                at[2] = static_cast<char>(bits & 0xFF);
                at += 3;
                i += 4;
                continue;
            }
        }
        const int value = kReverse[in[i++]];
        if (value < 0) continue;
        group = (group << 6) | static_cast<unsigned>(value);
        if (++count == 4) {
            at[0] = static_cast<char>((group >> 16) & 0xFF);
            at[1] = static_cast<char>((group >> 8) & 0xFF);
            at[2] = static_cast<char>(group & 0xFF);
            at += 3;
            group = 0;
            count = 0;
        }
    }
    if (count == 3) {
        *at++ = static_cast<char>((group >> 10) & 0xFF);
        *at++ = static_cast<char>((group >> 2) & 0xFF);
    } else if (count == 2) {
        *at++ = static_cast<char>((group >> 4) & 0xFF);
    }
    out.resize(static_cast<size_t>(at - out.data()));
    return out;
}

}  // namespace nestora

#include "protocol/Base64.h"

#include "protocol/Utf16.h"

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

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

constexpr int kGroupsPerLine = kCharsPerLine / 4;

constexpr bool kLittleEndian = std::endian::native == std::endian::little;

// The two characters of every 12 bits, as a 16-bit word that holds them in memory order.
constexpr std::array<std::uint16_t, 4096> makePairs() {
    std::array<std::uint16_t, 4096> table{};
    for (unsigned i = 0; i < 4096; ++i) {
        const unsigned first = static_cast<unsigned char>(kAlphabet[i >> 6]);
        const unsigned second = static_cast<unsigned char>(kAlphabet[i & 0x3F]);
        table[i] = static_cast<std::uint16_t>(kLittleEndian ? first | (second << 8) : (first << 8) | second);
    }
    return table;
}
constexpr std::array<std::uint16_t, 4096> kPairs = makePairs();

// Four characters of the three bytes at `in`, stored at once.
inline void putGroup(const unsigned char* in, char* at) {
    const unsigned bits = (static_cast<unsigned>(in[0]) << 16) | (static_cast<unsigned>(in[1]) << 8) | in[2];
    const std::uint32_t high = kPairs[bits >> 12], low = kPairs[bits & 0xFFF];
    const std::uint32_t chars = kLittleEndian ? high | (low << 16) : (high << 16) | low;
    std::memcpy(at, &chars, sizeof chars);
}
}  // namespace

std::string Base64::Encode(std::string_view text) {
    return protocol::isAscii(text) ? EncodeBytes(text) : EncodeBytes(protocol::lowBytes(text));
}

std::string Base64::Decode(std::string_view text) {
    std::string bytes = DecodeBytes(text);
    return protocol::isAscii(bytes) ? bytes : protocol::latin1ToUtf8(bytes);
}

std::string Base64::EncodeBytes(std::string_view bytes) {
    // Sized first and written in place, a line of whole groups at a time and two characters
    // per table look-up: replies are tens of kilobytes, encoded on every command.
    const size_t groups = (bytes.size() + 2) / 3;
    std::string out(groups * 4 + groups / kGroupsPerLine, '\0');
    char* at = out.data();
    const auto* in = reinterpret_cast<const unsigned char*>(bytes.data());
    const size_t whole = bytes.size() / 3;  // groups without padding
    size_t group = 0;
    for (; group + kGroupsPerLine <= whole; group += kGroupsPerLine) {
        for (int i = 0; i < kGroupsPerLine; ++i, in += 3, at += 4) putGroup(in, at);
        *at++ = '\n';
    }
    for (; group < whole; ++group, in += 3, at += 4) putGroup(in, at);
    if (const size_t left = bytes.size() - whole * 3; left > 0) {
        const unsigned bits = (static_cast<unsigned>(in[0]) << 16) | (left > 1 ? in[1] << 8 : 0u);
        at[0] = kAlphabet[(bits >> 18) & 0x3F];
        at[1] = kAlphabet[(bits >> 12) & 0x3F];
        at[2] = left > 1 ? kAlphabet[(bits >> 6) & 0x3F] : '=';
        at[3] = '=';
        at += 4;
        if (++group % kGroupsPerLine == 0) *at++ = '\n';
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

/*
 * Turns bytes into padded Base64 text and back. Both directions rest on one alphabet: the encoder
 * indexes it directly, while the decoder looks characters up in a reverse table built from it at
 * compile time. Encoding takes three bytes at a time and pads the rest; decoding gathers six bits
 * per character and gives out a byte whenever eight are ready.
 */
#include "vexel/codec/Base64.h"

#include <array>

namespace vexel {

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Entries left at -1 mark characters outside the alphabet. "=" and whitespace are among them, so
// base64Decode has to deal with those before its lookup.
constexpr std::array<int, 256> makeReverse() {
    std::array<int, 256> table{};
    for (auto& v : table) v = -1;
    for (int i = 0; i < 64; ++i) table[static_cast<unsigned char>(kAlphabet[i])] = i;
    return table;
}
constexpr auto kReverse = makeReverse();

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v';
}

}  // namespace

std::string base64Encode(std::string_view data) {
    std::string out;
    // Rounds up to whole groups of three: 4 bytes give (4 + 2) / 3 * 4 = 8 characters.
    out.reserve((data.size() + 2) / 3 * 4);
    size_t i = 0;
    auto byte = [&](size_t k) { return static_cast<unsigned>(static_cast<unsigned char>(data[k])); };
    for (; i + 3 <= data.size(); i += 3) {
        unsigned v = (byte(i) << 16) | (byte(i + 1) << 8) | byte(i + 2);
        out += kAlphabet[(v >> 18) & 63];
        out += kAlphabet[(v >> 12) & 63];
        out += kAlphabet[(v >> 6) & 63];
        out += kAlphabet[v & 63];
    }
    size_t rest = data.size() - i;
    if (rest == 1) {
        unsigned v = byte(i) << 16;
        out += kAlphabet[(v >> 18) & 63];
        out += kAlphabet[(v >> 12) & 63];
        out += "==";
    } else if (rest == 2) {
        unsigned v = (byte(i) << 16) | (byte(i + 1) << 8);
        out += kAlphabet[(v >> 18) & 63];
        out += kAlphabet[(v >> 12) & 63];
        out += kAlphabet[(v >> 6) & 63];
        out += '=';
    }
    return out;
}

std::optional<Bytes> base64Decode(std::string_view text) {
    Bytes out;
    out.reserve(text.size() / 4 * 3);
    unsigned acc = 0;
    int bits = 0;
    int digits = 0;   // alphabet characters seen
    int padding = 0;  // "=" seen
    for (char c : text) {
        if (isSpace(c)) continue;
        if (c == '=') {
            ++padding;
            continue;
        }
        int v = kReverse[static_cast<unsigned char>(c)];
        if (v < 0 || padding > 0) return std::nullopt;  // bad character, or data after padding
        ++digits;
        // Only the low `bits` bits of acc still matter; older ones are shifted out at the top,
        // which is well defined for unsigned.
        acc = (acc << 6) | static_cast<unsigned>(v);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out.push_back(static_cast<std::uint8_t>((acc >> bits) & 0xff));
        }
    }
    // One leftover character carries 6 bits, too few for a byte. Two leave one byte and take "==",
    // three leave two bytes and take "=".
    int tail = digits % 4;
    if (tail == 1) return std::nullopt;
    if (padding > 0 && (tail == 0 || tail + padding != 4)) return std::nullopt;
    return out;
}

}  // namespace vexel

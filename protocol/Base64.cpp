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
    return EncodeBytes(protocol::lowBytes(text));
}

std::string Base64::Decode(std::string_view text) {
    return protocol::latin1ToUtf8(DecodeBytes(text));
}

std::string Base64::EncodeBytes(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size() / 3 * 4 + bytes.size() / 57 + 8);
    int lineCount = 0;
    for (size_t i = 0; i < bytes.size(); i += 3) {
        const size_t left = bytes.size() - i;
        const unsigned b0 = static_cast<unsigned char>(bytes[i]);
        const unsigned b1 = left > 1 ? static_cast<unsigned char>(bytes[i + 1]) : 0;
        const unsigned b2 = left > 2 ? static_cast<unsigned char>(bytes[i + 2]) : 0;
        const unsigned group = (b0 << 16) | (b1 << 8) | b2;
        out += kAlphabet[(group >> 18) & 0x3F];
        out += kAlphabet[(group >> 12) & 0x3F];
        out += left > 1 ? kAlphabet[(group >> 6) & 0x3F] : '=';
        out += left > 2 ? kAlphabet[group & 0x3F] : '=';
        lineCount += 4;
        if (lineCount == kCharsPerLine) {
            out += '\n';
            lineCount = 0;
        }
    }
    return out;
}

std::string Base64::DecodeBytes(std::string_view text) {
    std::string out;
    out.reserve(text.size() / 4 * 3 + 3);
    unsigned group = 0;
    int count = 0;
    for (char c : text) {
        const int value = kReverse[static_cast<unsigned char>(c)];
        if (value < 0) continue;
        group = (group << 6) | static_cast<unsigned>(value);
        if (++count == 4) {
            out += static_cast<char>((group >> 16) & 0xFF);
            out += static_cast<char>((group >> 8) & 0xFF);
            out += static_cast<char>(group & 0xFF);
            group = 0;
            count = 0;
        }
    }
    if (count == 3) {
        out += static_cast<char>((group >> 10) & 0xFF);
        out += static_cast<char>((group >> 2) & 0xFF);
    } else if (count == 2) {
        out += static_cast<char>((group >> 4) & 0xFF);
    }
    return out;
}

}  // namespace nestora

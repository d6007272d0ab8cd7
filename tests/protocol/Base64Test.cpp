#include "protocol/Base64.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace {

using nestora::Base64;

std::string repeat(const std::string& chunk, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += chunk;
    return out;
}

TEST(Base64, EncodesGroupsWithStandardAlphabetAndPadding) {
    struct Case {
        std::string text, encoded;
    };
    const std::vector<Case> cases = {
        {"", ""},
        {"a", "YQ=="},
        {"ab", "YWI="},
        {"abc", "YWJj"},
        {"\xC3\xBF\xC3\xAF", "/+8="},  // U+00FF U+00EF: the alphabet's last two letters
        {"\xD0\x9F", "Hw=="},          // U+041F keeps only its low byte 0x1F
        {"\xC3\xA9", "6Q=="},          // U+00E9 is the single byte 0xE9
        {"\xF0\x9F\x90\xA6", "PSY="},  // an astral bird: its two surrogate halves cut to 0x3D 0x26
    };
    for (const auto& c : cases) EXPECT_EQ(Base64::Encode(c.text), c.encoded) << c.text;
}

TEST(Base64, BreaksTheLineAfterEverySeventySixCharacters) {
    const std::string line = repeat("YWFh", 19) + "\n";
    EXPECT_EQ(Base64::Encode(std::string(57, 'a')), line);
    EXPECT_EQ(Base64::Encode(std::string(58, 'a')), line + "YQ==");
    EXPECT_EQ(Base64::Encode(std::string(114, 'a')), line + line);
    // A short last group counts as a whole one: 56 bytes make 19 groups as well.
    EXPECT_EQ(Base64::Encode(std::string(56, 'a')), repeat("YWFh", 18) + "YWE=\n");
    EXPECT_EQ(Base64::Encode(std::string(54, 'a')).find('\n'), std::string::npos);
    EXPECT_EQ(Base64::Encode(std::string(58, 'a')).find('\r'), std::string::npos);
}

TEST(Base64, DecodingSkipsEverythingOutsideTheAlphabet) {
    struct Case {
        std::string encoded, bytes;
    };
    const std::vector<Case> cases = {
        {"YQ", "a"},
        {"YQ==", "a"},
        {"Y Q\n=\r\n= \n", "a"},
        {"YWJjZ", "abc"},   // a lone last character gives nothing
        {"YW==Jj", "abc"},  // padding does not end decoding
        {"YW*J-j!", "abc"},
        {"", ""},
        {"====\n", ""},
        {repeat("YWFh", 19) + "\nYQ==", std::string(58, 'a')},
    };
    for (const auto& c : cases) EXPECT_EQ(Base64::DecodeBytes(c.encoded), c.bytes) << c.encoded;
}

TEST(Base64, DecodeReadsEveryByteAsLatin1Character) {
    EXPECT_EQ(Base64::Decode("6Q=="), "\xC3\xA9");  // byte 0xE9 is U+00E9
    EXPECT_EQ(Base64::Decode("Hw=="), "\x1F");
    EXPECT_EQ(Base64::Decode("gP8="), "\xC2\x80\xC3\xBF");  // bytes 0x80 0xFF
}

TEST(Base64, RawBytesRoundTripAcrossLineBreaks) {
    // Lengths around a group's and a line's end (57 bytes fill a line), and a long reply's.
    for (const size_t length :
         {0u, 1u, 2u, 3u, 4u, 55u, 56u, 57u, 58u, 59u, 113u, 114u, 115u, 116u, 700u, 30001u}) {
        std::string bytes;
        for (size_t i = 0; i < length; ++i) bytes += static_cast<char>((i * 37 + 11) & 0xFF);
        const std::string encoded = Base64::EncodeBytes(bytes);
        EXPECT_EQ(Base64::DecodeBytes(encoded), bytes) << length;
        const size_t groups = (length + 2) / 3;
        EXPECT_EQ(encoded.size(), groups * 4 + groups / 19) << length;
        // The padding, if any, stands last, before a full line's feed.
        const size_t padding = (3 - length % 3) % 3;
        const std::string_view body(encoded.data(), encoded.size() - (encoded.ends_with('\n') ? 1 : 0));
        EXPECT_EQ(body.find('='), padding ? body.size() - padding : std::string_view::npos) << length;
        // Every line but the last holds exactly 76 characters; a full last line ends with its feed.
        size_t start = 0;
        for (size_t lf = encoded.find('\n'); lf != std::string::npos; lf = encoded.find('\n', start)) {
            EXPECT_EQ(lf - start, 76u) << length;
            start = lf + 1;
        }
        EXPECT_LT(encoded.size() - start, 76u) << length;
    }
}

}  // namespace

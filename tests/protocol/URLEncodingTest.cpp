#include "protocol/URLEncoding.h"
#include "protocol/WireCodec.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using nestora::URLEncoding;
using nestora::WireCodec;

struct Case {
    std::string in, out;
};

TEST(URLEncoding, EncodeMessageEscapesUtf8BytesAndFoldsLineBreaks) {
    const std::vector<Case> cases = {
        {"a b", "a%20b"},
        {"\xC3\xA9", "%C3%A9"},  // U+00E9
        {"\xD0\x9F", "%D0%9F"},  // U+041F
        {"a\nb", "a%0Ab"},
        {"a\r\nb", "a%0Ab"},
        {"a\rb", "a%0Ab"},
        {"\r\r\n", "%0A%0A"},
        {"AZaz09-_.~", "AZaz09-_.~"},
        {"+*'/%", "%2B%2A%27%2F%25"},
        {"\xE3\x81\x82", "%E3%81%82"},               // U+3042, three bytes
        {"\xF0\x9F\x90\xA6", "%ED%A0%BD%ED%B0%A6"},  // each surrogate half on its own
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(WireCodec::encodeMessage(c.in), c.out) << c.in;
}

TEST(URLEncoding, DecodeMessageReadsEachEscapeOnce) {
    const std::vector<Case> cases = {
        {"a+b", "a b"},
        {"%D0%9F", "\xD0\x9F"},
        {"%C3%A9t%C3%A9", "\xC3\xA9t\xC3\xA9"},
        {"100%", "100%"},
        {"%4", "%4"},
        {"%2541", "%41"},               // the produced "%" is not read again
        {"%%41", "%A"},                 // "%" followed by "%" stays, the next escape still counts
        {"%2B", "+"},                   // "+" turns into a blank only before the escapes
        {"%4G", std::string("\x04")},   // read while the characters are hexadecimal digits
        {"%zz", std::string(1, '\0')},  // no digit at all gives the code 0
        {"%ED%A0%BD%ED%B0%A6", "\xF0\x9F\x90\xA6"},  // the encoder's surrogate halves join again
        {"%FF", "\xEF\xBF\xBD"},                     // a byte that is no UTF-8 becomes U+FFFD
    };
    for (const auto& c : cases) EXPECT_EQ(WireCodec::decodeMessage(c.in), c.out) << c.in;
}

TEST(URLEncoding, StepsWorkOnCharactersThatStandForBytes) {
    // U+00E9 gives the two byte-characters U+00C3 U+00A9.
    EXPECT_EQ(URLEncoding::utf8Encode("\xC3\xA9"), "\xC3\x83\xC2\xA9");
    EXPECT_EQ(URLEncoding::urlEncode("\xC3\x83\xC2\xA9"), "%C3%A9");
    // Given text directly, urlEncode takes the low byte of each character.
    EXPECT_EQ(URLEncoding::urlEncode("\xC3\xA9"), "%E9");
    EXPECT_EQ(URLEncoding::decode("%C3%A9"), "\xC3\x83\xC2\xA9");
    EXPECT_EQ(URLEncoding::setToUTF8("\xC3\x83\xC2\xA9"), "\xC3\xA9");
    // A character above U+00FF is no byte and stays as it is.
    EXPECT_EQ(URLEncoding::setToUTF8("\xD0\x9F"
                                     "\xC3\x83\xC2\xA9"),
              "\xD0\x9F\xC3\xA9");
}

TEST(URLEncoding, FreeTextRoundTrips) {
    const std::vector<std::string> texts = {
        "Птица Кеша", "鳥の名前", "a\tb \"c\" 100% + 50", "\xF0\x9F\x90\xA6 bird", "",
    };
    for (const auto& text : texts) {
        const std::string encoded = WireCodec::encodeMessage(text);
        for (unsigned char c : encoded) EXPECT_LT(c, 0x80) << text;
        EXPECT_EQ(WireCodec::decodeMessage(encoded), text);
    }
}

}  // namespace

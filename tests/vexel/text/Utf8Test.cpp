#include "vexel/text/Utf8.h"

#include <gtest/gtest.h>

namespace {

TEST(Utf8, DecodesEveryLengthAndReplacesMalformedBytes) {
    struct Case {
        std::string text;
        std::vector<char32_t> cps;
    };
    const std::vector<Case> cases = {
        {"Ab", {U'A', U'b'}},
        {"\xD0\x94\xD0\xB0", {0x414, 0x430}},  // Да
        {"\xE3\x81\x82", {0x3042}},            // あ
        {"\xF0\x9F\x90\xA6", {0x1F426}},       // a bird
        {"\x80z", {0xFFFD, U'z'}},             // stray continuation byte
        {"\xC0\xAF", {0xFFFD}},                // overlong "/"
        {"\xED\xA0\x80", {0xFFFD}},            // surrogate
        {"\xE3\x81", {0xFFFD}},                // cut off at the end
        {"\xE3\x81z", {0xFFFD, U'z'}},         // cut off before ASCII
        {"\xF4\x90\x80\x80", {0xFFFD}},        // past U+10FFFF
    };
    for (const auto& c : cases) EXPECT_EQ(vexel::decodeUtf8(c.text), c.cps) << c.text;
}

TEST(Utf8, EncodingRoundTrips) {
    const std::string text = "Птица \xE3\x81\x82 \xF0\x9F\x90\xA6!";
    EXPECT_EQ(vexel::encodeUtf8(vexel::decodeUtf8(text)), text);
}

}  // namespace

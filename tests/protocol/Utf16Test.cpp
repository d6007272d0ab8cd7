#include "protocol/Utf16.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace nestora::protocol;

TEST(Utf16, ConvertsBetweenUtf8AndCodeUnits) {
    struct Case {
        std::string utf8;
        std::u16string units;
    };
    const std::vector<Case> cases = {
        {"Ab", u"Ab"},
        {"\xC3\xA9\xD0\x9F", {0xE9, 0x41F}},
        {"\xF0\x9F\x90\xA6", {0xD83D, 0xDC26}},
        {"\xFF"
         "a",
         {0xFFFD, u'a'}},            // a byte that starts nothing
        {"\xED\xA0\xBD", {0xFFFD}},  // an encoded surrogate is no UTF-8 character
        {"\xE3\x81", {0xFFFD}},      // cut off
    };
    for (const auto& c : cases) EXPECT_EQ(toUtf16(c.utf8), c.units) << c.utf8;
    EXPECT_EQ(fromUtf16(u"\xD83D\xDC26"), "\xF0\x9F\x90\xA6");
    EXPECT_EQ(fromUtf16(std::u16string{0xD83D, u'a', 0xDC26}),
              "\xEF\xBF\xBD"
              "a\xEF\xBF\xBD");  // lone halves
}

TEST(Utf16, SingleByteViewsOfText) {
    EXPECT_EQ(lowBytes("a\xC3\xA9\xD0\x9F"), "a\xE9\x1F");
    EXPECT_EQ(latin1ToUtf8("a\xE9\x1F"), "a\xC3\xA9\x1F");
    // Plain ASCII is its own view both ways; one byte past it at either end is converted.
    struct Case {
        std::string text, low, latin1;
    };
    const std::vector<Case> cases = {
        {"az\x7F\x01", "az\x7F\x01", "az\x7F\x01"},
        {"\xC2\x80z", "\x80z", "\xC3\x82\xC2\x80z"},
        {"z\xC3\xBF", "z\xFF", "z\xC3\x83\xC2\xBF"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(lowBytes(c.text), c.low) << c.text;
        EXPECT_EQ(latin1ToUtf8(c.text), c.latin1) << c.text;
        EXPECT_EQ(isAscii(c.text), c.text == c.low) << c.text;
    }
    // Surrogate halves written as three bytes each join back into one character.
    EXPECT_EQ(decodeUtf8Lenient("\xED\xA0\xBD\xED\xB0\xA6"), (std::u16string{0xD83D, 0xDC26}));
    EXPECT_EQ(decodeUtf8Lenient("\xED\xA0\xBD"
                                "a"),
              (std::u16string{0xFFFD, u'a'}));
}

}  // namespace

/*
 * Pins the exact text that writeJson produces in its two charsets, Raw and Ascii. Strings are
 * escaped or repaired on the way, while text wrapped by writtenJson is pasted in as it stands. The
 * expected texts rely on object members being written in sorted order of their names.
 */
#include "protocol/JsonText.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

using nestora::protocol::JsonCharset;
using nestora::protocol::writeJson;
using nestora::protocol::writtenJson;
using nlohmann::json;

TEST(JsonText, RawFormEscapesOnlyQuotesBackslashesAndControls) {
    const json value = {{"s", "a\"b\\c/d\n\t\x01\x1f"}, {"u", "\xC3\xA9\xD0\x9F"}};
    EXPECT_EQ(writeJson(value, JsonCharset::Raw),
              "{\"s\":\"a\\\"b\\\\c/d\\n\\t\\u0001\\u001f\",\"u\":\"\xC3\xA9\xD0\x9F\"}");
}

TEST(JsonText, AsciiFormEscapesEveryCharacterAboveAscii) {
    // Names are escaped like values, and 0x7F counts as ASCII. The bird, U+1F426, needs a
    // surrogate pair of two escapes.
    const json value = {{"name", "\xD0\x9F\xC3\xA9"}, {"bird", "\xF0\x9F\x90\xA6"}, {"k\xC3\xA9y", "\x7F"}};
    const std::string text = writeJson(value, JsonCharset::Ascii);
    EXPECT_EQ(text, "{\"bird\":\"\\ud83d\\udc26\",\"k\\u00e9y\":\"\x7F\",\"name\":\"\\u041f\\u00e9\"}");
    for (unsigned char c : text) EXPECT_LT(c, 0x80);
    EXPECT_EQ(json::parse(text), value);
}

TEST(JsonText, NumbersUseShortestDecimalAndNonFiniteBecomesNull) {
    const json value = json::array({5.0, 0.1, 1e21, -3, 4294967295u, std::numeric_limits<double>::quiet_NaN(),
                                    std::numeric_limits<double>::infinity(), true, nullptr, json::object()});
    EXPECT_EQ(writeJson(value, JsonCharset::Raw), "[5,0.1,1e+21,-3,4294967295,null,null,true,null,{}]");
}

TEST(JsonText, MalformedUtf8InAStringIsReplacedNotThrown) {
    // The literal is split because a hex escape takes every hex digit that follows: "\xFFb" would
    // be read as one escape.
    json value = std::string(
        "a\xFF"
        "b");
    EXPECT_EQ(writeJson(value, JsonCharset::Ascii), "\"a\\ufffdb\"");
}

TEST(JsonText, WrittenTextIsPutInAsItStandsAndOtherBinaryIsNull) {
    const json list = json::array({{{"loc", 1}, {"name", "\xD0\x9F"}}, {{"loc", 2}}});
    // Only the value made by writtenJson is pasted. Plain binary, and binary with another subtype
    // such as 7, comes out as null.
    const json reply = {{"levels", writtenJson(writeJson(list, JsonCharset::Ascii))},
                        {"other", json::binary({0x4A, 0x4B})},
                        {"tagged", json::binary({0x5B, 0x5D}, 7)}};
    const std::string text = writeJson(reply, JsonCharset::Ascii);
    EXPECT_EQ(text,
              "{\"levels\":[{\"loc\":1,\"name\":\"\\u041f\"},{\"loc\":2}],\"other\":null,\"tagged\":null}");
    EXPECT_EQ(json::parse(text)["levels"], list);
}

// Bytes above 0x7F (raw UTF-8, in the charset of a command's text) go in unchanged, as does a
// long text (a list of won levels is tens of kilobytes).
TEST(JsonText, WrittenTextKeepsEveryByte) {
    std::string longList = "[";
    // 3000 entries of this form make about 26 kilobytes.
    for (int i = 0; i < 3000; ++i) longList += (i ? ",\"" : "\"") + std::to_string(i) + "\xC3\xA9\"";
    longList += "]";
    // The first text holds a stray 0xFF, which stays here although an ordinary string would have
    // it replaced.
    for (const std::string& written : {std::string("\"\xD0\x9F\xF0\x9F\x90\xA6\xFF\""), longList}) {
        const std::string text = writeJson(json::array({writtenJson(written), 1}), JsonCharset::Raw);
        EXPECT_EQ(text, "[" + written + ",1]");
    }
}

}  // namespace

/*
 * Checks the text and compression codecs by feeding them good, broken and oversized input. The
 * parsers and the one-shot zlib call return something that tests false on failure, with a message
 * in an optional string. InflateStream instead hands out bytes through iterators, so a caller
 * learns whether the data was whole only by asking complete() after reading to the end. Most
 * inputs are built in the test itself, by packing a text and then cutting or altering the result.
 */
#include <gtest/gtest.h>

#include "vexel/codec/InflateStream.h"
#include "vexel/codec/Json.h"
#include "vexel/codec/Xml.h"
#include "vexel/codec/Zlib.h"

namespace vexel {
namespace {

TEST(Json, ParseFailureGivesErrorWithoutThrowing) {
    std::string error;
    EXPECT_FALSE(parseJson("{\"a\":", &error));
    EXPECT_FALSE(error.empty());
    // The error pointer may be left out; failure then shows in the result alone.
    EXPECT_FALSE(parseJson(""));
    auto ok = parseJson(R"({"a":[1,"x"]})");
    ASSERT_TRUE(ok);
    EXPECT_EQ((*ok)["a"][1], "x");
}

TEST(Json, AsciiDumpEscapesEverythingAboveAscii) {
    nlohmann::json value = {{"name", "Птица \xF0\x9F\x90\xA6"}, {"n", 1}};
    std::string text = dumpJsonAscii(value);
    for (unsigned char c : text) EXPECT_LT(c, 0x80u) << text;
    EXPECT_NE(text.find("\\u041f"), std::string::npos) << text;
    // U+1F426 lies past the 16-bit range: less 0x10000 it is 0xF426, whose top ten bits give d83d
    // and low ten bits dc26.
    EXPECT_NE(text.find("\\ud83d\\udc26"), std::string::npos) << text;  // surrogate pair
    auto back = parseJson(text);
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, value);
}

TEST(Json, AsciiDumpSurvivesInvalidUtf8) {
    // The byte 0xff can't occur in UTF-8, so the dump has to cope with it and still yield text
    // that parses. What stands in its place is left open.
    nlohmann::json value = std::string("bad \xff byte");
    std::string text = dumpJsonAscii(value);
    EXPECT_TRUE(parseJson(text));
}

TEST(Xml, LoadsAndReportsErrors) {
    auto doc =
        loadXml(std::string_view(R"(<TextureAtlas imagePath="a.png"><SubTexture name="x"/></TextureAtlas>)"));
    ASSERT_TRUE(doc);
    EXPECT_STREQ(doc->document_element().attribute("imagePath").value(), "a.png");
    std::string error;
    EXPECT_FALSE(loadXml(std::string_view("<a><b></a>"), &error));
    EXPECT_NE(error.find("offset"), std::string::npos) << error;
    EXPECT_FALSE(loadXml(std::string_view(""), &error));
}

TEST(Zlib, RoundTripAndDamage) {
    std::string text(10000, 'x');
    text += "tail with more varied data 0123456789";
    Bytes packed = zlibCompress(text);
    ASSERT_FALSE(packed.empty());
    // The text is 10037 bytes long, so the packed form must stay below 1003.
    EXPECT_LT(packed.size(), text.size() / 10);
    auto unpacked =
        zlibUncompress(std::string_view(reinterpret_cast<const char*>(packed.data()), packed.size()));
    ASSERT_TRUE(unpacked);
    EXPECT_EQ(toText(*unpacked), text);

    // Half of the stream may still inflate to a good prefix; the call must refuse it and not
    // return part of the text.
    std::string truncated(reinterpret_cast<const char*>(packed.data()), packed.size() / 2);
    EXPECT_FALSE(zlibUncompress(truncated));
    EXPECT_FALSE(zlibUncompress("not zlib data at all"));
    EXPECT_FALSE(
        zlibUncompress(std::string_view(reinterpret_cast<const char*>(packed.data()), packed.size()), 100))
        << "output over the limit must be refused";
}

// The same data read a byte at a time: whole only when every byte came and the check held.
TEST(InflateStream, ReadsTheWholeDataOrEndsIncomplete) {
    std::string text;
    for (int i = 0; i < 200000; ++i) text += static_cast<char>('a' + i * 7 % 26);  // several buffers
    const Bytes packed = zlibCompress(text);
    const std::string whole(reinterpret_cast<const char*>(packed.data()), packed.size());
    std::string damaged = whole;
    // The check is the last four bytes, so this flips bits in the check alone. All the text still
    // inflates, and only the final comparison can tell.
    damaged[damaged.size() - 2] ^= 0x55;  // the Adler-32 check
    struct Case {
        const char* what;
        std::string data;
        size_t limit;
        bool complete;
    };
    const Case cases[] = {{"whole", whole, 512u << 20, true},
                          {"cut short", whole.substr(0, whole.size() / 2), 512u << 20, false},
                          {"damaged check", damaged, 512u << 20, false},
                          {"not zlib", "not zlib data at all", 512u << 20, false},
                          {"over the limit", whole, 1000, false}};
    for (const Case& c : cases) {
        InflateStream stream(c.data, c.limit);
        // Reading to the end has to come before complete(), because the check sits behind the last
        // data byte.
        const std::string read(stream.begin(), InflateStream::end());
        EXPECT_EQ(stream.complete(), c.complete) << c.what;
        // An incomplete stream may have delivered some bytes first, so its text isn't compared.
        if (c.complete) {
            EXPECT_EQ(read, text) << c.what;
        }
    }
}

}  // namespace
}  // namespace vexel

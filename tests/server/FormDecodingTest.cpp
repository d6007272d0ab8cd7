/*
 * Checks the decoding of form bodies: percent escapes, URL-encoded fields and multipart parts. The
 * field and part functions add to a multimap supplied by the caller, so repeated names are kept
 * side by side. Malformed escapes pass through unchanged, while a malformed multipart body makes
 * the call return false.
 */
#include <gtest/gtest.h>

#include "server/http/FormDecoding.h"

namespace nestora::server {
namespace {

TEST(FormDecodingTest, PercentEscapesAndPlusesDecodeAndMalformedEscapesStay) {
    struct Case {
        const char* in;
        bool plusIsSpace;
        const char* out;
    };
    // Decoding goes on after a malformed escape: in "%zz%41" the first three characters stay and
    // "%41" still becomes "A". A "%" with fewer than two characters after it stays too.
    const Case cases[] = {
        {"a%20b%2Bc", true, "a b+c"},
        {"a+b", true, "a b"},
        {"a+b", false, "a+b"},
        {"%4", true, "%4"},
        {"%zz%41", true, "%zzA"},
        {"100%", true, "100%"},
        {"%e2%9c%93", true, "\xe2\x9c\x93"},
    };
    for (const Case& c : cases) EXPECT_EQ(percentDecode(c.in, c.plusIsSpace), c.out) << c.in;
}

TEST(FormDecodingTest, UrlEncodedFieldsKeepEveryValueInOrder) {
    std::multimap<std::string, std::string> fields;
    // Fields are split before they are decoded, so "%3D" ends up inside the value as "=". The
    // empty piece between "&&" adds nothing, and "flag" without "=" gets an empty value, which
    // leaves four fields.
    addUrlEncodedFields("data=x%3Dy&&flag&data=second&k%20ey=v+1", fields);
    EXPECT_EQ(fields.size(), 4u);
    auto [first, last] = fields.equal_range("data");
    ASSERT_EQ(std::distance(first, last), 2);
    EXPECT_EQ(first->second, "x=y");
    EXPECT_EQ(std::next(first)->second, "second");
    EXPECT_EQ(fields.find("flag")->second, "");
    EXPECT_EQ(fields.find("k ey")->second, "v 1");
}

TEST(FormDecodingTest, MultipartBodiesGiveTheirNamedPartsOrAreRefused) {
    EXPECT_EQ(multipartBoundary("multipart/form-data; boundary=\"ab c\""), "ab c");
    EXPECT_EQ(multipartBoundary("multipart/form-data; charset=utf-8; boundary=xyz"), "xyz");
    EXPECT_EQ(multipartBoundary("application/x-www-form-urlencoded; boundary=xyz"), "");

    // The file's content holds a line starting with "--xy", one character short of the delimiter
    // "--xyz", so a partial match must not end the part.
    const std::string body =
        "preamble\r\n--xyz\r\nContent-Disposition: form-data; name=\"file_log_name\"\r\n\r\nlogs/a.txt\r\n"
        "--xyz\r\nContent-Disposition: form-data; name=\"file_log\"; filename=\"f\"\r\n"
        "Content-Type: application/octet-stream\r\n\r\nline 1\r\n--xy not the end\r\n--xyz\r\n"
        "Content-Disposition: form-data\r\n\r\nnameless\r\n--xyz--\r\n";
    std::multimap<std::string, FormPart> parts;
    ASSERT_TRUE(addMultipartParts(body, "xyz", parts));
    ASSERT_EQ(parts.size(), 2u) << "a part without a name is left out";
    EXPECT_EQ(parts.find("file_log_name")->second.content, "logs/a.txt");
    const FormPart& file = parts.find("file_log")->second;
    EXPECT_EQ(file.content, "line 1\r\n--xy not the end");
    EXPECT_EQ(file.filename, "f");
    EXPECT_EQ(file.contentType, "application/octet-stream");

    const char* broken[] = {
        "--xyz\r\nContent-Disposition: form-data; name=\"a\"\r\n\r\nno end",  // cut off
        "--xyz\r\nContent-Disposition: form-data; name=\"a\"",                // head cut off
        "no delimiter at all",
    };
    for (const char* text : broken) {
        std::multimap<std::string, FormPart> none;
        EXPECT_FALSE(addMultipartParts(text, "xyz", none)) << text;
    }
    // The same body parsed above is refused when the boundary is empty.
    std::multimap<std::string, FormPart> unused;
    EXPECT_FALSE(addMultipartParts(body, "", unused));
}

}  // namespace
}  // namespace nestora::server

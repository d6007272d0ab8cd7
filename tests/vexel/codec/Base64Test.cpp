/*
 * Checks Base64 encoding and decoding against known pairs, all byte values, loosely written input
 * and malformed input.
 */
#include "vexel/codec/Base64.h"

#include <gtest/gtest.h>

namespace vexel {
namespace {

TEST(Base64, EncodesStandardVectors) {
    const std::pair<const char*, const char*> cases[] = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
    };
    for (auto [plain, encoded] : cases) {
        EXPECT_EQ(base64Encode(plain), encoded);
        auto decoded = base64Decode(encoded);
        ASSERT_TRUE(decoded) << encoded;
        EXPECT_EQ(toText(*decoded), plain);
    }
}

TEST(Base64, RoundTripsEveryByteValue) {
    std::string all;
    for (int i = 0; i < 256; ++i) all.push_back(static_cast<char>(i));
    std::string encoded = base64Encode(all);
    // These two characters stand for the last two of the 64 digits, so finding both shows that the
    // standard alphabet was used.
    EXPECT_NE(encoded.find('+'), std::string::npos);
    EXPECT_NE(encoded.find('/'), std::string::npos);
    auto decoded = base64Decode(encoded);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(toText(*decoded), all);
}

TEST(Base64, DecodeSkipsWhitespaceAndAcceptsMissingPadding) {
    auto spaced = base64Decode(" Zm9v\r\nYmE=\t");
    ASSERT_TRUE(spaced);
    EXPECT_EQ(toText(*spaced), "fooba");
    // Two leftover characters hold 12 bits, enough for the one byte "b" without any padding.
    auto unpadded = base64Decode("Zm9vYg");
    ASSERT_TRUE(unpadded);
    EXPECT_EQ(toText(*unpadded), "foob");
}

TEST(Base64, DecodeRefusesBadInput) {
    // Missing padding is accepted but wrong padding is not. Also refused are the URL-safe "-" and
    // "_", a single leftover character, which has too few bits for a byte, and bytes above 127.
    for (const char* bad : {"Zm9v!", "Zm-v", "Z", "Zm9vY", "Zg==Zg==", "Zm9v=", "Zg=", "Zm_v",
                            "====", "Zg===", "\xd0\x96\xd0\x96"}) {
        EXPECT_FALSE(base64Decode(bad)) << bad;
    }
}

}  // namespace
}  // namespace vexel

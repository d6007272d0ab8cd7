/*
 * Checks the MD5, SHA-1, SHA-256 and CRC-32 helpers against known results and with input that
 * contains a zero byte.
 */
#include "vexel/codec/Digest.h"

#include <gtest/gtest.h>

namespace vexel {
namespace {

struct DigestCase {
    const char* input;
    const char* md5;
    const char* sha1;
    const char* sha256;
};

TEST(Digest, KnownVectors) {
    const DigestCase cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e", "da39a3ee5e6b4b0d3255bfef95601890afd80709",
         "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72", "a9993e364706816aba3e25717850c26c9cd0d89d",
         "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {"The quick brown fox jumps over the lazy dog", "9e107d9d372bb6826bd81d3542a419d6",
         "2fd4e1c67a2d28fced849ee1bb76e7391b93eb12",
         "d7a8fbb307d7809469ca9abcb0082e4f8d5651e46d3cdb762d02d0bf37c9e592"},
    };
    for (const auto& c : cases) {
        // Names the input in a failure message, since all the cases run through the same lines.
        SCOPED_TRACE(c.input);
        EXPECT_EQ(md5Hex(c.input), c.md5);
        EXPECT_EQ(sha1Hex(c.input), c.sha1);
        EXPECT_EQ(sha256Hex(c.input), c.sha256);
        EXPECT_EQ(toHex(md5Raw(c.input)), c.md5);
        // The raw form is 20 bytes, not the 40 characters of its hex text.
        EXPECT_EQ(sha1Raw(c.input).size(), 20u);
    }
}

TEST(Digest, BinaryInputWithZeroBytes) {
    // The explicit length keeps the zero byte and the "b"; a digest that stopped at the zero would
    // equal that of "a".
    std::string data("a\0b", 3);
    EXPECT_NE(md5Hex(data), md5Hex("a"));
    EXPECT_EQ(crc32Of(data), crc32Of(std::string("a\0b", 3)));
    EXPECT_NE(crc32Of(data), crc32Of("a"));
}

TEST(Digest, Crc32CheckValue) {
    EXPECT_EQ(crc32Of("123456789"), 0xCBF43926u);
    // With no input the starting value and the final inversion cancel out to 0.
    EXPECT_EQ(crc32Of(""), 0u);
}

}  // namespace
}  // namespace vexel

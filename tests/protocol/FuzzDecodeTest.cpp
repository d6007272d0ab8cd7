/*
 * Feeds pseudo-random input to the protocol decoders. One test asks only that fuzzDecode returns 0
 * for arbitrary bytes, the other that Base64 and the message encoding give back what was put in.
 * Both seeds are fixed, so with the same standard library a failure repeats on the next run.
 */
#include "protocol/FuzzDecode.h"

#include "protocol/Base64.h"
#include "protocol/Utf16.h"
#include "protocol/WireCodec.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace {

using nestora::Base64;
using nestora::WireCodec;

// The length is drawn too and may be 0, so empty input is covered as well.
std::string randomBytes(std::mt19937& rng, size_t maxLength) {
    std::uniform_int_distribution<size_t> length(0, maxLength);
    std::uniform_int_distribution<int> byte(0, 255);
    std::string out(length(rng), '\0');
    for (char& c : out) c = static_cast<char>(byte(rng));
    return out;
}

// Random valid text: code points from every UTF-8 length class (no carriage return, which the
// encoder folds into a line feed on purpose).
std::string randomText(std::mt19937& rng, size_t maxLength) {
    std::uniform_int_distribution<size_t> length(0, maxLength);
    std::uniform_int_distribution<int> kind(0, 3);
    std::u16string units;
    // maxLength counts characters, not units or bytes: the default branch adds two units, which
    // become four UTF-8 bytes.
    for (size_t n = length(rng); n > 0; --n) {
        switch (kind(rng)) {
            case 0: {
                const auto ascii = static_cast<char16_t>(std::uniform_int_distribution<int>(1, 0x7F)(rng));
                units += ascii == u'\r' ? u'\n' : ascii;
                break;
            }
            case 1:
                units += static_cast<char16_t>(std::uniform_int_distribution<int>(0x80, 0x7FF)(rng));
                break;
            case 2:
                // Starts above the surrogates, as a lone half is no valid text and would not
                // survive the round trip.
                units += static_cast<char16_t>(std::uniform_int_distribution<int>(0xE000, 0xFFFD)(rng));
                break;
            default:
                units += static_cast<char16_t>(std::uniform_int_distribution<int>(0xD800, 0xDBFF)(rng));
                units += static_cast<char16_t>(std::uniform_int_distribution<int>(0xDC00, 0xDFFF)(rng));
        }
    }
    return nestora::protocol::fromUtf16(units);
}

TEST(FuzzDecode, ArbitraryInputNeverBreaksTheDecoders) {
    std::mt19937 rng(20261226);
    const std::string alphabet =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/=\n %{}[]\":,";
    for (int i = 0; i < 3000; ++i) {
        std::string input = randomBytes(rng, 300);
        if (i % 2 == 1) {  // mostly-alphabet input reaches the JSON parser more often
            // Maps any byte into the 75 characters of the alphabet: 200 % 75 = 50 gives 'y'.
            for (char& c : input) c = alphabet[static_cast<unsigned char>(c) % alphabet.size()];
        }
        const auto* data = reinterpret_cast<const std::uint8_t*>(input.data());
        EXPECT_EQ(nestora::protocol::fuzzDecode(data, input.size()), 0);
    }
}

TEST(FuzzDecode, RandomBytesAndTextsRoundTrip) {
    std::mt19937 rng(7);
    for (int i = 0; i < 1000; ++i) {
        const std::string bytes = randomBytes(rng, 200);
        // An assertion rather than an expectation, so the first mismatch ends the run instead of
        // repeating up to a thousand times.
        ASSERT_EQ(Base64::DecodeBytes(Base64::EncodeBytes(bytes)), bytes);
        const std::string text = randomText(rng, 40);
        ASSERT_EQ(WireCodec::decodeMessage(WireCodec::encodeMessage(text)), text);
    }
}

}  // namespace

/*
 * Checks that what packReply and packReplyText produce comes back through unpackReply as the body
 * that was sent, and that damaged input ends in a StorageError. Packed bytes start with a
 * four-byte length, lowest byte first, followed by the deflated data. The top bit of that length
 * marks data kept as JSON text, which unpackReply must encode again to give the body. One test
 * builds such bytes with zlib directly, so it holds the stored format in place independently of
 * the packing functions.
 */
#include "server/storage/ReplyPacking.h"
#include "server/storage/StorageError.h"

#include "protocol/WireCodec.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace {

using namespace nestora::server;

// The fixed seed gives the same bytes on every run, so a failure can be repeated. Random bytes
// hardly compress, which makes them the opposite of the repetitive level lists.
std::string noise(std::size_t size) {
    std::mt19937 random(7);
    std::string bytes(size, '\0');
    for (char& c : bytes) c = static_cast<char>(random() & 0xFF);
    return bytes;
}

TEST(ReplyPackingTest, PackedRepliesUnpackToTheSameBytes) {
    std::string levels;
    for (int i = 0; i < 195; ++i)
        levels += R"({"level":)" + std::to_string(i) + R"(,"star":3,"score":1000},)";
    // The explicit length 10 keeps the whole "nul\0inside"; without it the string would end at the
    // NUL after three characters.
    const std::vector<std::string> replies = {"", "x", std::string("nul\0inside", 10), levels, noise(70000)};
    for (const std::string& reply : replies) {
        SCOPED_TRACE(reply.size());
        EXPECT_EQ(unpackReply(packReply(reply)), reply);
    }
    EXPECT_LT(packReply(levels).size(), levels.size() / 5) << "a list of won levels packs well";
}

// Kept as the reply's JSON text, a reply unpacks to the body that was sent: the text's Base64.
TEST(ReplyPackingTest, RepliesPackedFromTheirTextUnpackToTheBodySent) {
    // The name is a two-byte UTF-8 character, so the round trip also covers text beyond ASCII.
    nlohmann::json levels = nlohmann::json::array();
    for (int i = 1; i <= 195; ++i) levels.push_back({{"level", i}, {"star", 3}, {"name", "\xD0\x9F"}});
    const std::vector<nlohmann::json> replies = {
        nlohmann::json::object(), {{"levels", levels}}, {{"error", "none_left"}, {"user", {{"money", 5}}}}};
    for (const nlohmann::json& reply : replies) {
        SCOPED_TRACE(reply.dump().substr(0, 40));
        const std::string body = nestora::WireCodec::encodeReply(reply);
        const std::string packed = packReplyText(nestora::WireCodec::replyText(reply));
        EXPECT_EQ(unpackReply(packed), body);
        // Only the long list of levels is compared, as a tiny reply has too little repetition for
        // a sure gain. Base64 turns three bytes into four characters, so equal text at another
        // offset looks different and deflates worse.
        if (body.size() > 1000) {
            EXPECT_LT(packed.size(), packReply(body).size()) << "the text packs smaller";
        }
    }
}

// The store's data kept from before holds replies deflated by zlib: they unpack as they were.
TEST(ReplyPackingTest, RepliesPackedByZlibUnpack) {
    std::string levels;
    for (int i = 0; i < 195; ++i) levels += R"({"level":)" + std::to_string(i) + R"(,"star":3},)";
    // The same deflated data is read under both headers: without the top bit it is the body
    // itself, with it the text to be encoded.
    for (const std::uint32_t flag : {0u, 1u << 31}) {
        // compressBound gives the worst-case size for the buffer. compress2 then overwrites size
        // with the real length, and the resize below cuts off the unused tail, which would
        // otherwise count as data.
        uLongf size = compressBound(static_cast<uLong>(levels.size()));
        std::string packed(4 + size, '\0');
        const auto word = static_cast<std::uint32_t>(levels.size()) | flag;
        for (int i = 0; i < 4; ++i)
            packed[static_cast<size_t>(i)] = static_cast<char>((word >> (8 * i)) & 0xFF);
        ASSERT_EQ(
            compress2(reinterpret_cast<Bytef*>(packed.data() + 4), &size,
                      reinterpret_cast<const Bytef*>(levels.data()), static_cast<uLong>(levels.size()), 1),
            Z_OK);
        packed.resize(4 + size);
        EXPECT_EQ(unpackReply(packed), flag ? nestora::WireCodec::encodeReplyText(levels) : levels);
    }
}

TEST(ReplyPackingTest, DamagedBytesAreRefused) {
    const std::string packed = packReply(std::string(5000, 'a'));
    std::string wrongLength = packed;
    // The length 5000 is 0x1388, so raising the lowest byte claims 5001 while the data still
    // inflates to 5000.
    wrongLength[0] = static_cast<char>(wrongLength[0] + 1);
    std::string huge = packed;
    huge[3] = static_cast<char>(0x7F);  // claims about two billion bytes
    // The headers with 0x10 claim 16 bytes and are followed by noise instead of a deflate stream,
    // once as a body and once as text. The last case sets the top bit and still claims 0x7F000000
    // bytes, so the limit must hold after the flag is taken off.
    const std::vector<std::pair<const char*, std::string>> damaged = {
        {"nothing", ""},
        {"less than the length", "ab"},
        {"cut short", packed.substr(0, packed.size() / 2)},
        {"a length that does not match", wrongLength},
        {"a length past the limit", huge},
        {"not deflated", std::string("\x10\x00\x00\x00", 4) + noise(40)},
        {"text, not deflated", std::string("\x10\x00\x00\x80", 4) + noise(40)},
        {"text past the limit", std::string("\x00\x00\x00\xFF", 4) + packed.substr(4)},
    };
    for (const auto& [what, bytes] : damaged) {
        SCOPED_TRACE(what);
        EXPECT_THROW(unpackReply(bytes), StorageError);
    }
}

}  // namespace

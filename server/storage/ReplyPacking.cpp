#include "server/storage/ReplyPacking.h"

#include "server/storage/StorageError.h"

#include "protocol/WireCodec.h"

#include <zlib.h>

#include <cstdint>

namespace nestora::server {

namespace {
constexpr std::size_t kLengthBytes = 4;
// Replies are a player's state at most: a length beyond this is damage, not a reply.
constexpr std::uint32_t kLargestReply = 64u << 20;
// Set in the length word when the packed bytes are the reply's JSON text, not its body.
constexpr std::uint32_t kJsonTextFlag = 1u << 31;

// Level 1: a reply is packed on every command; the higher levels cost three times the time
// for a fifth less.
constexpr int kLevel = 1;

// One deflate stream per thread, reset for each reply: setting one up and freeing it costs
// more than packing a reply, and freeing its quarter megabyte makes the allocator hand
// memory back to the system, which stops every processor running the server for a moment.
class Deflater {
public:
    Deflater() {
        if (deflateInit(&stream_, kLevel) != Z_OK) throw StorageError("zlib cannot start a deflate stream");
    }
    ~Deflater() { deflateEnd(&stream_); }
    Deflater(const Deflater&) = delete;
    Deflater& operator=(const Deflater&) = delete;

    // Appends the deflated `input` to `out`.
    void pack(std::string_view input, std::string& out) {
        if (deflateReset(&stream_) != Z_OK) throw StorageError("zlib cannot reset its deflate stream");
        const std::size_t start = out.size();
        const uLong bound = deflateBound(&stream_, static_cast<uLong>(input.size()));
        out.resize(start + bound);
        stream_.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(input.data()));
        stream_.avail_in = static_cast<uInt>(input.size());
        stream_.next_out = reinterpret_cast<Bytef*>(out.data() + start);
        stream_.avail_out = static_cast<uInt>(bound);
        const int result = deflate(&stream_, Z_FINISH);
        if (result != Z_STREAM_END)
            throw StorageError("a reply could not be packed (zlib " + std::to_string(result) + ")");
        out.resize(start + (bound - stream_.avail_out));
    }

private:
    z_stream stream_{};
};

// The length word (little-endian), then the deflated bytes.
std::string pack(std::string_view bytes, std::uint32_t flags) {
    if (bytes.size() > kLargestReply)
        throw StorageError("a reply of " + std::to_string(bytes.size()) + " bytes");
    const auto word = static_cast<std::uint32_t>(bytes.size()) | flags;
    std::string packed(kLengthBytes, '\0');
    for (std::size_t i = 0; i < kLengthBytes; ++i) packed[i] = static_cast<char>((word >> (8 * i)) & 0xFF);
    thread_local Deflater deflater;
    deflater.pack(bytes, packed);
    return packed;
}
}  // namespace

std::string packReply(std::string_view reply) {
    return pack(reply, 0);
}

std::string packReplyText(std::string_view jsonText) {
    return pack(jsonText, kJsonTextFlag);
}

std::string unpackReply(std::string_view packed) {
    if (packed.size() < kLengthBytes) throw StorageError("a stored reply is cut short");
    std::uint32_t word = 0;
    for (std::size_t i = 0; i < kLengthBytes; ++i)
        word |= static_cast<std::uint32_t>(static_cast<unsigned char>(packed[i])) << (8 * i);
    const std::uint32_t length = word & ~kJsonTextFlag;
    if (length > kLargestReply)
        throw StorageError("a stored reply claims " + std::to_string(length) + " bytes");
    std::string reply(length, '\0');
    uLongf size = length;
    const int result = uncompress(reinterpret_cast<Bytef*>(reply.data()), &size,
                                  reinterpret_cast<const Bytef*>(packed.data() + kLengthBytes),
                                  static_cast<uLong>(packed.size() - kLengthBytes));
    if (result != Z_OK || size != length) throw StorageError("a stored reply could not be unpacked");
    return (word & kJsonTextFlag) != 0 ? WireCodec::encodeReplyText(reply) : reply;
}

}  // namespace nestora::server

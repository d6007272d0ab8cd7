#include "server/storage/ReplyPacking.h"

#include "server/storage/StorageError.h"

#include "protocol/WireCodec.h"

#include <libdeflate.h>
#include <zlib.h>

#include <cstdint>

namespace nestora::server {

namespace {
constexpr std::size_t kLengthBytes = 4;
// Replies are a player's state at most: a length beyond this is damage, not a reply.
constexpr std::uint32_t kLargestReply = 64u << 20;
// Set in the length word when the packed bytes are the reply's JSON text, not its body.
constexpr std::uint32_t kJsonTextFlag = 1u << 31;

// Level 1: a reply is packed on every command; the higher levels cost twice the time for a
// few per cent less.
constexpr int kLevel = 1;

// One compressor per thread: setting one up costs more than packing a reply. libdeflate packs a
// whole reply in one call in half the time zlib's deflate takes, into the same zlib format
// (read back by zlib's `uncompress` below, as the replies stored before it are).
class Packer {
public:
    Packer() : compressor_(libdeflate_alloc_compressor(kLevel)) {
        if (compressor_ == nullptr) throw StorageError("libdeflate cannot start a compressor");
    }
    ~Packer() { libdeflate_free_compressor(compressor_); }
    Packer(const Packer&) = delete;
    Packer& operator=(const Packer&) = delete;

    // Appends the packed `input` to `out`.
    void pack(std::string_view input, std::string& out) {
        const std::size_t start = out.size();
        const std::size_t bound = libdeflate_zlib_compress_bound(compressor_, input.size());
        out.resize(start + bound);
        const std::size_t size =
            libdeflate_zlib_compress(compressor_, input.data(), input.size(), out.data() + start, bound);
        if (size == 0)
            throw StorageError("a reply of " + std::to_string(input.size()) + " bytes could not be packed");
        out.resize(start + size);
    }

private:
    libdeflate_compressor* compressor_;
};

// The length word (little-endian), then the deflated bytes.
std::string pack(std::string_view bytes, std::uint32_t flags) {
    if (bytes.size() > kLargestReply)
        throw StorageError("a reply of " + std::to_string(bytes.size()) + " bytes");
    const auto word = static_cast<std::uint32_t>(bytes.size()) | flags;
    std::string packed(kLengthBytes, '\0');
    for (std::size_t i = 0; i < kLengthBytes; ++i) packed[i] = static_cast<char>((word >> (8 * i)) & 0xFF);
    thread_local Packer packer;
    packer.pack(bytes, packed);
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

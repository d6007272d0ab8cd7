#include "server/storage/ReplyPacking.h"

#include "server/storage/StorageError.h"

#include <zlib.h>

#include <cstdint>

namespace nestora::server {

namespace {
constexpr std::size_t kLengthBytes = 4;
// Replies are a player's state at most: a length beyond this is damage, not a reply.
constexpr std::uint32_t kLargestReply = 64u << 20;

// Level 1: a reply is packed on every command; the higher levels cost three times the time
// for a fifth less.
constexpr int kLevel = 1;
}  // namespace

std::string packReply(std::string_view reply) {
    if (reply.size() > kLargestReply) throw StorageError("a reply of " + std::to_string(reply.size()) + " bytes");
    const auto length = static_cast<std::uint32_t>(reply.size());
    uLongf room = compressBound(static_cast<uLong>(reply.size()));
    std::string packed(kLengthBytes + room, '\0');
    for (std::size_t i = 0; i < kLengthBytes; ++i) packed[i] = static_cast<char>((length >> (8 * i)) & 0xFF);
    const int result = compress2(reinterpret_cast<Bytef*>(packed.data() + kLengthBytes), &room,
                                 reinterpret_cast<const Bytef*>(reply.data()), static_cast<uLong>(reply.size()), kLevel);
    if (result != Z_OK) throw StorageError("a reply could not be packed (zlib " + std::to_string(result) + ")");
    packed.resize(kLengthBytes + room);
    return packed;
}

std::string unpackReply(std::string_view packed) {
    if (packed.size() < kLengthBytes) throw StorageError("a stored reply is cut short");
    std::uint32_t length = 0;
    for (std::size_t i = 0; i < kLengthBytes; ++i)
        length |= static_cast<std::uint32_t>(static_cast<unsigned char>(packed[i])) << (8 * i);
    if (length > kLargestReply) throw StorageError("a stored reply claims " + std::to_string(length) + " bytes");
    std::string reply(length, '\0');
    uLongf size = length;
    const int result = uncompress(reinterpret_cast<Bytef*>(reply.data()), &size,
                                  reinterpret_cast<const Bytef*>(packed.data() + kLengthBytes),
                                  static_cast<uLong>(packed.size() - kLengthBytes));
    if (result != Z_OK || size != length) throw StorageError("a stored reply could not be unpacked");
    return reply;
}

}  // namespace nestora::server

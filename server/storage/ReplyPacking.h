#pragma once
// The form in which the store keeps the replies of applied commands.

#include <cstddef>
#include <string>
#include <string_view>

namespace nestora::server {

/// Replies shorter than this are kept as they are: packing them saves little.
inline constexpr std::size_t kPackRepliesFrom = 512;

/// The reply compressed for the store (its length, then its deflated bytes). Safe to call on
/// any thread: callers pack on their own thread so that the store's writer only copies bytes.
std::string packReply(std::string_view reply);

/// A reply packed from the JSON text its body was made of (`WireCodec::replyText`): the text is
/// smaller than its Base64 and packs in half the time to a third of the size. Unpacked, it
/// gives the body again (`WireCodec::encodeReplyText`).
std::string packReplyText(std::string_view jsonText);

/// The reply body `packReply` or `packReplyText` packed. Throws `StorageError` when the bytes
/// are not a packed reply.
std::string unpackReply(std::string_view packed);

}  // namespace nestora::server

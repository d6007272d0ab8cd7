#pragma once
// zlib compression of whole buffers (the zlib format with its header and Adler-32 check).

#include <optional>
#include <string_view>

#include "vexel/codec/Bytes.h"

namespace vexel {

/// Compresses data in the zlib format; level 0..9, -1 for zlib's default.
Bytes zlibCompress(std::string_view data, int level = -1);
/// Uncompresses zlib data; nullopt when the data is damaged or would exceed maxSize bytes.
std::optional<Bytes> zlibUncompress(std::string_view data, size_t maxSize = 512u << 20);

}  // namespace vexel

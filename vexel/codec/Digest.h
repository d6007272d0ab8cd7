#pragma once
// Message digests and checksums: MD5 and SHA-1 (signatures, cache keys), HMAC-SHA-256 (keyed
// identities) and CRC-32 (zip, wire checks).

#include <cstdint>
#include <string>
#include <string_view>

#include "vexel/codec/Bytes.h"

namespace vexel {

/// MD5 of the data, 16 raw bytes.
Bytes md5Raw(std::string_view data);
/// MD5 of the data as 32 lower-case hex digits.
std::string md5Hex(std::string_view data);
/// SHA-1 of the data, 20 raw bytes.
Bytes sha1Raw(std::string_view data);
/// SHA-1 of the data as 40 lower-case hex digits.
std::string sha1Hex(std::string_view data);
/// SHA-256 of the data as 64 lower-case hex digits.
std::string sha256Hex(std::string_view data);
/// HMAC-SHA-256 of the data under the key, as 64 lower-case hex digits.
std::string hmacSha256Hex(std::string_view key, std::string_view data);
/// CRC-32 (the zip / zlib polynomial) of the data.
std::uint32_t crc32Of(std::string_view data);
/// Lower-case hex text of raw bytes.
std::string toHex(const Bytes& bytes);

/// Views bytes as a string_view for the functions above.
inline std::string_view asView(const Bytes& bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

}  // namespace vexel

#pragma once
// MD5 digests as the wire's signatures write them.

#include <string>
#include <string_view>

namespace nestora::protocol {

/// MD5 of the bytes as 32 lowercase hexadecimal digits.
std::string md5Hex(std::string_view bytes);

}  // namespace nestora::protocol

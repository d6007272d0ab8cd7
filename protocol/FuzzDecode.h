#pragma once
// Entry point for fuzzing the decoding side of the wire with arbitrary bytes.

#include <cstddef>
#include <cstdint>

namespace nestora::protocol {

/// Runs every decoder of outside input (Base64, URL decoding, command records, signature
/// checks, number and JSON writing of what was read) over the bytes. Must never crash; returns 0
/// as libFuzzer expects.
int fuzzDecode(const std::uint8_t* data, std::size_t size);

}  // namespace nestora::protocol

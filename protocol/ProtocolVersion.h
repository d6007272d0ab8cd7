#pragma once
// The wire codec shared by the client and nestora-server.

namespace nestora::protocol {
/// Version of the command envelope both sides speak.
inline constexpr int kEnvelopeVersion = 1;
}  // namespace nestora::protocol

/*
 * Pushes one arbitrary byte string through the wire code twice, first as the received text itself
 * and then wrapped in Base64, discarding the results because only a crash matters.
 */
#include "protocol/FuzzDecode.h"

#include "protocol/Base64.h"
#include "protocol/JsonText.h"
#include "protocol/URLEncoding.h"
#include "protocol/WireCodec.h"

#include <string_view>

namespace nestora::protocol {

int fuzzDecode(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    (void)Base64::Decode(input);
    (void)WireCodec::decodeMessage(input);
    (void)URLEncoding::encode(input);
    // Input that decodes to no record skips these calls, which need one to work on.
    if (auto record = WireCodec::decodeRecord(input)) {
        (void)WireCodec::verifyRequestSig(*record, "fuzz");
        (void)writeJson(*record, JsonCharset::Ascii);
        (void)WireCodec::encodeReply(*record);
    }
    // The same bytes as the body of a command, as the server reads it.
    if (auto record = WireCodec::decodeRecord(Base64::EncodeBytes(input))) {
        (void)WireCodec::calcRequestSig(*record, "fuzz");
    }
    return 0;
}

}  // namespace nestora::protocol

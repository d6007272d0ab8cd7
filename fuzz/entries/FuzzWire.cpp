// The wire: every decoder of what arrives from the network, and the round trips the two ends
// rely on.

#include <string>
#include <string_view>

#include "fuzz/entries/FuzzEntries.h"
#include "fuzz/entries/FuzzSupport.h"
#include "protocol/Base64.h"
#include "protocol/FuzzDecode.h"
#include "protocol/JsonText.h"
#include "protocol/WireCodec.h"

namespace nestora::fuzz {

namespace {

using protocol::JsonCharset;
using protocol::writeJson;

// True when every character of the UTF-8 text is one the 8-bit wire carries (U+0000 to U+00FF).
bool onlyLatin1(std::string_view text) {
    for (char c : text)
        if (static_cast<unsigned char>(c) >= 0xC4) return false;
    return true;
}

// A record read from the wire survives being written and read again. Characters beyond
// U+00FF (from "\u" escapes) are cut to their low byte by the wire, so such a record must at
// least be stable after its first trip.
void checkRecordRoundTrip(std::string_view input) {
    const auto record = WireCodec::decodeRecord(input);
    if (!record) return;
    const std::string text = writeJson(*record, JsonCharset::Raw);
    const auto again = WireCodec::decodeRecord(WireCodec::encodeRecord(*record));
    check(again.has_value(), "a decoded record does not decode after encodeRecord");
    if (!again) return;
    const std::string after = writeJson(*again, JsonCharset::Raw);
    if (onlyLatin1(text)) {
        check(after == text, "encodeRecord/decodeRecord changed a record: " + text.substr(0, 200) +
                                 " became " + after.substr(0, 200));
    } else {
        const auto third = WireCodec::decodeRecord(WireCodec::encodeRecord(*again));
        check(third && writeJson(*third, JsonCharset::Raw) == after,
              "a record that went over the wire once changed on the second trip: " + after.substr(0, 200));
    }

    const auto reply =
        nlohmann::json::parse(WireCodec::decodeReply(WireCodec::encodeReply(*record)), nullptr, false);
    check(reply.is_object(), "a reply body does not decode to its record");
    if (reply.is_object())
        check(writeJson(reply, JsonCharset::Ascii) == writeJson(*record, JsonCharset::Ascii),
              "encodeReply/decodeReply changed a record");
}

// Free text of the player (pet names) goes through the URL encoding and must come back as it
// was. Text outside the basic plane travels as surrogate halves and a carriage return is
// folded, so those are left out.
void checkMessageRoundTrip(std::string_view input) {
    if (!isValidUtf8(input) || input.find('\r') != std::string_view::npos) return;
    for (char c : input)
        if (static_cast<unsigned char>(c) >= 0xF0) return;
    check(WireCodec::decodeMessage(WireCodec::encodeMessage(input)) == input,
          "decodeMessage(encodeMessage(text)) is not the text");
}

}  // namespace

int fuzzWire(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    protocol::fuzzDecode(data, size);
    check(Base64::DecodeBytes(Base64::EncodeBytes(input)) == input, "Base64 bytes do not round-trip");
    (void)Base64::DecodeBytes(input);
    checkRecordRoundTrip(input);
    checkRecordRoundTrip(Base64::EncodeBytes(input));
    checkMessageRoundTrip(input);
    (void)WireCodec::decodeMessage(input);
    return 0;
}

}  // namespace nestora::fuzz

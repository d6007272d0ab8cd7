#pragma once
// The command envelope and the signature: what the client's Connection forwards to, and what
// nestora-server uses to read commands and write replies.

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace nestora {

/// Who sends a command and when: the parts of the envelope that come from the social layer
/// and the server-corrected clock.
struct EnvelopeIdentity {
    std::optional<std::string> network;  ///< active network code; none when no network is active
    std::string networkUserId = "null";  ///< the player's id in the network, "null" without a back end
    std::uint32_t time = 0;              ///< server-corrected time in whole seconds
};

/// A command made ready for the transport.
struct SealedCommand {
    std::string jsonText;       ///< the JSON text that was encoded (for the "[act] ::" log line)
    std::string data;           ///< the form field `data`: Base64 of the JSON text
    bool levelRequest = false;  ///< the record carried a true `isLevelRequest`
};

/// Pure functions of the wire: signing, sealing and opening commands, writing and reading
/// replies. The game's `Connection` keeps its static `calcRequestSig`, `encodeMessage` and
/// `decodeMessage` and forwards them here; the server calls the same functions.
class WireCodec {
public:
    /// The signature of every field of the record as it stands: 32 lowercase hex digits of the
    /// MD5 of the sorted "name=value" texts joined and followed by the key. The key is the
    /// caller's setting and never leaves this function.
    static std::string calcRequestSig(const nlohmann::json& fields, std::string_view key);
    /// The text a field value signs as: texts unchanged, integers in decimal digits, other
    /// numbers in shortest decimal form, "true"/"false", "null", lists as their items joined by
    /// commas (a null item gives an empty text), other records as "[object Object]".
    static std::string signatureValueText(const nlohmann::json& value);

    /// Free text made safe for the 8-bit codec (URL encoding).
    static std::string encodeMessage(std::string_view text);
    /// The inverse of `encodeMessage`: URL decoding, then the bytes read as UTF-8.
    static std::string decodeMessage(std::string_view text);

    /// The network code as the `social` field carries it: the mobile codes "vkm", "okm", "mmm"
    /// lose their last letter, the offline code "" stays "", any other code is sent unchanged,
    /// no network is null.
    static nlohmann::json socialField(const std::optional<std::string>& network);

    /// Completes the record in place with `act`, `user_id`, `social`, `time` and `sig` (these
    /// replace command fields of the same name; `isLevelRequest` is taken out first), writes it
    /// as JSON text and encodes it for the form field `data`. A record that is not an object
    /// counts as an empty one.
    static SealedCommand sealCommand(std::string_view act, nlohmann::json& fields,
                                     const EnvelopeIdentity& identity, std::string_view key);

    /// The form field `data` of an unsigned record (the mob server's wrapping).
    static std::string encodeRecord(const nlohmann::json& record);
    /// The record inside a form field `data`: Base64, bytes read as ISO-8859-1, a JSON object.
    /// None when the text does not hold a JSON object, one nested more than 64 levels deep, or
    /// one with a list (array or object) of more than `kMaxRecordListItems` entries: the lists
    /// are counted before the text is parsed, so that a huge one costs a pass over its bytes.
    static std::optional<nlohmann::json> decodeRecord(std::string_view data);
    /// Far above any list a command carries (the game's lists are texts, or a few hundred).
    static constexpr size_t kMaxRecordListItems = 10000;
    /// True when the record's `sig` matches the signature of its other fields under the key.
    static bool verifyRequestSig(const nlohmann::json& command, std::string_view key);

    /// A reply body: the record as ASCII-only JSON, in Base64.
    static std::string encodeReply(const nlohmann::json& reply);
    /// The two steps of `encodeReply`, for a caller that keeps the text as well: the reply as
    /// ASCII-only JSON, and the body of that text.
    static std::string replyText(const nlohmann::json& reply);
    static std::string encodeReplyText(std::string_view text);
    /// The text inside a reply body, as the client's transport hands it to a callback.
    static std::string decodeReply(std::string_view body);

private:
    /// `calcRequestSig` of the record with the field `skipped` (when not null) left out.
    static std::string requestSigWithout(const nlohmann::json& fields, std::string_view key,
                                         const char* skipped);
};

}  // namespace nestora

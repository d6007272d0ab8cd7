/*
 * Signs, packs and unpacks the JSON records exchanged as Base64 text. A command is completed with
 * its envelope fields, signed over everything it then holds, written as JSON and encoded. Opening
 * one runs the other way, with limits on list size and nesting checked before the record is handed
 * out; the signature is a separate check the caller makes with `verifyRequestSig`. Both signing
 * and checking go through `requestSigWithout`, so they build the signed text identically. The
 * functions keep no state between calls.
 */
#include "protocol/WireCodec.h"

#include "protocol/Base64.h"
#include "protocol/JsonText.h"
#include "protocol/Md5Hex.h"
#include "protocol/NumberText.h"
#include "protocol/URLEncoding.h"
#include "protocol/Utf16.h"

#include <algorithm>
#include <array>
#include <vector>

namespace nestora {

namespace {
// Follows JavaScript's idea of truth: zero, NaN, the empty string and null are false, while every
// array or object, even an empty one, is true. The string "false" is therefore true.
bool truthy(const nlohmann::json& value) {
    switch (value.type()) {
        case nlohmann::json::value_t::boolean:
            return value.get<bool>();
        case nlohmann::json::value_t::number_integer:
            return value.get<std::int64_t>() != 0;
        case nlohmann::json::value_t::number_unsigned:
            return value.get<std::uint64_t>() != 0;
        case nlohmann::json::value_t::number_float: {
            const double d = value.get<double>();
            // NaN is the one value that differs from itself.
            return d == d && d != 0;
        }
        case nlohmann::json::value_t::string:
            return !value.get_ref<const std::string&>().empty();
        case nlohmann::json::value_t::object:
        case nlohmann::json::value_t::array:
            return true;
        default:
            return false;
    }
}

// Records nested deeper than this are refused: nothing the game sends comes close, and the
// writers and the signature walk nested values recursively.
constexpr size_t kMaxNesting = 64;

// Walks the tree with its own list of pending values instead of recursing, so a deep record cannot
// exhaust the call stack here. The root is level 1, and only arrays and objects count: 64 nested
// lists pass, a 65th is refused, and a plain value inside the 64th is fine.
bool nestedTooDeep(const nlohmann::json& root) {
    std::vector<std::pair<const nlohmann::json*, size_t>> pending{{&root, 1}};
    while (!pending.empty()) {
        const auto [value, depth] = pending.back();
        pending.pop_back();
        if (!value->is_structured()) continue;
        if (depth > kMaxNesting) return true;
        for (const auto& item : *value) pending.emplace_back(&item, depth + 1);
    }
    return false;
}

// True when the JSON text nests at most kMaxNesting levels and no array or object in it holds
// more than `maxItems` entries, counted by their separators without parsing.
bool listsWithin(std::string_view text, size_t maxItems) {
    std::vector<size_t> separators;  // of each open array or object
    bool inString = false;
    bool escaped = false;
    for (const char ch : text) {
        // Commas and brackets inside a string are text, not structure. An escaped quote must not
        // end the string, so the character after a backslash is passed over.
        if (inString) {
            if (escaped) {
                escaped = false;
            } else if (ch == '\\') {
                escaped = true;
            } else if (ch == '"') {
                inString = false;
            }
            continue;
        }
        switch (ch) {
            case '"':
                inString = true;
                break;
            case '[':
            case '{':
                if (separators.size() >= kMaxNesting) return false;
                separators.push_back(0);
                break;
            case ']':
            case '}':
                // A stray closing bracket is ignored, and kinds are not matched: malformed text is
                // left for the parser to refuse.
                if (!separators.empty()) separators.pop_back();
                break;
            case ',':
                // A list of n entries has n - 1 commas, so reaching `maxItems` commas means one
                // entry too many. With a limit of 3, "[1,2,3]" has two commas and passes; the
                // third comma of a longer list stops the scan.
                if (!separators.empty() && ++separators.back() >= maxItems) return false;
                break;
            default:
                break;
        }
    }
    return true;
}

// Gathers the differences of all bytes instead of stopping at the first, so the time taken does
// not tell how much of a signature matched. Only a difference in length returns early.
bool constantTimeEqual(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    unsigned char diff = 0;
    for (size_t i = 0; i < a.size(); ++i) diff |= static_cast<unsigned char>(a[i] ^ b[i]);
    return diff == 0;
}
}  // namespace

std::string WireCodec::signatureValueText(const nlohmann::json& value) {
    switch (value.type()) {
        case nlohmann::json::value_t::string:
            return value.get<std::string>();
        case nlohmann::json::value_t::number_integer:
            return std::to_string(value.get<std::int64_t>());
        case nlohmann::json::value_t::number_unsigned:
            return std::to_string(value.get<std::uint64_t>());
        case nlohmann::json::value_t::number_float:
            return protocol::formatNumber(value.get<double>());
        case nlohmann::json::value_t::boolean:
            return value.get<bool>() ? "true" : "false";
        case nlohmann::json::value_t::array: {
            std::string out;
            bool first = true;
            for (const auto& item : value) {
                if (!first) out += ',';
                first = false;
                // Null is empty only as a list item; as a field value it signs as "null". Nested
                // lists flatten: [1,[2,3],null] gives "1,2,3,".
                if (!item.is_null()) out += signatureValueText(item);
            }
            return out;
        }
        case nlohmann::json::value_t::object:
            return "[object Object]";
        default:
            return "null";
    }
}

std::string WireCodec::calcRequestSig(const nlohmann::json& fields, std::string_view key) {
    return requestSigWithout(fields, key, nullptr);
}

// `skipped` names a field left out (the signature itself, when checking one), so that a check
// need not copy the whole command to drop it.
std::string WireCodec::requestSigWithout(const nlohmann::json& fields, std::string_view key,
                                         const char* skipped) {
    // A record that is not an object adds no texts, so its signature is the MD5 of the key alone.
    std::vector<std::string> texts;
    bool ascii = true;
    if (fields.is_object()) {
        texts.reserve(fields.size());
        for (const auto& [name, value] : fields.items()) {
            if (skipped != nullptr && name == skipped) continue;
            // The "=" takes part in the sort: "a1=x" comes before "a=x", because "1" has a lower
            // code than "=".
            texts.push_back(name + "=" + signatureValueText(value));
            ascii = ascii && std::all_of(texts.back().begin(), texts.back().end(),
                                         [](unsigned char c) { return c < 0x80; });
        }
    }
    // Plain comparison of 16-bit code units, as the other end sorts. ASCII texts (the usual
    // case) sort the same by their bytes and read back unchanged, so only others are converted.
    std::string joined;
    if (ascii) {
        std::sort(texts.begin(), texts.end());
        for (const auto& text : texts) joined += text;
    } else {
        std::vector<std::u16string> units;
        units.reserve(texts.size());
        for (const auto& text : texts) units.push_back(protocol::toUtf16(text));
        // Unit order differs from UTF-8 byte order beyond U+FFFF: U+1F600 starts with the unit
        // 0xD83D and sorts before U+FF5E, though its first byte, 0xF0, is above 0xEF.
        std::sort(units.begin(), units.end());
        std::u16string all;
        for (const auto& unit : units) all += unit;
        joined = protocol::fromUtf16(all);
    }
    return protocol::md5Hex(joined + std::string(key));
}

std::string WireCodec::encodeMessage(std::string_view text) {
    return URLEncoding::encode(text);
}

std::string WireCodec::decodeMessage(std::string_view text) {
    // The order is fixed: the escapes have to become byte-valued characters before those can be
    // read as UTF-8.
    return URLEncoding::setToUTF8(URLEncoding::decode(text));
}

nlohmann::json WireCodec::socialField(const std::optional<std::string>& network) {
    // JSON null, which signs as the text "null"; the offline code "" signs as an empty text
    // instead.
    if (!network) return nullptr;
    const std::string& code = *network;
    if (code == "vkm" || code == "okm" || code == "mmm") return code.substr(0, code.size() - 1);
    return code;
}

SealedCommand WireCodec::sealCommand(std::string_view act, nlohmann::json& fields,
                                     const EnvelopeIdentity& identity, std::string_view key) {
    // The caller's own record is replaced here and filled in below, so it holds the envelope and
    // signature afterwards.
    if (!fields.is_object()) fields = nlohmann::json::object();
    SealedCommand sealed;
    if (auto flag = fields.find("isLevelRequest"); flag != fields.end()) {
        // Read before the erase, which invalidates the iterator's element. The flag goes to the
        // caller in `sealed` and is neither signed nor sent.
        sealed.levelRequest = truthy(*flag);
        fields.erase(flag);
    }
    // `calcRequestSig` signs every field present, so a `sig` left from an earlier sealing would be
    // signed too and the check, which leaves `sig` out, would not match.
    fields.erase("sig");
    fields["act"] = std::string(act);
    fields["user_id"] = identity.networkUserId;
    fields["social"] = socialField(identity.network);
    fields["time"] = identity.time;
    // Has to follow all other changes to the record. Since C++17 the right side of an assignment
    // is evaluated first, so `sig` is not yet in the record while it is being signed.
    fields["sig"] = calcRequestSig(fields, key);
    sealed.jsonText = protocol::writeJson(fields, protocol::JsonCharset::Raw);
    sealed.data = Base64::Encode(sealed.jsonText);
    return sealed;
}

std::string WireCodec::encodeRecord(const nlohmann::json& record) {
    return Base64::Encode(protocol::writeJson(record, protocol::JsonCharset::Raw));
}

std::optional<nlohmann::json> WireCodec::decodeRecord(std::string_view data) {
    const std::string text = Base64::Decode(data);
    // Comes before the parse, so an oversized list is refused before any JSON values are built for
    // it.
    if (!listsWithin(text, kMaxRecordListItems)) return std::nullopt;
    // With exceptions turned off, malformed text gives a discarded value, which is no object and
    // is refused by the next test.
    nlohmann::json record = nlohmann::json::parse(text, nullptr, false);
    if (!record.is_object() || nestedTooDeep(record)) return std::nullopt;
    return record;
}

bool WireCodec::verifyRequestSig(const nlohmann::json& command, std::string_view key) {
    if (!command.is_object()) return false;
    const auto sig = command.find("sig");
    // The type test also protects `get_ref` below, which throws when the value is not a string.
    if (sig == command.end() || !sig->is_string()) return false;
    return constantTimeEqual(requestSigWithout(command, key, "sig"), sig->get_ref<const std::string&>());
}

std::string WireCodec::encodeReply(const nlohmann::json& reply) {
    // Goes through the same two steps a caller may run separately, so both ways give the same
    // body.
    return encodeReplyText(replyText(reply));
}

std::string WireCodec::replyText(const nlohmann::json& reply) {
    return protocol::writeJson(reply, protocol::JsonCharset::Ascii);
}

std::string WireCodec::encodeReplyText(std::string_view text) {
    return Base64::EncodeBytes(text);
}

std::string WireCodec::decodeReply(std::string_view body) {
    return Base64::Decode(body);
}

}  // namespace nestora

/*
 * Wraps byte arrays and dates in single-key JSON objects and unwraps them again. Bytes travel as
 * padded base64 text, dates as plain integers. Both readers first go through tagged(), which
 * checks the shape, and then check the type of the content, so a mismatch gives an empty result
 * and not an exception.
 */
#include "vexel/services/StoreValue.h"

#include <array>
#include <string>

namespace vexel {

namespace {
constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

std::string encodeBase64(const std::vector<uint8_t>& in) {
    std::string out;
    out.reserve((in.size() + 2) / 3 * 4);
    std::size_t i = 0;
    for (; i + 2 < in.size(); i += 3) {
        // Three bytes form 24 bits, cut into four 6-bit digits: 4D 61 6E gives 19, 22, 5, 46,
        // which is "TWFu".
        uint32_t n = (uint32_t{in[i]} << 16) | (uint32_t{in[i + 1]} << 8) | in[i + 2];
        for (int s = 18; s >= 0; s -= 6) out += kAlphabet[(n >> s) & 63];
    }
    std::size_t rest = in.size() - i;
    // One or two bytes are left, filled up with zero bits and "=": a lone 4D becomes "TQ==".
    if (rest > 0) {
        uint32_t n = uint32_t{in[i]} << 16;
        if (rest == 2) n |= uint32_t{in[i + 1]} << 8;
        out += kAlphabet[(n >> 18) & 63];
        out += kAlphabet[(n >> 12) & 63];
        out += rest == 2 ? kAlphabet[(n >> 6) & 63] : '=';
        out += '=';
    }
    return out;
}

std::optional<std::vector<uint8_t>> decodeBase64(const std::string& in) {
    std::array<int, 256> value{};
    value.fill(-1);
    for (int i = 0; i < 64; ++i) value[static_cast<unsigned char>(kAlphabet[i])] = i;
    if (in.size() % 4 != 0) return std::nullopt;
    std::size_t pad = 0;
    // At most two trailing "=" count as padding; one anywhere else has no value in the table and
    // fails the decode.
    if (!in.empty() && in.back() == '=') ++pad;
    if (in.size() >= 2 && in[in.size() - 2] == '=') ++pad;
    std::vector<uint8_t> out;
    out.reserve(in.size() / 4 * 3);
    uint32_t bits = 0;
    int count = 0;
    for (std::size_t i = 0; i + pad < in.size(); ++i) {
        int v = value[static_cast<unsigned char>(in[i])];
        if (v < 0) return std::nullopt;
        bits = (bits << 6) | static_cast<uint32_t>(v);
        count += 6;
        if (count >= 8) {
            count -= 8;
            // The cast keeps the low eight bits, so older digits still in the accumulator do no
            // harm. In "TQ==" two digits give 12 bits: one byte comes out and the last four are
            // dropped.
            out.push_back(static_cast<uint8_t>(bits >> count));
        }
    }
    return out;
}

const nlohmann::json* tagged(const nlohmann::json& value, const char* tag) {
    // Exactly one key is required, so an ordinary object that has the tag among other keys is not
    // mistaken for a tagged value.
    if (!value.is_object() || value.size() != 1) return nullptr;
    auto it = value.find(tag);
    return it == value.end() ? nullptr : &*it;
}
}  // namespace

nlohmann::json StoreValue::bytes(const std::vector<uint8_t>& data) {
    return {{"$bytes", encodeBase64(data)}};
}

std::optional<std::vector<uint8_t>> StoreValue::asBytes(const nlohmann::json& value) {
    const auto* text = tagged(value, "$bytes");
    if (!text || !text->is_string()) return std::nullopt;
    return decodeBase64(text->get<std::string>());
}

nlohmann::json StoreValue::date(int64_t epochMs) {
    return {{"$date", epochMs}};
}

std::optional<int64_t> StoreValue::asDate(const nlohmann::json& value) {
    const auto* ms = tagged(value, "$date");
    // A fractional number such as 1.5 is rejected, not rounded.
    if (!ms || !ms->is_number_integer()) return std::nullopt;
    return ms->get<int64_t>();
}

}  // namespace vexel

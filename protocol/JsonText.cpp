/*
 * Turns a JSON tree into compact text by walking it recursively and appending to one output
 * string. writeJson starts the walk, writeValue picks the form by value type and calls itself for
 * members and elements, and writeString handles both keys and string values. writtenJson offers a
 * way around the walk: it wraps finished text in a tagged binary value, whose bytes writeValue
 * later copies unchanged.
 */
#include "protocol/JsonText.h"

#include "protocol/NumberText.h"
#include "protocol/Utf16.h"

#include <cmath>
#include <cstdint>
#include <vector>

namespace nestora::protocol {

namespace {
constexpr char kHex[] = "0123456789abcdef";
// The binary subtype that marks JSON text written already.
constexpr std::uint8_t kWrittenJson = 0x4A;

void appendUnitEscape(std::string& out, char16_t unit) {
    out += "\\u";
    for (int shift = 12; shift >= 0; shift -= 4) out += kHex[(unit >> shift) & 0xF];
}

// Printable ASCII without quotes or backslashes, as most keys and values are: written as it
// stands in either charset, without the round trip through UTF-16 the other texts take.
bool isPlainAscii(const std::string& text) {
    for (const unsigned char c : text)
        if (c < 0x20 || c >= 0x80 || c == '"' || c == '\\') return false;
    return true;
}

void writeString(std::string& out, const std::string& text, JsonCharset charset) {
    out += '"';
    if (isPlainAscii(text)) {
        out += text;
        out += '"';
        return;
    }
    const std::u16string units = toUtf16(text);
    size_t rawStart = 0;  // pending run of units written as themselves
    // Unescaped units gather in a run that is converted in one go, since converting unit by unit
    // would split surrogate pairs. For a"b the quote at index 1 flushes a, the escape follows,
    // rawStart becomes 2 and the last flush adds b.
    auto flushRaw = [&](size_t end) {
        if (end > rawStart) out += fromUtf16(std::u16string_view(units).substr(rawStart, end - rawStart));
    };
    for (size_t i = 0; i < units.size(); ++i) {
        const char16_t u = units[i];
        const char* shortEscape = nullptr;
        switch (u) {
            case u'"':
                shortEscape = "\\\"";
                break;
            case u'\\':
                shortEscape = "\\\\";
                break;
            case u'\b':
                shortEscape = "\\b";
                break;
            case u'\f':
                shortEscape = "\\f";
                break;
            case u'\n':
                shortEscape = "\\n";
                break;
            case u'\r':
                shortEscape = "\\r";
                break;
            case u'\t':
                shortEscape = "\\t";
                break;
            default:
                break;
        }
        // Controls without a short form, such as 0x01, are escaped in both charsets, units above
        // 0x7F in Ascii only. 0x7F itself goes out as it is, in agreement with isPlainAscii.
        const bool needsEscape =
            shortEscape != nullptr || u < 0x20 || (charset == JsonCharset::Ascii && u > 0x7F);
        if (!needsEscape) continue;
        flushRaw(i);
        if (shortEscape != nullptr) {
            out += shortEscape;
        } else {
            appendUnitEscape(out, u);
        }
        rawStart = i + 1;
    }
    flushRaw(units.size());
    out += '"';
}

void writeValue(std::string& out, const nlohmann::json& value, JsonCharset charset) {
    switch (value.type()) {
        case nlohmann::json::value_t::object: {
            out += '{';
            bool first = true;
            // nlohmann::json holds its keys sorted, so the members come out in key order, not in
            // the order of insertion.
            for (const auto& [key, item] : value.items()) {
                if (!first) out += ',';
                first = false;
                writeString(out, key, charset);
                out += ':';
                writeValue(out, item, charset);
            }
            out += '}';
            break;
        }
        case nlohmann::json::value_t::array: {
            out += '[';
            bool first = true;
            for (const auto& item : value) {
                if (!first) out += ',';
                first = false;
                writeValue(out, item, charset);
            }
            out += ']';
            break;
        }
        case nlohmann::json::value_t::string:
            writeString(out, value.get_ref<const std::string&>(), charset);
            break;
        case nlohmann::json::value_t::boolean:
            out += value.get<bool>() ? "true" : "false";
            break;
        // Integers have their own branches because a detour through double would lose digits above
        // 2^53: 9007199254740993 would become 9007199254740992.
        case nlohmann::json::value_t::number_integer:
            out += std::to_string(value.get<std::int64_t>());
            break;
        case nlohmann::json::value_t::number_unsigned:
            out += std::to_string(value.get<std::uint64_t>());
            break;
        case nlohmann::json::value_t::number_float: {
            const double number = value.get<double>();
            out += std::isfinite(number) ? formatNumber(number) : "null";
            break;
        }
        case nlohmann::json::value_t::binary: {
            const auto& bytes = value.get_binary();
            // Only the tagged subtype is taken as JSON text; other binary data has no JSON form
            // and becomes null. The charset argument has no effect on the copied bytes.
            if (bytes.has_subtype() && bytes.subtype() == kWrittenJson) {
                out.append(reinterpret_cast<const char*>(bytes.data()), bytes.size());
            } else {
                out += "null";
            }
            break;
        }
        default:
            out += "null";
            break;  // null, discarded
    }
}
}  // namespace

nlohmann::json writtenJson(std::string_view text) {
    // Copied as bytes of the vector's own type: from chars the copy went byte by byte, and a
    // reply's list of won levels is tens of kilobytes.
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
    return nlohmann::json::binary(std::vector<std::uint8_t>(bytes, bytes + text.size()), kWrittenJson);
}

std::string writeJson(const nlohmann::json& value, JsonCharset charset) {
    std::string out;
    writeValue(out, value, charset);
    return out;
}

}  // namespace nestora::protocol

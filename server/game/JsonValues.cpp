/*
 * Turns loosely typed JSON into whole numbers, texts and id lists, answering an unexpected type
 * with "none" or a fallback. The field readers first make sure the record is an object, then look
 * up the key and pass the value to optionalInt or optionalText, so absent and unreadable fields
 * end the same way. No state is kept between calls.
 */
#include "server/game/JsonValues.h"

#include <algorithm>

#include <charconv>
#include <cmath>
#include <limits>

namespace nestora::server {

std::optional<std::int64_t> optionalInt(const nlohmann::json& value) {
    if (value.is_number_integer()) {
        // is_number_integer is true for unsigned values too. Above INT64_MAX the conversion would
        // wrap to a negative number, so 9223372036854775808 gives none.
        if (value.is_number_unsigned() && value.get<std::uint64_t>() > static_cast<std::uint64_t>(INT64_MAX))
            return std::nullopt;
        return value.get<std::int64_t>();
    }
    if (value.is_number_float()) {
        double d = value.get<double>();
        // The bound lies just under 2^53, up to which a double holds whole numbers exactly, and it
        // keeps the cast below in range. 3.0 gives 3, 2.5 gives none.
        if (!std::isfinite(d) || d != std::floor(d) || std::fabs(d) > 9.0e15) return std::nullopt;
        return static_cast<std::int64_t>(d);
    }
    if (value.is_string()) {
        const std::string& text = value.get_ref<const std::string&>();
        std::int64_t out = 0;
        auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
        // from_chars stops at the first character it cannot use: "12abc" yields 12 with `end`
        // short of the text's end, which is refused here.
        if (ec == std::errc() && end == text.data() + text.size() && !text.empty()) return out;
    }
    return std::nullopt;
}

std::int64_t intValue(const nlohmann::json& value, std::int64_t fallback) {
    return optionalInt(value).value_or(fallback);
}

std::int64_t intField(const nlohmann::json& record, const char* key, std::int64_t fallback) {
    if (!record.is_object()) return fallback;
    auto it = record.find(key);
    return it == record.end() ? fallback : intValue(*it, fallback);
}

std::optional<std::string> optionalText(const nlohmann::json& value) {
    if (value.is_string()) return value.get<std::string>();
    if (value.is_number_integer()) return std::to_string(value.get<std::int64_t>());
    return std::nullopt;
}

std::string textField(const nlohmann::json& record, const char* key) {
    if (!record.is_object()) return {};
    auto it = record.find(key);
    return it == record.end() ? std::string() : optionalText(*it).value_or(std::string());
}

bool isWellFormedId(const std::string& id) {
    if (id.empty() || id.size() > 64 || id == "." || id == "..") return false;
    for (char c : id) {
        bool ok = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' ||
                  c == '-' || c == '.';
        if (!ok) return false;
    }
    return true;
}

std::vector<std::string> splitIdList(const std::string& text, size_t cap) {
    std::vector<std::string> ids;
    size_t start = 0;
    // `<=` lets the empty piece after a trailing comma be looked at and dropped. The cap counts
    // accepted ids only: "a,,b,a" with cap 2 gives a and b.
    while (start <= text.size() && ids.size() < cap) {
        size_t comma = text.find(',', start);
        std::string id = text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        if (isWellFormedId(id) && std::find(ids.begin(), ids.end(), id) == ids.end()) ids.push_back(id);
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return ids;
}

}  // namespace nestora::server

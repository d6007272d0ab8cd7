/*
 * Converts loosely typed JSON to numbers, text and truth values without throwing on an unexpected
 * type. The keyed readers intAt and textAt find the field and pass it to toInt and toText, so a
 * missing key and an unusable number both end in the caller's fallback.
 */
#include "game/figures/JsonValue.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "game/utils/LogText.h"

namespace nestora {

namespace {

// std::from_chars accepts neither leading spaces nor a plus sign, so both are skipped first. The
// whole rest must be consumed: " +12" gives 12, while "12px" and "12 " fail.
bool parseNumber(const std::string& s, double& out) {
    if (s.empty()) return false;
    const char* first = s.data();
    const char* last = s.data() + s.size();
    while (first < last && *first == ' ') ++first;
    if (first < last && *first == '+') ++first;
    auto [ptr, ec] = std::from_chars(first, last, out);
    return ec == std::errc() && ptr == last;
}

int32_t clampToInt(double d, int32_t fallback) {
    if (!std::isfinite(d)) return fallback;
    // The fraction is cut towards zero, so 2.9 gives 2 and -2.9 gives -2. The range checks must
    // precede the cast, which is undefined for a value that does not fit.
    d = std::trunc(d);
    if (d > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
    if (d < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(d);
}

}  // namespace

double JsonValue::toNumber(const nlohmann::json& v, double fallback) {
    if (v.is_number()) return v.get<double>();
    if (v.is_boolean()) return v.get<bool>() ? 1 : 0;
    if (v.is_string()) {
        double d = 0;
        if (parseNumber(v.get<std::string>(), d)) return d;
    }
    return fallback;
}

int32_t JsonValue::toInt(const nlohmann::json& v, int32_t fallback) {
    if (v.is_number_integer()) {
        const auto i = v.get<int64_t>();
        if (i > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
        if (i < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
        return static_cast<int32_t>(i);
    }
    // NaN marks a value that cannot be converted, which keeps it apart from a real 0.
    const double d = toNumber(v, std::numeric_limits<double>::quiet_NaN());
    return std::isnan(d) ? fallback : clampToInt(d, fallback);
}

std::string JsonValue::toText(const nlohmann::json& v) {
    if (v.is_string()) return v.get<std::string>();
    if (v.is_null()) return {};
    // Integers are tested before numbers in general, because is_number() is true for them too.
    if (v.is_number_integer()) return std::to_string(v.get<int64_t>());
    if (v.is_number()) return LogText::number(v.get<double>());
    if (v.is_boolean()) return v.get<bool>() ? "true" : "false";
    return v.dump();
}

int32_t JsonValue::intAt(const nlohmann::json& record, const char* key, int32_t fallback) {
    if (!record.is_object()) return fallback;
    auto it = record.find(key);
    return it == record.end() ? fallback : toInt(*it, fallback);
}

std::string JsonValue::textAt(const nlohmann::json& record, const char* key) {
    if (!record.is_object()) return {};
    auto it = record.find(key);
    return it == record.end() ? std::string() : toText(*it);
}

bool JsonValue::sameValue(const nlohmann::json& a, const nlohmann::json& b) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double x = (a.is_number() || a.is_string()) ? toNumber(a, nan) : nan;
    const double y = (b.is_number() || b.is_string()) ? toNumber(b, nan) : nan;
    // Numeric comparison comes first, so "07" equals 7 and also "7". Booleans are left out of it,
    // so true does not equal 1.
    if (!std::isnan(x) && !std::isnan(y)) return x == y;
    if (a.is_string() && b.is_string()) return a.get<std::string>() == b.get<std::string>();
    return a == b;
}

bool JsonValue::truthy(const nlohmann::json& v) {
    if (v.is_boolean()) return v.get<bool>();
    if (v.is_number()) return v.get<double>() != 0;
    // Any non-empty string counts as true, even "0"; so do empty objects and arrays, while null is
    // false.
    if (v.is_string()) return !v.get<std::string>().empty();
    return v.is_object() || v.is_array();
}

}  // namespace nestora

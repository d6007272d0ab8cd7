/*
 * Turns floating-point numbers and JSON values into log text, passing strings and records through
 * the mask first.
 */
#include "game/utils/LogText.h"

#include <cmath>

#include "game/utils/LogMask.h"

namespace nestora {

std::string LogText::number(double v) {
    if (std::isnan(v)) return "NaN";
    if (std::isinf(v)) return v > 0 ? "Infinity" : "-Infinity";
    char buf[32];
    auto res = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, res.ptr);
}

std::string LogText::of(const nlohmann::json& j) {
    if (j.is_string()) return LogMask::maskText(j.get<std::string>());
    if (j.is_null()) return "null";
    if (j.is_number_float()) return number(j.get<double>());
    // The replace handler swaps invalid UTF-8 for the replacement character; the default one would
    // throw from a logging call.
    return LogMask::maskRecord(j).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace nestora

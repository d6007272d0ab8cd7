/*
 * Turns a double into text by splitting it into its shortest digits and a decimal exponent, then
 * choosing a layout by where the point falls among them. NaN, zero and the infinities are answered
 * first, because the digit step takes only positive finite numbers. The sign is written separately
 * and the digits come from the absolute value.
 */
#include "protocol/NumberText.h"

#include <charconv>
#include <cmath>
#include <string_view>

namespace nestora::protocol {

namespace {
// The shortest digits of a positive finite number and the decimal exponent n such that the
// value is 0.d1d2...dk times ten to the n.
void shortestDigits(double value, std::string& digits, int& n) {
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
    const std::string_view text(buffer, static_cast<size_t>(result.ptr - buffer));
    const size_t e = text.find('e');
    digits.assign(1, text[0]);
    // The digits after the point, when there is one: "1.5e+03" has its "e" at 3 and gives "15",
    // while "5e+00" gives just "5".
    if (e > 2) digits.append(text.substr(2, e - 2));
    std::string_view exponent = text.substr(e + 1);
    // std::from_chars accepts a minus sign but no plus.
    if (!exponent.empty() && exponent.front() == '+') exponent.remove_prefix(1);
    int power = 0;
    std::from_chars(exponent.data(), exponent.data() + exponent.size(), power);
    n = power + 1;
}
}  // namespace

std::string formatNumber(double value) {
    if (std::isnan(value)) return "NaN";
    if (value == 0) return "0";
    if (std::isinf(value)) return value < 0 ? "-Infinity" : "Infinity";

    std::string out = value < 0 ? "-" : "";
    std::string digits;
    int n = 0;
    shortestDigits(std::fabs(value), digits, n);
    const int k = static_cast<int>(digits.size());

    // 1500 has digits "15" and n = 4, so two zeros are added.
    if (k <= n && n <= 21) {
        out += digits;
        out.append(static_cast<size_t>(n - k), '0');
    } else if (0 < n && n <= 21) {
        out += digits.substr(0, static_cast<size_t>(n));
        out += '.';
        out += digits.substr(static_cast<size_t>(n));
    } else if (-6 < n && n <= 0) {
        out += "0.";
        out.append(static_cast<size_t>(-n), '0');
        out += digits;
    } else {
        out += digits[0];
        if (k > 1) {
            out += '.';
            out += digits.substr(1);
        }
        const int exponent = n - 1;
        out += exponent < 0 ? "e-" : "e+";
        out += std::to_string(std::abs(exponent));
    }
    return out;
}

}  // namespace nestora::protocol

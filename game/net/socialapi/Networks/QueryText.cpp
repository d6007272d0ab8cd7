/*
 * Turns name and value pairs into query text and back, and pulls the variables out of a redirect's
 * address. Encoding works byte by byte, and text is split at its separators before decoding, so an
 * encoded "&" or "=" inside a value survives the round trip. Malformed input is never an error: it
 * passes through, is skipped or gives an empty result.
 */
#include "game/net/socialapi/Networks/QueryText.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>

namespace nestora {

namespace {
int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}
}  // namespace

std::string percentEncode(std::string_view text) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        // std::isalnum is undefined for negative values, and the shift below needs an unsigned
        // byte too: a blank, 0x20, becomes "%20".
        const auto byte = static_cast<unsigned char>(c);
        if (std::isalnum(byte) || c == '-' || c == '_' || c == '.' || c == '~') {
            out.push_back(c);
        } else {
            out.push_back('%');
            out.push_back(kDigits[byte >> 4]);
            out.push_back(kDigits[byte & 0x0f]);
        }
    }
    return out;
}

std::string percentDecode(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '+') {
            // Decoding is wider than encoding here: percentEncode writes a blank as "%20" and a
            // plus as "%2B".
            out.push_back(' ');
        } else if (text[i] == '%' && i + 2 < text.size() && hexValue(text[i + 1]) >= 0 &&
                   hexValue(text[i + 2]) >= 0) {
            out.push_back(static_cast<char>(hexValue(text[i + 1]) * 16 + hexValue(text[i + 2])));
            i += 2;
        } else {
            out.push_back(text[i]);
        }
    }
    return out;
}

std::string queryText(const std::vector<std::pair<std::string, std::string>>& fields) {
    std::string out;
    for (const auto& [name, value] : fields) {
        if (!out.empty()) out.push_back('&');
        out += percentEncode(name) + "=" + percentEncode(value);
    }
    return out;
}

std::map<std::string, std::string> parseQueryText(std::string_view text) {
    std::map<std::string, std::string> vars;
    size_t start = 0;
    // With "a=1&b=two" (9 characters) start goes 0, 4, 10 and the loop ends; start equal to the
    // size is still valid for substr.
    while (start <= text.size()) {
        const size_t end = std::min(text.find('&', start), text.size());
        const std::string_view pair = text.substr(start, end - start);
        if (!pair.empty()) {
            const size_t eq = pair.find('=');
            // Without a "=" eq is npos, so the whole pair becomes the name and the value stays
            // empty.
            const std::string name = percentDecode(pair.substr(0, eq));
            const std::string value =
                eq == std::string_view::npos ? std::string() : percentDecode(pair.substr(eq + 1));
            vars.emplace(name, value);
        }
        start = end + 1;
    }
    return vars;
}

std::map<std::string, std::string> variablesAfter(std::string_view location, std::string_view page) {
    const size_t pageAt = location.find(page);
    if (pageAt == std::string_view::npos) return {};
    const size_t variablesAt = pageAt + page.size() + 1;
    return parseQueryText(variablesAt < location.size() ? location.substr(variablesAt) : std::string_view());
}

std::string variable(const std::map<std::string, std::string>& variables, const std::string& name) {
    const auto it = variables.find(name);
    return it == variables.end() ? std::string() : it->second;
}

int64_t wholeSeconds(const std::string& text) {
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    // The range is checked before the cast, which is undefined for a double that int64_t cannot
    // hold. A fraction is cut: "12.9" gives 12.
    if (end == text.c_str() || !std::isfinite(value) || value < 0 || value > 1e9) return 0;
    return static_cast<int64_t>(value);
}

}  // namespace nestora

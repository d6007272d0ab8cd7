#pragma once
// The text form of a value in a log line.

#include <charconv>
#include <concepts>
#include <cstddef>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

namespace nestora {

/// Converts logged values to text: numbers in shortest decimal form, true/false, "null" for
/// an absent object, lists joined by commas, records as JSON with secrets masked.
class LogText {
public:
    static std::string of(std::string_view s) { return std::string(s); }
    static std::string of(const std::string& s) { return s; }
    static std::string of(const char* s) { return s ? std::string(s) : std::string("null"); }
    static std::string of(std::nullptr_t) { return "null"; }
    static std::string of(bool b) { return b ? "true" : "false"; }
    static std::string of(char c) { return std::string(1, c); }
    template <std::integral T>
    requires(!std::same_as<T, bool> && !std::same_as<T, char>) static std::string of(T v) {
        return std::to_string(v);
    }
    template <std::floating_point T>
    static std::string of(T v) {
        return number(static_cast<double>(v));
    }
    static std::string of(const nlohmann::json& j);
    template <class T>
    static std::string of(const std::vector<T>& list) {
        std::string out;
        for (std::size_t i = 0; i < list.size(); ++i) {
            if (i) out += ',';
            out += of(list[i]);
        }
        return out;
    }
    /// Shortest decimal form: 120, 0.5, 1e+21, NaN, Infinity.
    static std::string number(double v);
};

}  // namespace nestora

#pragma once
// Small readers and writers of the networks' wire values, shared by the provider's routes.

#include <chrono>
#include <cstdlib>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace nestora::fakesocial {

inline constexpr const char* kJson = "application/json; charset=utf-8";
inline constexpr const char* kHtml = "text/html; charset=utf-8";

/// Random lower-case hexadecimal digits (tokens, codes).
inline std::string randomHex(size_t digits) {
    static thread_local std::mt19937_64 random{std::random_device{}()};
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string out;
    for (size_t i = 0; i < digits; ++i) out.push_back(kDigits[random() & 0x0f]);
    return out;
}

inline long long nowSeconds() {
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

/// An id as text, whether the seed wrote it as a number or a text ("" for anything else).
inline std::string idText(const nlohmann::json& id) {
    if (id.is_string()) return id.get<std::string>();
    if (id.is_number_integer()) return std::to_string(id.get<long long>());
    return {};
}

/// An id as the networks write it: a number when it is one.
inline nlohmann::json idValue(const std::string& id) {
    char* end = nullptr;
    const long long number = std::strtoll(id.c_str(), &end, 10);
    return end != id.c_str() && *end == '\0' ? nlohmann::json(number) : nlohmann::json(id);
}

/// "1,2,3" as its ids (empty entries dropped).
inline std::vector<std::string> splitIds(const std::string& text) {
    std::vector<std::string> ids;
    std::stringstream in(text);
    for (std::string id; std::getline(in, id, ',');)
        if (!id.empty()) ids.push_back(id);
    return ids;
}

/// A network's error reply: Odnoklassniki's `error_code` at the top, VK's and Mail.ru's
/// `error` record.
nlohmann::json errorReply(const std::string& network, int code, const std::string& message);

}  // namespace nestora::fakesocial

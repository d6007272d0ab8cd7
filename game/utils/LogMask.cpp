/*
 * Replaces secret values with a fixed mask, in free text and in JSON records. One key test decides
 * for both forms; the record walk is recursive and hands plain strings to the text scan, so a
 * query string stored inside a record is masked too. The text scan goes over a copy once from left
 * to right, and its two helpers edit that copy in place and return the index where scanning goes
 * on.
 */
#include "game/utils/LogMask.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string_view>

namespace nestora {

namespace {

std::string lower(std::string_view s) {
    std::string out(s);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

bool isWordChar(char c) {
    // The cast matters: isalnum is undefined for negative char values, which UTF-8 bytes can have.
    // The underscore counts, so "auth_key" is tested as one word.
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

// Replaces a JSON value that starts at `pos` (after the colon and blanks); returns where it ended.
std::size_t maskJsonValue(std::string& text, std::size_t pos) {
    if (pos >= text.size()) return pos;
    if (text[pos] == '"') {
        std::size_t end = pos + 1;
        while (end < text.size() && text[end] != '"') end += text[end] == '\\' ? 2 : 1;
        // A backslash takes the next character with it, so an escaped quote does not end the
        // value. A backslash as the last character steps past the text, hence the clamp.
        end = std::min(end, text.size());
        text.replace(pos + 1, end - pos - 1, LogMask::MASK);
        // Skips opening quote, mask and closing quote: with pos at 10 the mask fills 11 to 13 and
        // scanning resumes at 15. For an unclosed string that is one past the end, which the
        // caller's loop condition tolerates.
        return pos + 1 + std::char_traits<char>::length(LogMask::MASK) + 1;
    }
    // A bare value such as a number ends at a comma, a closing bracket or white space.
    std::size_t end = pos;
    while (end < text.size() && text[end] != ',' && text[end] != '}' && text[end] != ']' &&
           !std::isspace(static_cast<unsigned char>(text[end])))
        ++end;
    text.replace(pos, end - pos, LogMask::MASK);
    return pos + std::char_traits<char>::length(LogMask::MASK);
}

std::size_t maskQueryValue(std::string& text, std::size_t pos) {
    std::size_t end = pos;
    while (end < text.size() && text[end] != '&' && text[end] != '"' && text[end] != '\'' &&
           text[end] != ';' && !std::isspace(static_cast<unsigned char>(text[end])))
        ++end;
    text.replace(pos, end - pos, LogMask::MASK);
    return pos + std::char_traits<char>::length(LogMask::MASK);
}

}  // namespace

bool LogMask::isSecretKey(const std::string& key) {
    const std::string k = lower(key);
    static constexpr std::array<std::string_view, 3> parts = {"token", "secret", "password"};
    for (auto p : parts)
        if (k.find(p) != std::string::npos) return true;
    // These names must match whole, because as fragments they would hit harmless words: "sid" is
    // in "inside". The three parts above match anywhere, as in "access_token".
    static constexpr std::array<std::string_view, 10> exact = {
        "sig",         "sid",     "auth_key",   "session_key",  "signing_key",
        "private_key", "api_key", "device_key", "soc_auth_key", "kt_key"};
    return std::find(exact.begin(), exact.end(), k) != exact.end();
}

nlohmann::json LogMask::maskRecord(const nlohmann::json& record) {
    if (record.is_object()) {
        nlohmann::json out = nlohmann::json::object();
        for (auto it = record.begin(); it != record.end(); ++it)
            out[it.key()] = isSecretKey(it.key()) && !it.value().is_null() ? nlohmann::json(MASK)
                                                                           : maskRecord(it.value());
        return out;
    }
    if (record.is_array()) {
        nlohmann::json out = nlohmann::json::array();
        for (const auto& v : record) out.push_back(maskRecord(v));
        return out;
    }
    if (record.is_string()) return maskText(record.get<std::string>());
    return record;
}

std::string LogMask::maskText(const std::string& input) {
    std::string text = input;
    std::size_t i = 0;
    while (i < text.size()) {
        if (!isWordChar(text[i])) {
            ++i;
            continue;
        }
        std::size_t start = i;
        while (i < text.size() && isWordChar(text[i])) ++i;
        if (!isSecretKey(text.substr(start, i - start))) continue;
        std::size_t j = i;
        // Example: "sid=ab&x=1" becomes "sid=***&x=1", and scanning resumes at the "&".
        if (j < text.size() && text[j] == '=') {
            i = maskQueryValue(text, j + 1);
            continue;
        }
        // Steps over the key's closing quote and blanks to look for the colon. Without one, i
        // still stands right after the word and nothing is replaced.
        if (j < text.size() && (text[j] == '"' || text[j] == '\'')) ++j;
        while (j < text.size() && text[j] == ' ') ++j;
        if (j < text.size() && text[j] == ':') {
            ++j;
            while (j < text.size() && text[j] == ' ') ++j;
            i = maskJsonValue(text, j);
        }
    }
    return text;
}

}  // namespace nestora

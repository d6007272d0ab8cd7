/*
 * Looks up numeric key codes in one table that is built on first use and constant afterwards.
 * Names as the window spells them are first brought to the table's spelling, then take the same
 * lookup as the others.
 */
#include "game/utils/KeyCodes.h"

#include <cctype>

namespace nestora {

const std::map<std::string, uint32_t>& KeyCodes::table() {
    static const std::map<std::string, uint32_t> codes = [] {
        std::map<std::string, uint32_t> t = {
            {"BACKSPACE", 8},  {"TAB", 9},        {"ENTER", 13},  {"SHIFT", 16},  {"CONTROL", 17},
            {"ALT", 18},       {"CAPS_LOCK", 20}, {"ESCAPE", 27}, {"SPACE", 32},  {"PAGE_UP", 33},
            {"PAGE_DOWN", 34}, {"END", 35},       {"HOME", 36},   {"LEFT", 37},   {"UP", 38},
            {"RIGHT", 39},     {"DOWN", 40},      {"INSERT", 45}, {"DELETE", 46}, {"BACKQUOTE", 192},
        };
        // Relies on letters, and digits below, having consecutive character codes: 'A' gives 65
        // and 'Z' 90.
        for (char c = 'A'; c <= 'Z'; ++c) t[std::string(1, c)] = static_cast<uint32_t>(c);
        for (char c = '0'; c <= '9'; ++c) t[std::string(1, c)] = static_cast<uint32_t>(c);
        // F12 comes out as 111 + 12 = 123.
        for (uint32_t f = 1; f <= 12; ++f) t["F" + std::to_string(f)] = 111 + f;
        return t;
    }();
    return codes;
}

std::optional<uint32_t> KeyCodes::codeOf(const std::string& name) {
    // The match is exact and case-sensitive: "LEFT" is found, "left" is not.
    auto it = table().find(name);
    if (it == table().end()) return std::nullopt;
    return it->second;
}

std::optional<uint32_t> KeyCodes::fromWindowName(const std::string& name) {
    std::string upper;
    // "Left Ctrl" becomes LEFT_CTRL, then CONTROL through the aliases, and so 17. The loop
    // variable is unsigned because std::toupper is undefined for negative values other than EOF.
    for (unsigned char c : name) upper += static_cast<char>(c == ' ' ? '_' : std::toupper(c));
    static const std::map<std::string, std::string> aliases = {
        {"RETURN", "ENTER"},       {"KEYPAD_ENTER", "ENTER"}, {"LEFT_CTRL", "CONTROL"},
        {"RIGHT_CTRL", "CONTROL"}, {"LEFT_SHIFT", "SHIFT"},   {"RIGHT_SHIFT", "SHIFT"},
        {"LEFT_ALT", "ALT"},       {"RIGHT_ALT", "ALT"},      {"PAGEUP", "PAGE_UP"},
        {"PAGEDOWN", "PAGE_DOWN"}, {"CAPSLOCK", "CAPS_LOCK"}, {"`", "BACKQUOTE"},
    };
    // Left and right modifiers share one code, so callers can't tell them apart. A name without an
    // alias goes on unchanged.
    if (auto alias = aliases.find(upper); alias != aliases.end()) upper = alias->second;
    return codeOf(upper);
}

}  // namespace nestora

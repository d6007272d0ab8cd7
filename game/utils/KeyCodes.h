#pragma once
// Key names and the numeric key codes Input records.

#include <cstdint>
#include <map>
#include <optional>
#include <string>

namespace nestora {

/// The table from a key's name ("A", "7", "SPACE", "LEFT", "CONTROL", "F1") to its code.
/// Letters and digits have their upper-case character codes; the other keys the common
/// desktop codes (ENTER 13, ESCAPE 27, LEFT 37, F1 112, ...).
class KeyCodes final {
public:
    KeyCodes() = delete;

    static const std::map<std::string, uint32_t>& table();
    /// The code of a name of the table; nothing for an unknown name.
    static std::optional<uint32_t> codeOf(const std::string& name);
    /// The code of a key as the window names it ("Left", "Return", "Left Ctrl", "A").
    static std::optional<uint32_t> fromWindowName(const std::string& name);
};

}  // namespace nestora

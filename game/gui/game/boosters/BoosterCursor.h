#pragma once
// Placeholder of the browser edition's booster pointer.

#include <optional>
#include <string>

namespace nestora {

/// The pointer that replaces the mouse cursor while a booster is armed in the browser
/// edition. Placeholder: it keeps the booster it was made for. The boosters' third part builds
/// it and replaces this file.
class BoosterCursor final {
public:
    BoosterCursor() = delete;
    static void create(const std::string& type) { current = type; }
    static void destroy() { current.reset(); }
    static inline std::optional<std::string> current;
};

}  // namespace nestora

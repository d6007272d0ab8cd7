#pragma once
// The headless command `log-wheel`: the wheel of fortune as the controller and the disc have it.

#include <string>

namespace nestora {

/// Logs "[wheel] " + JSON: `free`, `money`, `winTarget`, `sectors` (the list as prepared, each
/// {type, add}; reading never prepares it; null before), `prize` (the booked record's type and
/// add, null before a spin), `rotation`, `target` (degrees, 0 to 360) and `stopped` of the last
/// disc shown (null before one). Fails before a configuration has arrived.
class LogWheelCommand final {
public:
    LogWheelCommand() = delete;
    static void registerCommand();
    static std::string logWheel(const std::string& arguments);
};

}  // namespace nestora

#pragma once
// The headless command `log-settings`: what the in-level settings menu shows.

#include <string>

namespace nestora {

/// Logs "[settings] " + JSON of the in-level settings menu on the stage: `open`
/// (`IngameSetup::isShow`), `zone` (its free zone lies out), `sound` and `music` (the frames of
/// their buttons, -1 while not built). Fails without the menu.
class LogSettingsCommand final {
public:
    LogSettingsCommand() = delete;
    static void registerCommand();
    static std::string logSettings(const std::string& arguments);
};

}  // namespace nestora

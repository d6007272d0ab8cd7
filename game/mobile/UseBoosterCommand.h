#pragma once
// The headless commands of the in-level carousel: `use-booster NAME COL ROW`, a booster used as
// a player uses it, and `log-boosters`, what its buttons show.

#include <string>

namespace vexel {
class ScriptHost;
}

namespace nestora {

/// Presses the in-level carousel's button of NAME (a began and an ended touch), touches the
/// centre of cell COL, ROW of the visible window (not for "stepCancel"), waits until the
/// confirmation panel has shown and taps its apply button "BTN_BLUE". Fails when no panel
/// opened.
class UseBoosterCommand final {
public:
    UseBoosterCommand() = delete;
    static void registerCommand();
    static std::string useBooster(const std::string& arguments, vexel::ScriptHost& host);
    /// Logs "[boosters] " + JSON: per carousel button its booster, `enabled`, whether a lock
    /// shows and the count it shows (null while hidden). Fails without a carousel.
    static std::string logBoosters(const std::string& arguments);
};

}  // namespace nestora

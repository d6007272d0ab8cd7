#pragma once
// The headless command `use-booster NAME COL ROW`: a booster used as a player uses it.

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
};

}  // namespace nestora

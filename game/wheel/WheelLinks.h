#pragma once
// What the wheel's dialogs ask of other screens.

#include <functional>
#include <string>

namespace nestora {

/// The dialog manager and the start-up queue as the wheel, the prize dialog, the daily bonus
/// and the bonus tasks reach them. Connected to the game by default; tests replace entries.
struct WheelLinks {
    /// Opens a dialog by its key (the dialog manager).
    std::function<void(const std::string& key)> openDialog;
    /// Opens the next dialog of the start-up queue (the root screen).
    std::function<void()> showNextStartupDialog;
    /// A map animal clip of that name exists (the bird choice of the wheel).
    std::function<bool(const std::string& name)> hasMapClip;

    static WheelLinks& get();
    static void reset();
};

}  // namespace nestora

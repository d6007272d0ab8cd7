#pragma once
// What the quit, no-connection, forced-update and first-screen dialogs ask of other screens.

#include <cstdint>
#include <functional>
#include <string>

namespace nestora {

/// The other screens and services the system dialogs reach: the running level's field, the
/// saga map, the level start, the application's exit, the store page and the native message.
/// Connected to the game by default; tests replace entries.
struct SystemDialogLinks {
    /// A level screen is up.
    std::function<bool()> inLevel;
    /// Pauses and resumes the running level (nothing without one).
    std::function<void()> stopField;
    std::function<void()> startField;
    /// Ends the application at once.
    std::function<void()> exitApplication;
    /// Brings the saga map back after a level.
    std::function<void()> showMap;
    /// Starts a level (location, level) on the next frame.
    std::function<void(int32_t, int32_t)> startLevelNextFrame;
    /// The device reports the network reachable.
    std::function<bool()> isInternet;
    /// Opens the game's store page outside the application; false when refused.
    std::function<bool()> openStorePage;
    /// A native one-button message (title, text, button).
    std::function<void(const std::string&, const std::string&, const std::string&)> nativeMessage;
    /// A custom statistics event.
    std::function<void(const std::string&)> trackCustom;

    static SystemDialogLinks& get();
    /// Back to the game's own connections.
    static void resetForTests();
};

}  // namespace nestora

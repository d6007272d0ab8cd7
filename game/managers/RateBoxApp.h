#pragma once
// The rate-the-app prompt, as far as the start-up, the lifecycle and the debug panel use it.

#include <functional>

namespace nestora {

/// The rate-the-app prompt. It is never shown automatically. Only Android and iOS have a
/// prompt; elsewhere (this desktop build) every call does nothing, as on a device without
/// the service. The prompt itself comes with the notifications subsystem.
class RateBoxApp final {
public:
    RateBoxApp() = delete;
    /// Sets the prompt up unless the player rated or refused before.
    static void init();
    /// Counts a launch while the prompt is supported and the player has not rated.
    static void LaunchRateBox();
    /// Resets the prompt's conditions where it is supported (logs "RateBox => " "Reset ratebox.").
    static void resetRateBox();
    /// Counts one significant event of the player (a won map level); nothing to prompt here.
    static void incrementEventCounter();
    static int events() { return events_; }
    /// Shows the prompt when one is due, running `next` when it closes; with no prompt due
    /// (always so here) `next` runs at once.
    static void showRatingDialog(std::function<void()> next = nullptr);

    static bool supported();
    static bool initialized() { return initialized_; }
    static int launches() { return launches_; }
    static void resetForTests();

private:
    static inline bool initialized_ = false;
    static inline int launches_ = 0;
    static inline int events_ = 0;
};

}  // namespace nestora

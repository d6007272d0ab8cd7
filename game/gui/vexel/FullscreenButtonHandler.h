#pragma once
// Full screen on and off for the settings panels, and leaving it before a social window opens.

#include "vexel/events/Subscription.h"

namespace nestora {

/// Static switch of the native stage's display state (`Config::stage`).
class FullscreenButtonHandler final {
public:
    FullscreenButtonHandler() = delete;

    /// Waits for the next release of the pointer anywhere on the native stage, then switches
    /// once: to full screen from the normal state, else back to normal. A second call before
    /// that release changes nothing.
    static void onFullscreenBtnPressed();
    /// Back to the normal state when not in it; nothing on mobile.
    static void exitFullscreen();

    /// A press is waiting for its release.
    static bool isArmed() { return release_.active(); }
    static void resetForTests() { release_.reset(); }

private:
    static void onRelease();
    static vexel::Subscription release_;
};

}  // namespace nestora

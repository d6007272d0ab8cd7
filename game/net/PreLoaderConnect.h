#pragma once
// The "connecting" overlay shown while the game waits for a server.

#include <functional>
#include <memory>

#include "vexel/events/Subscription.h"

namespace vexel {
class DisplayGroup;
class DisplayNode;
}  // namespace vexel

namespace nestora {

/// A dimmed layer with a spinner over the whole display list. It takes every touch, so
/// nothing below it can be used until it goes. There is at most one: showing it again while
/// it is up reuses it (brought back on top). While it is up, a failed social-network call
/// logs the player out, tells them there is no connection and removes it.
class PreLoaderConnect final {
public:
    PreLoaderConnect() = delete;

    /// What the overlay needs of its neighbours. Each is optional.
    struct Hooks {
        /// The level-loading spinner, centred on its own origin.
        std::function<std::shared_ptr<vexel::DisplayNode>()> makeSpinner;
        /// Logs the player out of the social network.
        std::function<void()> logOut;
        /// Opens the no-connection tip.
        std::function<void()> openNoConnect;
    };
    static Hooks& hooks();

    /// Shows the overlay on top of the display root (sized to the stage as it is now) and
    /// listens for failed social-network calls. Without a display root nothing is drawn, but
    /// the overlay counts as shown and listens all the same.
    static void init();
    /// Stops listening and removes the overlay, when one is shown. Safe to call any time.
    static void destroy();

    /// Between init and destroy (also when there was no display root to draw on).
    static bool isShown() { return shown_; }
    /// The overlay's container while it is drawn, else null.
    static std::shared_ptr<vexel::DisplayGroup> overlay() { return overlay_; }

    /// Removes the overlay and forgets the hooks, for tests.
    static void resetForTests();

private:
    static void onFailApiConnect(const std::string& method);

    static void draw();

    static inline bool shown_ = false;
    static inline std::shared_ptr<vexel::DisplayGroup> overlay_;
    static inline vexel::Subscription failListener_;
};

}  // namespace nestora

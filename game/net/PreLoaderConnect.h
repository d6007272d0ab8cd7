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
    /// listens for failed social-network calls.
    static void init();
    /// Stops listening and removes the overlay, when one is shown. Safe to call any time.
    static void destroy();

    /// The overlay while it is shown, else null.
    static std::shared_ptr<vexel::DisplayGroup> overlay() { return overlay_; }

    /// Removes the overlay and forgets the hooks, for tests.
    static void resetForTests();

private:
    static void onFailApiConnect(const std::string& method);

    static inline std::shared_ptr<vexel::DisplayGroup> overlay_;
    static inline vexel::Subscription failListener_;
};

}  // namespace nestora

#pragma once
// The connecting overlay that dims the screen and blocks touches while the game waits for a server.

namespace nestora {

/// Static front of the overlay. Only whether it is shown is kept so far; the game-server
/// protocol draws it (a dimming layer with a spinner) and reacts to social-layer failures.
class PreLoaderConnect final {
public:
    PreLoaderConnect() = delete;
    static void init() { shown_ = true; }
    /// Removes the overlay; nothing when none is shown.
    static void destroy() { shown_ = false; }
    static bool isShown() { return shown_; }

private:
    static inline bool shown_ = false;
};

}  // namespace nestora

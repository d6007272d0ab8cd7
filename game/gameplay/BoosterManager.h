#pragma once
// Placeholder of the booster manager.

namespace nestora {

/// The booster in use. Placeholder: no booster is ever armed or running; the boosters issue
/// builds arming, aiming, effects and the step cancel.
class BoosterManager final {
public:
    BoosterManager() = delete;
    static void init() {}
    static void destroy() {}
    /// Whether a booster panel is shown (never yet).
    static bool hasActiveBooster() { return false; }
    /// The field scrolled by `offset` stage pixels since its scroll step began.
    static void fieldCoordYChanged(double) {}
};

}  // namespace nestora

#pragma once
// The in-level amulet effects, as far as a purchase reaches them.

namespace nestora {

/// Static in-level amulet effects. Only the recount of the stone multiplier is here, and no
/// level field exists yet, so it has nothing to change; the boosters subsystem owns the class.
class AmuletManager final {
public:
    AmuletManager() = delete;

    /// Every stone of the running level scores triple; nothing without a field.
    static void calcMultiply() {}
    /// Set while the intro scroll (or a preview) moves the field: taps on the visibility
    /// amulet and on the cloud are refused.
    static inline bool lockAmuletVisibility = false;
    /// Ends the visibility amulet's effects on the field (none are built yet).
    static void destroy() {}
};

}  // namespace nestora

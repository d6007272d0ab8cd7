#pragma once
// The pointer's shape: the hand over things that react to a tap, the arrow elsewhere.

namespace nestora {

/// Switches the window's mouse pointer between the hand and the arrow (through the native
/// stage of `Config::stage`; nothing without one). On a touch screen it shows nothing.
class VexelMouseCursor final {
public:
    VexelMouseCursor() = delete;
    /// The hand.
    static void mouseHover();
    /// The arrow.
    static void mouseOver();
};

}  // namespace nestora

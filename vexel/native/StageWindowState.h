#pragma once
// What the native stage asks of the window it lives in: the pointer's shape and full screen.

#include <functional>

namespace vexel {

/// The system pointer shapes the game asks for.
enum class PointerShape { Arrow, Hand };

/// The stage's display state: in a window, or covering the whole screen.
enum class StageDisplayState { Normal, FullScreen };

/// The window's side of the pointer shape and the display state. Each function may be empty
/// (no window: headless tests, or a host without that control).
struct StageWindowControls {
    std::function<void(PointerShape)> setPointerShape;
    std::function<void(bool fullScreen)> setFullScreen;
    /// The window's present state (the user may leave full screen by the window manager).
    std::function<bool()> isFullScreen;
};

}  // namespace vexel

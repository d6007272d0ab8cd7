#pragma once
// The runtime's own layer above the display list: drawn after it, and first to see the input.

#include <memory>
#include <string>
#include <vector>

#include "vexel/display/Painter.h"
#include "vexel/native/NativeContainer.h"
#include "vexel/native/StageWindowState.h"
#include "vexel/runtime/FrameLoop.h"

namespace vexel {

/// The root of the native elements. The window hands it every pointer and key input first;
/// what it reports as stopped (pointer) or consumed (keys, text) goes no further, the rest
/// goes on to the display list. Pointer events go to the top-most element under the pointer
/// and travel up through its containers to the stage; handlers may stop them on the way.
/// A press followed by a release on the same element also makes a Click. The stage's own
/// place and scale are not used: it covers the window.
class NativeStage : public NativeContainer {
public:
    NativeStage(double width = 0, double height = 0);

    void setSize(double width, double height);
    double width() const { return width_; }
    double height() const { return height_; }

    /// True when a handler stopped the event (the display list must not get it) or, for the
    /// wheel, when something on the stage scrolled.
    bool handlePointer(const NativePointerInput& input);
    /// True when the focused element used the key (names as the window reports them:
    /// "Left", "Backspace", "A"; modifiers from NativeKeys).
    bool handleKey(const std::string& key, uint32_t modifiers = 0);
    /// True when the focused element took the typed text.
    bool handleText(const std::string& utf8);

    /// Draws every visible element, in child order (call after the display list).
    void render(Painter& painter);
    /// Lets time pass for the focused element (the caret's blink).
    void advanceTime(double ms);
    /// Lets game frames drive advanceTime until the token is dropped (no blinking while the
    /// application is inactive: it has no frames then).
    Subscription followFrames(FrameLoop& loop);

    /// The element holding the keyboard focus, when it is still shown on this stage.
    std::shared_ptr<NativeElement> focus();
    /// Moves the focus (nullptr: nobody); only elements that accept it can have it.
    void setFocus(const std::shared_ptr<NativeElement>& element);

    /// The pointer's shape over the window; remembered, and passed to the window when one is
    /// connected.
    void setPointerShape(PointerShape shape);
    PointerShape pointerShape() const { return pointerShape_; }
    /// Full screen or normal; the window's own state when one is connected.
    void setDisplayState(StageDisplayState state);
    StageDisplayState displayState() const;
    /// Connects the window that carries out the pointer shape and the display state.
    void setWindowControls(StageWindowControls controls) { window_ = std::move(controls); }

    /// The whole stage is its area, so a stage handler sees input that hits nothing.
    Rect localBounds() const override { return {0, 0, width_, height_}; }
    NativeStage* asStage() override { return this; }
    bool isStage() const override { return true; }

private:
    using Path = std::vector<std::shared_ptr<NativeElement>>;
    Path hitPath(Point stagePoint);
    bool dispatch(const Path& path, const NativePointerInput& input, NativePointerKind kind);
    bool stillHere(const std::shared_ptr<NativeElement>& element);
    void updateHover(const Path& path);
    void startPress(const Path& path, const NativePointerInput& input);
    void followPress(const NativePointerInput& input);
    void finishPress(const Path& path, const NativePointerInput& input);
    bool wheel(const Path& path, const NativePointerInput& input);

    double width_, height_;
    std::weak_ptr<NativeElement> focus_;
    std::weak_ptr<NativeElement> hover_;
    /// Elements following the current press, and every element the press went through.
    std::vector<std::weak_ptr<NativeElement>> pressed_;
    std::vector<std::weak_ptr<NativeElement>> pressPath_;
    bool pressActive_ = false;
    PointerShape pointerShape_ = PointerShape::Arrow;
    StageDisplayState displayState_ = StageDisplayState::Normal;
    StageWindowControls window_;
};

}  // namespace vexel

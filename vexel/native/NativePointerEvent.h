#pragma once
// Pointer input of the native stage and the event its elements' handlers receive.

#include <cstdint>

#include "vexel/geom/Geometry.h"

namespace vexel {

class NativeElement;

/// What happened to the pointer. Click is made by the stage: a press and a release on the
/// same element.
enum class NativePointerKind : uint8_t { Down, Move, Up, Wheel, Click };
inline constexpr int kNativePointerKinds = 5;

/// Modifier keys held, as a bit set.
struct NativeKeys {
    static constexpr uint32_t Shift = 1;
    static constexpr uint32_t Ctrl = 2;
    static constexpr uint32_t Alt = 4;
    static constexpr uint32_t Meta = 8;
};

/// One pointer input as the window reports it, in stage pixels. `wheel` is in notches,
/// positive when the wheel turns away from the user (towards the start of a text).
struct NativePointerInput {
    NativePointerKind kind = NativePointerKind::Move;
    double x = 0;
    double y = 0;
    double wheel = 0;
    uint32_t modifiers = 0;
};

/// The event handed to handlers while it travels from the element under the pointer up
/// through its containers to the stage.
class NativePointerEvent {
public:
    explicit NativePointerEvent(const NativePointerInput& input) : input_(input) {}

    NativePointerKind kind() const { return input_.kind; }
    Point stagePoint() const { return {input_.x, input_.y}; }
    /// The pointer in the coordinates of the element whose handler runs.
    Point localPoint() const { return local_; }
    double wheel() const { return input_.wheel; }
    uint32_t modifiers() const { return input_.modifiers; }
    bool shift() const { return (input_.modifiers & NativeKeys::Shift) != 0; }
    /// The top-most element under the pointer.
    NativeElement* target() const { return target_; }
    /// The element whose handler runs.
    NativeElement* currentTarget() const { return current_; }

    /// No further element receives the event (the rest of this element's handlers still run),
    /// and the display list beneath does not get it.
    void stopPropagation() { stopped_ = true; }
    /// As stopPropagation, and the handlers of this element that would run next do not.
    void stopImmediatePropagation() {
        stopped_ = true;
        stoppedNow_ = true;
    }
    bool stopped() const { return stopped_; }
    bool stoppedImmediately() const { return stoppedNow_; }

    // Set by the stage while the event travels.
    void setTarget(NativeElement* target) { target_ = target; }
    void setCurrent(NativeElement* current, Point local) {
        current_ = current;
        local_ = local;
    }

private:
    NativePointerInput input_;
    Point local_;
    NativeElement* target_ = nullptr;
    NativeElement* current_ = nullptr;
    bool stopped_ = false;
    bool stoppedNow_ = false;
};

}  // namespace vexel

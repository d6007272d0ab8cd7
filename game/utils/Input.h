#pragma once
// Which keys are held, pressed or released this frame, and where the mouse pointer is.

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "vexel/events/EventDispatcher.h"
#include "vexel/events/Subscription.h"
#include "vexel/geom/Geometry.h"

namespace vexel {
class DisplayNode;
class NativeElement;
class NativeStage;
}  // namespace vexel

namespace nestora {

/// Static keyboard and mouse state of the native stage, for hosts with a keyboard and a
/// mouse. Pointer input comes from the stage; keys and the pointer leaving the window are
/// handed in by the host (handleKeyDown, handleKeyUp, handleMouseLeave). Pressed and
/// released keys hold one frame's changes when cleared each frame.
class Input final {
public:
    Input() = delete;

    /// Type of the event sent (on dispatcher()) when the button is released or the pointer lost.
    static inline const std::string MOUSE_UP_OR_LOST = "mouseUpOrLost";

    static inline std::shared_ptr<vexel::NativeStage> stage;
    static inline vexel::Point mousePos{-1000, -1000};
    static inline bool mouseTrackable = false;
    static inline bool mouseDetected = false;
    static inline bool mouseIsDown = false;
    static inline std::set<uint32_t> keysDown;
    static inline std::set<uint32_t> keysPressed;
    static inline std::set<uint32_t> keysUp;
    static inline bool initialized = false;

    /// Attaches the handlers to the stage, the frames (when `clearEachFrame`) and the
    /// application's deactivation, once; later calls do nothing.
    static void initialize(std::shared_ptr<vexel::NativeStage> nativeStage, bool clearEachFrame = true);

    template <class... Names>
    static bool kd(const Names&... names) {
        return keySearch(keysDown, {std::string_view(names)...});
    }
    template <class... Names>
    static bool kp(const Names&... names) {
        return keySearch(keysPressed, {std::string_view(names)...});
    }
    template <class... Names>
    static bool ku(const Names&... names) {
        return keySearch(keysUp, {std::string_view(names)...});
    }
    /// True when the code of any of the names (KeyCodes) is in the set.
    static bool keySearch(const std::set<uint32_t>& set, const std::vector<std::string_view>& names);

    static vexel::Point mousePositionIn(const vexel::NativeElement& element);
    static vexel::Point mousePositionIn(const vexel::DisplayNode& node);
    /// Empties the keys pressed and released.
    static void clear();

    static void handleKeyDown(uint32_t code);
    static void handleKeyUp(uint32_t code);
    static void handleMouseDown(vexel::Point stagePoint);
    static void handleMouseUp(vexel::Point stagePoint);
    static void handleMouseMove(vexel::Point stagePoint);
    static void handleMouseLeave();
    static void handleDeactivate();
    static void handleEnterFrame();
    /// The common step of every mouse event: position (clamped to the stage) and flags.
    static void handleMouseEvent(vexel::Point stagePoint);

    /// Where MOUSE_UP_OR_LOST is sent.
    static vexel::EventDispatcher& dispatcher();
    /// Forgets the state and the handlers, for tests.
    static void resetForTests();

private:
    static void lost();
    static inline std::vector<vexel::Subscription> subscriptions_;
};

}  // namespace nestora

#pragma once
// The application's life as the system tells it: foreground and background, Back key,
// screen size, exit.

#include <cstdint>
#include <functional>
#include <string>

#include "vexel/events/Subscription.h"
#include "vexel/runtime/ErrorHook.h"
#include "vexel/runtime/ListenerList.h"

namespace vexel {

class FrameLoop;

enum class Orientation { Portrait, Landscape };

/// What the device says about itself.
struct DeviceDescription {
    /// The maker's platform text ("Linux", "Windows", "Mac OS X", "iOS", "Android").
    std::string manufacturer;
    /// The operating system and its version ("Linux 6.1.0-13-amd64").
    std::string os;
};

/// The application object of the runtime. A plain model: the window code feeds it from SDL
/// events (focus and minimise, Escape and AC Back, size changes) and the game listens.
/// Deactivation sets the frame loop's rate to 0, activation back to 30, before the
/// listeners run. Repeated notifications of the state already in force are ignored, since
/// the window reports one trip to the background through several events.
class Lifecycle {
public:
    /// The model over a loop (the shared loop, looked up at each use, when none is given).
    explicit Lifecycle(FrameLoop* loop = nullptr);

    static Lifecycle& instance();
    static void resetInstance();

    Subscription onActivate(std::function<void()> fn);
    Subscription onDeactivate(std::function<void()> fn);
    /// A Back-key listener returns true when it handled the key; later listeners are then
    /// not asked.
    Subscription onBackKey(std::function<bool()> fn);
    /// Called with the new width and height.
    Subscription onResize(std::function<void(int32_t, int32_t)> fn);
    /// Called when exit is requested, before the loop is told to stop.
    Subscription onExit(std::function<void()> fn);

    void notifyActivate();
    void notifyDeactivate();
    bool active() const { return active_; }

    /// Tells the listeners of the Back key; true when one handled it.
    bool notifyBackKey();
    /// Escape and the Android Back key are the Back key (Backspace is not).
    static bool isBackKey(int32_t sdlScancode);

    /// Records the screen size; listeners hear of real changes only.
    void setScreenSize(int32_t width, int32_t height);
    int32_t screenWidth() const { return width_; }
    int32_t screenHeight() const { return height_; }
    /// Portrait when taller than wide.
    bool isPortrait() const { return height_ > width_; }
    Orientation orientation() const { return isPortrait() ? Orientation::Portrait : Orientation::Landscape; }

    /// Asks the application to end: listeners run, then the frame loop stops.
    void requestExit();
    /// Keeping the screen awake means nothing on a desktop; the wish is only recorded.
    void setKeepAwake(bool keep) { keepAwake_ = keep; }
    bool keepAwake() const { return keepAwake_; }

    /// The description of this machine (SDL's platform text and uname), unless overridden.
    const DeviceDescription& device() const;
    void setDevice(DeviceDescription description);

    /// Connects the uncaught-error hook of the application.
    void setUncaughtErrorHandler(ErrorHookFn fn) { setErrorHook(std::move(fn)); }

private:
    FrameLoop& loop() const;

    FrameLoop* loop_;
    bool active_ = true;
    bool keepAwake_ = false;
    int32_t width_ = 0;
    int32_t height_ = 0;
    mutable bool deviceKnown_ = false;
    mutable DeviceDescription device_;
    ListenerList<void()> activate_;
    ListenerList<void()> deactivate_;
    ListenerList<bool()> back_;
    ListenerList<void(int32_t, int32_t)> resize_;
    ListenerList<void()> exit_;
};

}  // namespace vexel

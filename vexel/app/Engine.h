#pragma once
// The running platform: window, stage, painter and frame loop wired into one engine.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "vexel/display/Stage.h"
#include "vexel/events/Subscription.h"
#include "vexel/native/NativeStage.h"
#include "vexel/platform/InputEvent.h"
#include "vexel/platform/Window.h"
#include "vexel/runtime/ListenerList.h"

namespace vexel {

class EventPump;

/// How the engine is made.
struct EngineOptions {
    WindowOptions window;
    /// Draw every frame (the window). Headless runs draw only when a picture is needed.
    bool renderEveryFrame = true;
};

/// What one frame cost: the update (tweens, clips, enter-frame) and the drawing, in real ms.
struct FrameTiming {
    int64_t frame = 0;
    double updateMs = 0;
    double renderMs = 0;
    bool rendered = false;
};

/// Owns the window (or the offscreen one), the stage and the wiring to the shared frame loop
/// and lifecycle. The event pump runs as a loop pump (also while deactivated) and routes
/// input: pointers through the view port to the stage's touch processor, the Back key and
/// focus changes to the lifecycle, size changes to the lifecycle and the view port, quit to
/// exit. Pointers, keys and text reach the native stage first; only what it does not stop or
/// use goes on. Each game frame advances the stage, then draws it (the native stage on top)
/// when drawing is due. The HTTP client is polled on every pass and counts as I/O in flight.
class Engine {
public:
    /// Opens the window; nullptr with `error` set when no renderer works.
    static std::unique_ptr<Engine> create(const EngineOptions& options, std::string* error = nullptr);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    Window& window() { return *window_; }
    const std::shared_ptr<Stage>& stage() const { return stage_; }
    /// The runtime's layer above the stage, in stage pixels: drawn last, first to see input.
    const std::shared_ptr<NativeStage>& nativeStage() const { return nativeStage_; }

    /// Routes one input event as if the window had sent it (the pump and headless scripts).
    void handleInput(const InputEvent& event);
    /// One game frame of dtMs: update, then drawing when it is due.
    void frame(double dtMs);
    /// Draws the stage now; `capture` receives the whole output when given.
    void render(PixelBuffer* capture = nullptr);
    /// Draws the stage and writes the output as PNG; false with `error` set on failure.
    bool screenshot(const std::string& path, std::string* error = nullptr);

    void setRenderEveryFrame(bool on) { renderEveryFrame_ = on; }
    bool renderEveryFrame() const { return renderEveryFrame_; }
    /// Called after every frame with what it cost.
    Subscription onFrameTiming(std::function<void(const FrameTiming&)> fn);

    /// Keys the native stage did not use: the key's name and true when pressed, false when
    /// released (Escape comes as "Back").
    Subscription onKey(std::function<void(const std::string& key, bool down)> fn);
    /// The mouse left the window.
    Subscription onPointerLeft(std::function<void()> fn);

    /// Registers a question "is network or file work in flight?" (the HTTP client, the
    /// asset loader); headless runs wait for it in real time before each frame.
    Subscription addIoWatch(std::function<bool()> pending);
    bool ioPending() const;

    /// The window's loop: runs until the program is asked to exit. Returns 0.
    int run();

private:
    Engine() = default;
    bool open(const EngineOptions& options, std::string* error);
    void routePointer(const InputEvent& event);
    bool nativeTookPointer(const InputEvent& event, Point stagePoint);
    void updateViewPort();
    void followWindowSize(int width, int height);
    void paintStage(Painter& painter);

    std::unique_ptr<Window> window_;
    std::unique_ptr<EventPump> pump_;
    std::shared_ptr<Stage> stage_;
    std::shared_ptr<NativeStage> nativeStage_;
    Subscription nativeFrames_;
    Subscription httpWatch_;
    bool renderEveryFrame_ = true;
    int64_t frames_ = 0;
    ListenerList<void(const FrameTiming&)> timing_;
    ListenerList<bool()> ioWatches_;
    ListenerList<void(const std::string&, bool)> keys_;
    ListenerList<void()> pointerLeft_;
    Subscription pumpToken_;
    Subscription frameToken_;
};

}  // namespace vexel

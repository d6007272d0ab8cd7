#pragma once
// The program's one loop: pumps on every pass, game frames at the frame rate.

#include <cstdint>
#include <functional>
#include <memory>

#include "vexel/events/Subscription.h"

namespace vexel {

/// Drives the game over the installed Clock. Pumps (the SDL event pump, HTTP polling, file
/// completions) run on every pass, also while the application is deactivated; game frames
/// (tweens, timers, scheduler, rendering) run only while the frame rate is above 0.
/// Exceptions escaping a handler are reported through the error hook and the loop goes on.
///
/// Game time is the sum of the frame intervals: it stands still while deactivated, so timers
/// and tweens resume where they were instead of catching up on the time spent away.
class FrameLoop {
public:
    static constexpr double kDefaultFrameRate = 30.0;

    FrameLoop();
    ~FrameLoop();
    FrameLoop(const FrameLoop&) = delete;
    FrameLoop& operator=(const FrameLoop&) = delete;

    /// The loop of the program; resetInstance() replaces it with a fresh one (tests).
    static FrameLoop& instance();
    static void resetInstance();

    /// Registers a game-frame handler, called with the milliseconds since the previous frame.
    Subscription addFrameHandler(std::function<void(double dtMs)> handler);
    /// Registers a pump, called on every pass of the loop whatever the frame rate.
    Subscription addPump(std::function<void()> pump);
    /// Runs fn once on the next pass, in the pump phase (completions of asynchronous work).
    void post(std::function<void()> fn);

    /// 0 deactivates (no game frames); any positive rate runs frames at that rate.
    void setFrameRate(double fps);
    double frameRate() const;
    bool framesRunning() const { return frameRate() > 0; }

    /// Milliseconds of game time (frame intervals summed since the loop started).
    double gameTimeMs() const;
    /// Game frames run so far.
    int64_t frameCount() const;

    /// One pass of the real loop: pumps, the frame when due, then waits (through the idle
    /// wait) until the next frame or pump is due.
    void runOneIteration();
    /// Runs passes until requestExit().
    void run();
    /// Replaces the wait between passes (default: sleeping the thread). The window code
    /// waits on SDL events instead, so input wakes the loop.
    void setIdleWait(std::function<void(int64_t ms)> wait);

    /// Headless: moves the installed VirtualClock one frame interval forward (1000/fps ms,
    /// whole milliseconds with the fraction carried, so 30 steps at 30 fps are exactly
    /// 1000 ms), then runs the pumps and, when frames run, one frame. While deactivated the
    /// interval of the default rate paces the pumps.
    void stepFrame();
    /// Headless: steps frames until ms have passed, then moves the clock to exactly that
    /// time (running the pumps once more when a part of a frame remains).
    void advance(int64_t ms);
    /// One pass of the pumps and posted calls only: no frame, the clock does not move
    /// (headless waits for network and file work in real time).
    void runPumps();

    void requestExit();
    bool exitRequested() const;
    /// Clears the exit request (a new run of the same loop).
    void clearExit();

private:
    struct Impl;
    std::shared_ptr<Impl> impl_;
};

}  // namespace vexel

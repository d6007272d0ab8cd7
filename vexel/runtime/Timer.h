#pragma once
// Repeating timers driven by the game frames.

#include <cstdint>
#include <functional>
#include <memory>
#include "vexel/runtime/LiveCount.h"

#include "vexel/events/Subscription.h"

namespace vexel {

class FrameLoop;

/// A timer that ticks every delay milliseconds of game time, repeatCount times (0: for ever),
/// then completes. It is checked once per game frame, so it stands still while the
/// application is deactivated. A timer that fell behind by several periods (a long frame)
/// ticks once for each period it missed, one after the other within that frame; stopping it
/// from a tick callback ends the catch-up. A delay of 0 or less ticks once per frame.
class Timer {
public:
    /// A stopped timer on the given loop, which must outlive it (the shared loop, looked up
    /// at each use, when none is given).
    explicit Timer(double delayMs, int32_t repeatCount = 0, FrameLoop* loop = nullptr);
    ~Timer();
    Timer(const Timer&) = delete;
    Timer& operator=(const Timer&) = delete;

    /// Starts counting a full delay from now; no effect while running. A completed timer
    /// starts a new run from a tick count of 0.
    void start();
    /// Stops without clearing the tick count; start() then waits a full delay again.
    void stop();
    /// Stops and sets the tick count back to 0.
    void reset();

    bool running() const;
    int32_t currentCount() const;
    double delay() const;
    /// Takes effect from the next tick (a running timer counts the new delay from now).
    void setDelay(double delayMs);
    int32_t repeatCount() const;
    void setRepeatCount(int32_t count);

    /// Called on each tick.
    Subscription onTick(std::function<void()> fn);
    /// Called after the last tick of a run with a repeat count.
    Subscription onComplete(std::function<void()> fn);

    /// Timers alive now (tests check that none is left).
    static std::int64_t liveCount() { return LiveCount<Timer>::now(); }

private:
    LiveCount<Timer> counted_;
    struct State;
    std::shared_ptr<State> state_;
};

}  // namespace vexel

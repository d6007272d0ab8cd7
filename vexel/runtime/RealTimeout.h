#pragma once
// A time limit on the real clock, checked whatever the game's frames do.

#include <cstdint>
#include <functional>
#include <memory>

#include "vexel/events/Subscription.h"

namespace vexel {

class FrameLoop;

/// Calls back once when the given milliseconds of real time (`realClock()`) have passed since
/// it was made. It is checked on every pass of the frame loop's pumps, after the pumps
/// registered before it (HTTP polling, so a reply that came in time is handed over first):
/// deactivation, which stops the frames, does not stretch it, and a game clock running ahead
/// of real time (a long frame caught up, a headless wait) does not shrink it.
class RealTimeout {
public:
    /// Armed at once on the given loop (the shared loop when none is given).
    RealTimeout(double limitMs, std::function<void()> onExpired, FrameLoop* loop = nullptr);
    ~RealTimeout();
    RealTimeout(const RealTimeout&) = delete;
    RealTimeout& operator=(const RealTimeout&) = delete;

    bool expired() const { return state_->expired; }
    /// Real milliseconds since it was made.
    int64_t elapsedMs() const;

private:
    struct State {
        int64_t startMs = 0;
        double limitMs = 0;
        bool expired = false;
        std::function<void()> onExpired;
    };
    std::shared_ptr<State> state_;
    Subscription pump_;
};

}  // namespace vexel

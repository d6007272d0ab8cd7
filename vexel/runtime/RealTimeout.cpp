/*
 * Arms a one-shot limit as a pump on a frame loop; the pump holds the shared state only weakly, so
 * a pass that finds it gone does nothing.
 */
#include "vexel/runtime/RealTimeout.h"

#include "vexel/runtime/Clock.h"
#include "vexel/runtime/FrameLoop.h"

namespace vexel {

RealTimeout::RealTimeout(double limitMs, std::function<void()> onExpired, FrameLoop* loop)
    : state_(std::make_shared<State>()) {
    state_->startMs = realClock().nowMs();
    state_->limitMs = limitMs;
    state_->onExpired = std::move(onExpired);
    std::weak_ptr<State> weak = state_;
    pump_ = (loop ? *loop : FrameLoop::instance()).addPump([weak] {
        auto state = weak.lock();
        if (!state || state->expired) return;
        // With a limit of 0 or less, the first pass already expires.
        if (static_cast<double>(realClock().nowMs() - state->startMs) < state->limitMs) return;
        // Set before the callback, so expired() is true inside it.
        state->expired = true;
        // The callback may destroy this timeout: it runs from a copy.
        auto callback = std::move(state->onExpired);
        if (callback) callback();
    });
}

RealTimeout::~RealTimeout() = default;

int64_t RealTimeout::elapsedMs() const {
    return realClock().nowMs() - state_->startMs;
}

}  // namespace vexel

#pragma once
// A function called after a time, once or repeatedly.

#include <functional>
#include <memory>
#include "vexel/runtime/LiveCount.h"

#include "vexel/animation/Animatable.h"

namespace vexel {

/// Calls a function when its delay has passed; with a repeat count it calls again after
/// each further delay (0: for ever). Bound to a target it dies with it. The delay can be
/// changed until the call is added to an animator.
class DelayedCall : public Animatable {
public:
    static std::shared_ptr<DelayedCall> create(std::function<void()> fn, double delayMs);

    /// Ties the call to the life of `target`: once it is gone the call never runs.
    template <class T>
    DelayedCall& bindTo(const std::shared_ptr<T>& target) {
        lifetime_ = target;
        key_ = static_cast<const void*>(target.get());
        bound_ = target != nullptr;
        return *this;
    }
    DelayedCall& setDelay(double ms);
    DelayedCall& setRepeatCount(int count);

    double delay() const { return delay_; }
    /// Time since the last call (or the start).
    double currentTime() const { return time_; }
    int repeatCount() const { return repeatCount_; }
    /// Stops it for good; the animator drops it.
    void cancel() { done_ = true; }

    void advanceTime(double ms) override;
    bool isFinished() const override { return done_ || (bound_ && lifetime_.expired()); }
    const void* animationTarget() const override { return bound_ ? key_ : this; }

    /// DelayedCalls alive now (tests check that none is left).
    static std::int64_t liveCount() { return LiveCount<DelayedCall>::now(); }

private:
    LiveCount<DelayedCall> counted_;
    DelayedCall(std::function<void()> fn, double delayMs);

    std::function<void()> fn_;
    double delay_;
    double time_ = 0;
    int repeatCount_ = 1;
    bool done_ = false;
    bool bound_ = false;
    std::weak_ptr<void> lifetime_;
    const void* key_ = nullptr;
};

}  // namespace vexel

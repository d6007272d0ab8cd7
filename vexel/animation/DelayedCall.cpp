#include "vexel/animation/DelayedCall.h"

#include <algorithm>

namespace vexel {

DelayedCall::DelayedCall(std::function<void()> fn, double delayMs)
    : fn_(std::move(fn)), delay_(std::max(0.0, delayMs)) {}

std::shared_ptr<DelayedCall> DelayedCall::create(std::function<void()> fn, double delayMs) {
    return std::shared_ptr<DelayedCall>(new DelayedCall(std::move(fn), delayMs));
}

DelayedCall& DelayedCall::setDelay(double ms) {
    delay_ = std::max(0.0, ms);
    return *this;
}

DelayedCall& DelayedCall::setRepeatCount(int count) {
    repeatCount_ = std::max(0, count);
    return *this;
}

void DelayedCall::advanceTime(double ms) {
    if (isFinished()) return;
    time_ += ms;
    // A long frame may cover several repeats: each one is called, in turn.
    while (!isFinished() && time_ >= delay_) {
        time_ -= delay_;
        if (repeatCount_ == 1) done_ = true;
        if (repeatCount_ > 1) --repeatCount_;
        if (fn_) fn_();
        if (delay_ <= 0) break;  // a repeating call without delay runs once per frame
    }
}

}  // namespace vexel

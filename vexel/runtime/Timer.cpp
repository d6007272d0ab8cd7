/*
 * Drives repeating timers from a frame handler that compares the loop's game time with the next
 * due time. The subscription to the frames doubles as the running flag, so stopping means dropping
 * it. The handler holds the state weakly, and onFrame() takes a strong reference for the length of
 * its callbacks.
 */
#include "vexel/runtime/Timer.h"

#include <algorithm>

#include "vexel/runtime/ErrorHook.h"
#include "vexel/runtime/FrameLoop.h"
#include "vexel/runtime/ListenerList.h"

namespace vexel {

struct Timer::State : std::enable_shared_from_this<Timer::State> {
    FrameLoop* givenLoop = nullptr;
    double delay = 0;
    int32_t repeatCount = 0;
    int32_t count = 0;
    double nextDue = 0;
    Subscription frame;
    ListenerList<void()> ticks;
    ListenerList<void()> completes;

    bool running() const { return frame.active(); }
    // Looked up at each use, so a timer survives the shared loop being replaced.
    FrameLoop& loop() const { return givenLoop ? *givenLoop : FrameLoop::instance(); }

    void start() {
        if (running()) return;
        // Only a finished run starts over. A timer stopped at count 2 of 3 has one tick left.
        if (repeatCount > 0 && count >= repeatCount) count = 0;
        nextDue = loop().gameTimeMs() + delay;
        std::weak_ptr<State> weak = weak_from_this();
        frame = loop().addFrameHandler([weak](double) {
            if (auto self = weak.lock()) self->onFrame();
        });
    }

    void onFrame() {
        auto keep = shared_from_this();  // a callback may destroy the Timer
        double now = loop().gameTimeMs();
        // Adding a delay of 0 would never move nextDue past now, so this case ticks once instead
        // of entering the catch-up loop.
        if (delay <= 0) {
            tick();
            return;
        }
        // With a delay of 100 and nextDue at 100, a frame at 350 ticks three times and leaves
        // nextDue at 400.
        while (running() && now >= nextDue) {
            // Moved on before the tick, so a due time set by setDelay() in a callback is kept as
            // it is.
            nextDue += delay;
            tick();
        }
    }

    void tick() {
        ++count;
        bool last = repeatCount > 0 && count >= repeatCount;
        // Dropped before the listeners run: they see a stopped timer, and one of them may call
        // start() for a new run.
        if (last) frame.reset();
        ticks.visit([](const std::function<void()>& fn) {
            guarded("timer", fn);
            return true;
        });
        if (last) {
            completes.visit([](const std::function<void()>& fn) {
                guarded("timer complete", fn);
                return true;
            });
        }
    }
};

Timer::Timer(double delayMs, int32_t repeatCount, FrameLoop* loop) : state_(std::make_shared<State>()) {
    state_->givenLoop = loop;
    state_->delay = delayMs;
    state_->repeatCount = std::max(repeatCount, 0);
}

Timer::~Timer() {
    // The state can outlive the timer while onFrame() holds it, so dropping the subscription here
    // is what ends a catch-up in progress.
    state_->frame.reset();
    state_->ticks.clear();
    state_->completes.clear();
}

void Timer::start() {
    state_->start();
}
void Timer::stop() {
    state_->frame.reset();
}

void Timer::reset() {
    state_->frame.reset();
    state_->count = 0;
}

bool Timer::running() const {
    return state_->running();
}
int32_t Timer::currentCount() const {
    return state_->count;
}
double Timer::delay() const {
    return state_->delay;
}

void Timer::setDelay(double delayMs) {
    state_->delay = delayMs;
    state_->nextDue = state_->loop().gameTimeMs() + delayMs;
}

int32_t Timer::repeatCount() const {
    return state_->repeatCount;
}
void Timer::setRepeatCount(int32_t count) {
    // Lowering the limit below the count ends the run at the next tick: at count 5 with a new
    // limit of 3, tick 6 is the last.
    state_->repeatCount = std::max(count, 0);
}

Subscription Timer::onTick(std::function<void()> fn) {
    return state_->ticks.add(std::move(fn));
}
Subscription Timer::onComplete(std::function<void()> fn) {
    return state_->completes.add(std::move(fn));
}

}  // namespace vexel

/*
 * Runs pumps, posted calls and frame handlers in passes over the installed clock, in two ways.
 * runOneIteration waits for a fractional due time, while stepFrame and advance move a VirtualClock
 * to computed frame times without waiting. Both run the pumps first and then, while the rate is
 * above 0, runFrame, which turns clock time into dt and game time. The state sits in a shared
 * Impl, which a pass copies so that it outlives a reset made by a handler.
 */
#include "vexel/runtime/FrameLoop.h"
#include "vexel/runtime/TestReset.h"

#include <chrono>
#include <cmath>
#include <deque>
#include <thread>
#include <utility>

#include "vexel/runtime/Clock.h"
#include "vexel/runtime/ErrorHook.h"
#include "vexel/runtime/ListenerList.h"
#include "vexel/runtime/LogSink.h"

namespace vexel {

namespace {
// Guards the floor of n * period against a product that lands a hair under a whole number.
constexpr double kStepEpsilon = 1e-7;

double periodFor(double fps) {
    // At rate 0 the default rate still gives a period, about 33.3 ms, which paces the pumps while
    // no frames run.
    return 1000.0 / (fps > 0 ? fps : FrameLoop::kDefaultFrameRate);
}

void sleepFor(int64_t ms) {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

std::unique_ptr<FrameLoop>& sharedLoop() {
    static std::unique_ptr<FrameLoop> loop;
    return loop;
}
}  // namespace

struct FrameLoop::Impl {
    ListenerList<void(double)> frameHandlers;
    ListenerList<void()> pumps;
    std::deque<std::function<void()>> posted;
    std::function<void(int64_t)> idleWait = sleepFor;
    double fps = kDefaultFrameRate;
    double gameTimeMs = 0;
    int64_t frames = 0;
    int64_t lastFrameMs = 0;
    double nextDueMs = 0;
    bool exit = false;
    // Headless stepping: frame n after the anchor lands at anchor + floor(n * period).
    int64_t stepAnchorMs = 0;
    int64_t stepIndex = 0;

    void runPumps() {
        pumps.visit([](const std::function<void()>& pump) {
            guarded("pump", pump);
            return true;
        });
        // Only what was posted before this pass: work posted by a completion waits a pass.
        auto count = posted.size();
        // The count is taken after the pumps ran, so a call posted by a pump still runs in this
        // pass. A posted call may run the pumps itself and drain the queue, hence the empty check.
        for (std::size_t i = 0; i < count && !posted.empty(); ++i) {
            auto fn = std::move(posted.front());
            posted.pop_front();
            guarded("posted call", fn);
        }
    }

    void runFrame() {
        int64_t now = clock().nowMs();
        double dt = static_cast<double>(now - lastFrameMs);
        lastFrameMs = now;
        gameTimeMs += dt;
        ++frames;
        frameHandlers.visit([dt](const std::function<void(double)>& handler) {
            guarded("frame handler", [&] { handler(dt); });
            return true;
        });
    }

    void reanchor(int64_t now) {
        stepAnchorMs = now;
        stepIndex = 0;
    }

    int64_t stepTarget(int64_t index) const {
        // Multiplying from the anchor keeps the fraction that adding rounded steps would lose: at
        // 30 fps, steps 1, 2 and 3 land 33, 66 and 100 ms after it.
        return stepAnchorMs + static_cast<int64_t>(std::floor(index * periodFor(fps) + kStepEpsilon));
    }
};

FrameLoop::FrameLoop() : impl_(std::make_shared<Impl>()) {
    int64_t now = clock().nowMs();
    impl_->lastFrameMs = now;
    impl_->nextDueMs = static_cast<double>(now);
    impl_->reanchor(now);
}

FrameLoop::~FrameLoop() = default;

FrameLoop& FrameLoop::instance() {
    auto& loop = sharedLoop();
    if (!loop) loop = std::make_unique<FrameLoop>();
    return *loop;
}

void FrameLoop::resetInstance() {
    sharedLoop().reset();
}

Subscription FrameLoop::addFrameHandler(std::function<void(double)> handler) {
    return impl_->frameHandlers.add(std::move(handler));
}

Subscription FrameLoop::addPump(std::function<void()> pump) {
    return impl_->pumps.add(std::move(pump));
}

void FrameLoop::post(std::function<void()> fn) {
    impl_->posted.push_back(std::move(fn));
}

void FrameLoop::setFrameRate(double fps) {
    if (!(fps > 0)) fps = 0;  // also catches NaN
    bool resuming = impl_->fps == 0 && fps > 0;
    impl_->fps = fps;
    int64_t now = clock().nowMs();
    // stepTarget multiplies the step index by the current period, so an old index would misplace
    // the next step: after 30 steps at 30 fps, a change to 10 fps would aim at 31 * 100 = 3100 ms
    // with the clock at 1000.
    impl_->reanchor(now);
    if (resuming) {
        // The time spent away is not a frame interval: the next frame's dt starts from here.
        impl_->lastFrameMs = now;
        impl_->nextDueMs = static_cast<double>(now);
    }
}

double FrameLoop::frameRate() const {
    return impl_->fps;
}
double FrameLoop::gameTimeMs() const {
    return impl_->gameTimeMs;
}
int64_t FrameLoop::frameCount() const {
    return impl_->frames;
}

void FrameLoop::runOneIteration() {
    auto impl = impl_;  // a handler may reset the shared loop; finish this pass safely
    impl->runPumps();
    double period = periodFor(impl->fps);
    // The exit flag is read after the pumps, so an exit requested by a pump skips the frame of
    // this pass.
    if (impl->fps > 0 && !impl->exit) {
        auto now = static_cast<double>(clock().nowMs());
        if (now >= impl->nextDueMs) {
            impl->runFrame();
            // Counting from the due time, not from now, keeps the rhythm: at 30 fps a frame due at
            // 100 and run at 110 is followed by one at 133.3. Run at 200, it is followed by one at
            // 233.3.
            impl->nextDueMs += period;
            // Behind by more than a frame: drop the missed frames rather than bursting them
            // (timers still catch up, through the long dt).
            if (impl->nextDueMs <= now) impl->nextDueMs = now + period;
        }
    }
    if (impl->exit) return;
    double wait = period;
    if (impl->fps > 0) wait = impl->nextDueMs - static_cast<double>(clock().nowMs());
    // Rounded up so the wait does not end before the frame is due. A waiting posted call skips the
    // wait and runs on the next pass.
    if (wait > 0 && impl->posted.empty()) impl->idleWait(static_cast<int64_t>(std::ceil(wait)));
}

void FrameLoop::run() {
    while (!impl_->exit) runOneIteration();
}

void FrameLoop::setIdleWait(std::function<void(int64_t)> wait) {
    impl_->idleWait = wait ? std::move(wait) : std::function<void(int64_t)>(sleepFor);
}

void FrameLoop::stepFrame() {
    auto impl = impl_;
    auto* virtualClock = dynamic_cast<VirtualClock*>(&clock());
    int64_t now = clock().nowMs();
    // Someone moved the clock past the next frame on their own: count frames from here.
    if (now >= impl->stepTarget(impl->stepIndex + 1)) impl->reanchor(now);
    ++impl->stepIndex;
    int64_t target = impl->stepTarget(impl->stepIndex);
    if (virtualClock) virtualClock->advance(target - now);
    impl->runPumps();
    if (impl->fps > 0) impl->runFrame();
}

void FrameLoop::advance(int64_t ms) {
    auto impl = impl_;
    if (!dynamic_cast<VirtualClock*>(&clock())) {
        logLine("FrameLoop::advance needs a virtual clock; nothing was run");
        return;
    }
    int64_t end = clock().nowMs() + std::max<int64_t>(ms, 0);
    for (;;) {
        int64_t now = clock().nowMs();
        int64_t next = impl->stepTarget(impl->stepIndex + 1);
        if (now >= next) {
            impl->reanchor(now);
            next = impl->stepTarget(1);
        }
        // A step that would overshoot is left out: advance(50) from an anchor at 0 at 30 fps runs
        // one frame at 33, then moves the last 17 ms with pumps only.
        if (next > end) break;
        stepFrame();
    }
    int64_t now = clock().nowMs();
    if (now < end) {
        if (auto* virtualClock = dynamic_cast<VirtualClock*>(&clock())) virtualClock->advance(end - now);
        impl->runPumps();
    }
}

void FrameLoop::runPumps() {
    auto impl = impl_;
    impl->runPumps();
}

void FrameLoop::requestExit() {
    impl_->exit = true;
}
bool FrameLoop::exitRequested() const {
    return impl_->exit;
}
void FrameLoop::clearExit() {
    impl_->exit = false;
}

namespace {
const TestReset resetsFrameLoop{ResetStage::Platform, &FrameLoop::resetInstance};
}  // namespace

}  // namespace vexel

#include "game/utils/FPSCounter.h"

#include "vexel/runtime/Clock.h"
#include "vexel/runtime/FrameLoop.h"
#include "vexel/runtime/TestReset.h"

namespace nestora {

uint32_t FPSCounter::now() {
    return static_cast<uint32_t>(vexel::clock().nowMs());
}

FPSCounter::FPSCounter(vexel::FrameLoop* loop) : last_(now()), nextSample_(now() + SAMPLE_MS) {
    auto& frames = loop ? *loop : vexel::FrameLoop::instance();
    frames_ = frames.addFrameHandler([this](double) { tick(); });
    // The ten-second sample is a pump, so it runs while the application is in the background.
    samples_ = frames.addPump([this] { pump(); });
    tick();
    updateFps();
}

void FPSCounter::tick() {
    ++ticks_;
    const uint32_t t = now();
    const uint32_t passed = t - last_;
    if (passed < WINDOW_MS) return;
    curFPS_ = static_cast<uint32_t>(static_cast<double>(ticks_) / passed * 1000);
    ticks_ = 0;
    last_ = t;
}

void FPSCounter::pump() {
    // One sample per due time; a long stall does not replay the samples it missed.
    const uint32_t t = now();
    if (static_cast<int32_t>(t - nextSample_) < 0) return;
    nextSample_ = t + SAMPLE_MS;
    updateFps();
}

void FPSCounter::updateFps() {
    ++numCicles_;
    sumFPS_ += curFPS_;
    fps = sumFPS_ / numCicles_;
    if (sumFPS_ > MAX_VALUE) {
        numCicles_ = 0;
        sumFPS_ = 0;
    }
}

uint32_t FPSCounter::fps = 0;

namespace {
const vexel::TestReset resetsFPSCounter{vexel::ResetStage::Services, &FPSCounter::resetForTests};
}  // namespace

}  // namespace nestora

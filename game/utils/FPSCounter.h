#pragma once
// The frame rate the game really reaches, for the analytics' performance report.

#include <cstdint>

#include "vexel/events/Subscription.h"

namespace vexel {
class FrameLoop;
}

namespace nestora {

/// Counts the frames of the program's loop in windows of at least one second and keeps a
/// running average of the window rates, sampled every ten seconds, in the static fps. The
/// samples go on while the application is in the background (no frames then, so the last
/// window's rate is added again). Made once by the start-up; never shown.
class FPSCounter {
public:
    /// The running average, frames per second, truncated.
    static uint32_t fps;
    /// The limit of the sum of samples; beyond it the average starts afresh.
    static constexpr uint32_t MAX_VALUE = 4294967200u;
    static constexpr int64_t WINDOW_MS = 1000;
    static constexpr int64_t SAMPLE_MS = 10000;

    /// Starts counting at once on the loop (the shared one when none is given).
    explicit FPSCounter(vexel::FrameLoop* loop = nullptr);
    FPSCounter(const FPSCounter&) = delete;
    FPSCounter& operator=(const FPSCounter&) = delete;

    /// One frame: counts it and closes the window once a second has passed.
    void tick();
    /// One sample of the average (every ten seconds).
    void updateFps();

    uint32_t curFPS() const { return curFPS_; }
    uint32_t numCicles() const { return numCicles_; }
    uint32_t sumFPS() const { return sumFPS_; }
    /// Puts the sum of samples where a test needs it (the reset at MAX_VALUE).
    void setSumForTests(uint32_t sum, uint32_t cycles) {
        sumFPS_ = sum;
        numCicles_ = cycles;
    }
    static void resetForTests() { fps = 0; }

private:
    static uint32_t now();
    void pump();

    uint32_t ticks_ = 0;
    uint32_t last_;
    uint32_t curFPS_ = 0;
    uint32_t numCicles_ = 0;
    uint32_t sumFPS_ = 0;
    uint32_t nextSample_;
    vexel::Subscription frames_, samples_;
};

}  // namespace nestora

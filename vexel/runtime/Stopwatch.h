#pragma once
// Real elapsed time for measurements (frame reports, bounded real-time waits). Game logic
// never reads it: game time comes from the installed Clock.

#include <chrono>

namespace vexel {

/// Measures real milliseconds since it was made or last restarted.
class Stopwatch {
public:
    Stopwatch() : start_(std::chrono::steady_clock::now()) {}
    void restart() { start_ = std::chrono::steady_clock::now(); }
    double elapsedMs() const {
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start_).count();
    }

private:
    std::chrono::steady_clock::time_point start_;
};

}  // namespace vexel

/*
 * Holds two replaceable clocks, one that drives frames and one for real-time limits. Each starts
 * as a SystemClock made on first use, and callers reach it by reference. Installing a null pointer
 * puts in a new SystemClock, whose nowMs counts from 0 again.
 */
#include "vexel/runtime/Clock.h"
#include "vexel/runtime/TestReset.h"

#include <chrono>

namespace vexel {

namespace {
int64_t steadyNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

std::shared_ptr<Clock>& installedClock() {
    static std::shared_ptr<Clock> clock = std::make_shared<SystemClock>();
    return clock;
}

std::shared_ptr<Clock>& installedRealClock() {
    static std::shared_ptr<Clock> clock = std::make_shared<SystemClock>();
    return clock;
}
}  // namespace

SystemClock::SystemClock() : startNs_(steadyNs()) {}

int64_t SystemClock::nowMs() const {
    // Whole milliseconds, rounded down: 1,999,999 ns after the start reads as 1.
    return (steadyNs() - startNs_) / 1'000'000;
}

int64_t SystemClock::epochMs() const {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// The reference lasts only while the clock stays installed or has another owner, so ask again
// after setClock instead of keeping it.
Clock& clock() {
    return *installedClock();
}

void setClock(std::shared_ptr<Clock> clock) {
    installedClock() = clock ? std::move(clock) : std::make_shared<SystemClock>();
}

Clock& realClock() {
    return *installedRealClock();
}

void setRealClock(std::shared_ptr<Clock> clock) {
    installedRealClock() = clock ? std::move(clock) : std::make_shared<SystemClock>();
}

namespace {
const TestReset resetsClock{ResetStage::Platform, [] {
                                setClock(nullptr);
                                setRealClock(nullptr);
                            }};
}  // namespace

}  // namespace vexel

#pragma once
// The program's one source of time. Only SystemClock reads the real clock.

#include <cstdint>
#include <memory>

namespace vexel {

/// Milliseconds for timers, tweens and frames (monotonic, from program start, like getTimer)
/// and the wall clock (milliseconds since the Unix epoch).
class Clock {
public:
    virtual ~Clock() = default;
    /// Monotonic milliseconds since the clock started.
    virtual int64_t nowMs() const = 0;
    /// Wall-clock milliseconds since 1970-01-01 UTC.
    virtual int64_t epochMs() const = 0;
};

/// The real clock of the machine.
class SystemClock final : public Clock {
public:
    SystemClock();
    int64_t nowMs() const override;
    int64_t epochMs() const override;

private:
    int64_t startNs_;
};

/// A clock that moves only when told to: headless runs and tests advance it instantly.
class VirtualClock final : public Clock {
public:
    explicit VirtualClock(int64_t epochMs = 1'700'000'000'000LL) : epochStartMs_(epochMs) {}
    int64_t nowMs() const override { return nowMs_; }
    int64_t epochMs() const override { return epochStartMs_ + nowMs_; }
    /// Moves time forward by ms (negative values are ignored: time never runs back).
    void advance(int64_t ms) {
        if (ms > 0) nowMs_ += ms;
    }
    /// Sets the wall clock that corresponds to the current monotonic time.
    void setEpochMs(int64_t epochMs) { epochStartMs_ = epochMs - nowMs_; }

private:
    int64_t nowMs_ = 0;
    int64_t epochStartMs_;
};

/// The clock in use (a SystemClock until one is installed).
Clock& clock();
/// Installs the clock every timer, tween and frame reads; nullptr restores the system clock.
void setClock(std::shared_ptr<Clock> clock);

/// The real clock, for limits meant in real time whatever the frames do (a request's
/// time-out); the machine's clock unless a test installs another.
Clock& realClock();
/// Installs the real clock (tests); nullptr restores the machine's.
void setRealClock(std::shared_ptr<Clock> clock);

}  // namespace vexel

#pragma once
// The timers that must not run while the application is in the background.

#include <vector>

namespace vexel {
class Timer;
}

namespace nestora {

/// A static ordered list of repeating timers, owned by their registrants, stopped on
/// deactivation and started on activation in list order.
class ActivationManager final {
public:
    ActivationManager() = delete;
    static void addTimer(vexel::Timer* timer);
    /// Removes the first occurrence; a timer not listed changes nothing.
    static void removeTimer(vexel::Timer* timer);
    /// true starts every listed timer, false stops every one.
    static void setActivateTimers(bool on);
    static const std::vector<vexel::Timer*>& timers() { return timers_; }
    static void resetForTests() { timers_.clear(); }

private:
    static std::vector<vexel::Timer*> timers_;
};

}  // namespace nestora

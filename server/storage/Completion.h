#pragma once
// A one-time signal from the store's threads to a caller waiting for its job.

#include <condition_variable>
#include <mutex>

namespace nestora::server {

/// Signalled once; `wait` returns after that. The waiter sleeps in the kernel at once: the
/// standard semaphores spin with `sched_yield` first, and dozens of callers spinning while
/// they wait for a commit take the processors the commands need. `signal` touches the object
/// for the last time before it returns, so the waiter may destroy it as soon as `wait` returns.
class Completion {
public:
    void signal() {
        std::lock_guard lock(mutex_);
        done_ = true;
        // Under the lock: once it is released the waiter may already be gone.
        woken_.notify_one();
    }

    void wait() {
        std::unique_lock lock(mutex_);
        woken_.wait(lock, [this] { return done_; });
    }

private:
    std::mutex mutex_;
    std::condition_variable woken_;
    bool done_ = false;
};

}  // namespace nestora::server

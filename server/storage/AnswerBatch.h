#pragma once
// The callers of the store that are answered together, woken with one call.

#include <linux/futex.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <climits>
#include <cstdint>

namespace nestora::server {

/// Callers whose jobs were queued between two takes of the store's writer. Each caller joins the
/// batch open when it queues its job and sleeps until the batch's last job is answered; that
/// answer wakes them all with one system call, where a wake per caller made the store's thread
/// wake them one after another. Waiters sleep in the kernel at once: the standard waits spin
/// first, and dozens of callers spinning took the processors the commands needed. Linux only
/// (a futex on the batch's flag).
class AnswerBatch {
public:
    /// Counts a job of the batch (before the writer takes it).
    void join() { pending_.fetch_add(1, std::memory_order_relaxed); }
    /// Counts one job answered; true when it was the batch's last (then call `wakeAll`).
    bool answerOne() { return pending_.fetch_sub(1, std::memory_order_acq_rel) == 1; }
    /// Wakes every waiter; the batch must outlive the call (the waker holds it).
    void wakeAll() {
        done_.store(1, std::memory_order_release);
        ::syscall(SYS_futex, &done_, FUTEX_WAKE_PRIVATE, INT_MAX, nullptr, nullptr, 0);
    }
    /// Returns once `wakeAll` was called; what the waker wrote before it is visible then.
    void wait() {
        while (done_.load(std::memory_order_acquire) == 0)
            ::syscall(SYS_futex, &done_, FUTEX_WAIT_PRIVATE, 0, nullptr, nullptr, 0);
    }

private:
    std::atomic<int> pending_{0};
    // A 32-bit word: the futex's own size.
    std::atomic<std::uint32_t> done_{0};
    static_assert(sizeof(std::atomic<std::uint32_t>) == 4);
};

}  // namespace nestora::server

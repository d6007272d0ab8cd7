#pragma once
// Real-time scheduling for the store's own short-running threads.

#include <pthread.h>
#include <sched.h>

#include <cstring>
#include <string>
#include <thread>

namespace nestora::server {

/// Puts the thread in the first-in first-out real-time class at `priority` (1 to 99), so that
/// it runs as soon as it wakes rather than waiting its turn behind every runnable thread of a
/// busy machine. Needs the right to (CAP_SYS_NICE, or an RLIMIT_RTPRIO of at least `priority`):
/// the reason when it was refused, empty when it took.
inline std::string setRealtimePriority(std::thread& thread, int priority) {
    sched_param param{};
    param.sched_priority = priority;
    const int error = pthread_setschedparam(thread.native_handle(), SCHED_FIFO, &param);
    if (error == 0) return {};
    return "real-time priority " + std::to_string(priority) + " refused: " + std::strerror(error);
}

}  // namespace nestora::server

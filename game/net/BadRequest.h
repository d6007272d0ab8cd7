#pragma once
// The game server's resend queue.

#include <cstdint>
#include <deque>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "game/net/RequestDATA.h"
#include "vexel/events/Subscription.h"
#include "vexel/runtime/Timer.h"

namespace nestora {

/// Keeps every queued command until a reply for it has come and sends them one at a time, in
/// the order added: only the head is ever in flight, once. The head goes on each add and on
/// each completed request other than the message poll. A head that timed out or failed stays
/// and is sent again at the next trigger, or, when nothing else happens, after a pause that
/// doubles with each failure up to a cap, so the queue never stalls. Memory only.
class BadRequest final {
public:
    BadRequest() = delete;

    static constexpr int64_t RETRY_PAUSE_FIRST_MS = 2000;
    static constexpr int64_t RETRY_PAUSE_MAX_MS = 60000;

    /// Appends an entry at the tail.
    static void add(const nlohmann::json& params, std::function<void(const std::string&)> callBack,
                    const std::string& comand);
    /// Sends the head, unless the queue is empty or the head is awaiting its outcome.
    static void sendOne();
    /// Removes the entry whose form fields match, then sends the head.
    static void sendBadAndRemove(const nlohmann::json& params);

    /// The entries, head first.
    static const std::deque<RequestDATA>& bedRequst() { return queue_; }
    /// A copy of the head is awaiting its outcome.
    static bool headInFlight() { return inFlight_ != 0; }
    /// The pause before the queue resends its head by itself; 0 when none is armed.
    static int64_t armedRetryPauseMs() { return retryArmedMs_; }

    /// The copy of the head with this ticket ended without a reply (time-out or failure).
    static void headEnded(uint64_t ticket);
    /// Arms the resend of a waiting head when nothing is in flight.
    static void armRetry();

    /// Empties the queue and disarms the pause, for tests.
    static void resetForTests();

private:
    static void disarmRetry();

    static inline std::deque<RequestDATA> queue_;
    static inline uint64_t inFlight_ = 0;  // ticket of the head's copy in flight, 0 for none
    static inline uint64_t nextTicket_ = 1;
    static inline int32_t failures_ = 0;  // consecutive failures of the present head
    static inline int64_t retryArmedMs_ = 0;
    static inline std::unique_ptr<vexel::Timer> retryTimer_;
    static inline vexel::Subscription retryDone_;
};

}  // namespace nestora

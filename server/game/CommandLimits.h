#pragma once
// The hourly limits as one run of a command counts them.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "server/mob/RateLimiter.h"

namespace nestora::server {

/// What one run of a command counts against the shared hourly limits. A run whose outcome is
/// not the one kept (a resend answered from its replay record, a state that changed meanwhile,
/// a transaction the store runs again, a failure) gives its counts back, so that one request
/// is counted once however often it is run.
class CommandLimits {
public:
    explicit CommandLimits(RateLimiter& limiter) : limiter_(limiter) {}
    ~CommandLimits() { giveBack(); }
    CommandLimits(const CommandLimits&) = delete;
    CommandLimits& operator=(const CommandLimits&) = delete;

    /// True when the key has not used up its window yet (the request is counted for this run).
    bool allow(const std::string& key, int limit, std::int64_t now);
    /// The run's outcome is stored: its counts stay.
    void keep() { counted_.clear(); }
    /// Takes back what this run has counted so far.
    void giveBack();

private:
    RateLimiter& limiter_;
    std::vector<std::pair<std::string, std::int64_t>> counted_;  ///< key and time of each count
};

}  // namespace nestora::server

#pragma once
// Counts requests per key in fixed time windows, for the limits of the mob server.

#include <cstdint>
#include <mutex>
#include <string>
#include <unordered_map>

namespace nestora::server {

/// A fixed-window limiter: at most `limit` requests per key in each window of `windowSeconds`.
/// Safe to call from every request thread.
class RateLimiter {
public:
    explicit RateLimiter(std::int64_t windowSeconds) : window_(windowSeconds > 0 ? windowSeconds : 1) {}

    enum class Decision {
        Allowed,
        FirstRefusal,  ///< the first request of the window over the limit: worth a log line
        Refused,
    };
    /// Counts one request of the key against the limit of its window.
    Decision decide(const std::string& key, int limit, std::int64_t now);
    /// True when the key has not used up its window yet (the request is counted).
    bool allow(const std::string& key, int limit, std::int64_t now) {
        return decide(key, limit, now) == Decision::Allowed;
    }

private:
    struct Window {
        std::int64_t start = 0;
        int count = 0;
    };
    std::int64_t window_;
    std::mutex mutex_;
    std::unordered_map<std::string, Window> windows_;
};

}  // namespace nestora::server

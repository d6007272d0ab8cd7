#pragma once
// Counts requests (or bytes) per key in fixed time windows, for the limits of the servers.

#include "server/storage/WindowCounter.h"

#include <cstdint>
#include <mutex>
#include <string>
#include <unordered_map>

namespace nestora::server {

/// A fixed-window limiter: at most `limit` requests per key in each window of `windowSeconds`.
/// Safe to call from every request thread. Counted in this process's memory, or, shared
/// through a `WindowCounter`, by every instance on one database together.
class RateLimiter {
public:
    explicit RateLimiter(std::int64_t windowSeconds) : window_(windowSeconds > 0 ? windowSeconds : 1) {}

    enum class Decision {
        Allowed,
        FirstRefusal,  ///< the first request of the window over the limit: worth a log line
        Refused,
    };
    /// Counts in `counter` from now on (when there is one), its keys prefixed by `name` so that
    /// limiters sharing one counter keep apart.
    void shareThrough(WindowCounter* counter, std::string name) {
        shared_ = counter;
        name_ = std::move(name);
    }

    /// Counts one request of the key against the limit of its window.
    Decision decide(const std::string& key, int limit, std::int64_t now);
    /// True when the key has not used up its window yet (the request is counted).
    bool allow(const std::string& key, int limit, std::int64_t now) {
        return decide(key, limit, now) == Decision::Allowed;
    }
    /// Counts `amount` (bytes, say) against the key's `limit` of its window when it fits; false,
    /// and nothing counted, otherwise. A limit of 0 or less is no limit.
    bool take(const std::string& key, std::int64_t amount, std::int64_t limit, std::int64_t now);
    /// Takes back one request that `decide` allowed at `now`, when its window still holds.
    void giveBack(const std::string& key, std::int64_t now);

private:
    struct Window {
        std::int64_t start = 0;
        std::int64_t count = 0;
    };
    /// The key's window of `now` (a new one when the last has passed); the mutex is held.
    Window& windowOf(const std::string& key, std::int64_t now);
    std::int64_t window_;
    WindowCounter* shared_ = nullptr;
    std::string name_;
    std::mutex mutex_;
    std::unordered_map<std::string, Window> windows_;
};

}  // namespace nestora::server

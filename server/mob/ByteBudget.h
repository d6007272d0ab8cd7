#pragma once
// Bytes per key in fixed time windows, for the upload quota of the bug reports.

#include <cstdint>
#include <mutex>
#include <string>
#include <unordered_map>

namespace nestora::server {

/// At most `limit` bytes per key in each window of `windowSeconds`; a take that does not fit
/// takes nothing. Safe to call from every request thread.
class ByteBudget {
public:
    explicit ByteBudget(std::int64_t windowSeconds) : window_(windowSeconds > 0 ? windowSeconds : 1) {}

    /// Takes `bytes` from the key's window when they fit under `limit`; false (nothing taken)
    /// otherwise. A limit of 0 or less is no limit.
    bool take(const std::string& key, std::int64_t bytes, std::int64_t limit, std::int64_t now);

private:
    struct Window {
        std::int64_t start = 0;
        std::int64_t used = 0;
    };
    std::int64_t window_;
    std::mutex mutex_;
    std::unordered_map<std::string, Window> windows_;
};

}  // namespace nestora::server

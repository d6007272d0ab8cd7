#pragma once
// Request counts in fixed time windows, kept where every server instance sees them.

#include <cstdint>
#include <optional>
#include <string>

namespace nestora::server {

/// Counts per key and window, shared by the instances on one database. A key holds one window
/// at a time: a count for a later window starts it again from nothing.
class WindowCounter {
public:
    virtual ~WindowCounter() = default;
    /// Adds `amount` to the key's count of the window that starts at `windowStart`; the count
    /// after. With a `limit`, adds only while the count stays within it: none (nothing added)
    /// otherwise. A negative `amount` (counts given back) is taken only from the count of that
    /// very window and never below nothing: none when the key counts another window or too few.
    /// Throws `StorageError` when the count cannot be reached.
    virtual std::optional<std::int64_t> add(const std::string& key, std::int64_t windowStart,
                                            std::int64_t amount, std::optional<std::int64_t> limit) = 0;
};

}  // namespace nestora::server

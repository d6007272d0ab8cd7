#include "server/mob/ByteBudget.h"

namespace nestora::server {

bool ByteBudget::take(const std::string& key, std::int64_t bytes, std::int64_t limit, std::int64_t now) {
    if (limit <= 0) return true;
    std::lock_guard lock(mutex_);
    const std::int64_t start = now - now % window_;
    // Old windows are dropped now and then so the table stays small.
    if (windows_.size() > 100000) {
        for (auto it = windows_.begin(); it != windows_.end();)
            it = it->second.start < start ? windows_.erase(it) : ++it;
    }
    Window& w = windows_[key];
    if (w.start != start) w = Window{start, 0};
    if (w.used + bytes > limit) return false;
    w.used += bytes;
    return true;
}

}  // namespace nestora::server

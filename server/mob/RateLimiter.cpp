#include "server/mob/RateLimiter.h"

namespace nestora::server {

RateLimiter::Window& RateLimiter::windowOf(const std::string& key, std::int64_t now) {
    const std::int64_t start = now - now % window_;
    // Old windows are dropped now and then so the table stays small.
    if (windows_.size() > 100000) {
        for (auto it = windows_.begin(); it != windows_.end();)
            it = it->second.start < start ? windows_.erase(it) : ++it;
    }
    Window& w = windows_[key];
    if (w.start != start) w = Window{start, 0};
    return w;
}

RateLimiter::Decision RateLimiter::decide(const std::string& key, int limit, std::int64_t now) {
    if (shared_) {
        // The database being away fails the command itself a moment later; the limit is not
        // what the client should hear then.
        std::optional<std::int64_t> count;
        try {
            count = shared_->add(name_ + " " + key, now - now % window_, 1, std::nullopt);
        } catch (const std::exception&) {
            return Decision::Allowed;
        }
        if (*count <= limit) return Decision::Allowed;
        return *count == limit + 1 ? Decision::FirstRefusal : Decision::Refused;
    }
    std::lock_guard lock(mutex_);
    Window& w = windowOf(key, now);
    if (w.count < limit) {
        ++w.count;
        return Decision::Allowed;
    }
    if (w.count == limit) {
        ++w.count;
        return Decision::FirstRefusal;
    }
    return Decision::Refused;
}

bool RateLimiter::take(const std::string& key, std::int64_t amount, std::int64_t limit, std::int64_t now) {
    if (limit <= 0) return true;
    if (shared_) {
        try {
            return shared_->add(name_ + " " + key, now - now % window_, amount, limit).has_value();
        } catch (const std::exception&) {
            return true;
        }
    }
    std::lock_guard lock(mutex_);
    Window& w = windowOf(key, now);
    if (w.count + amount > limit) return false;
    w.count += amount;
    return true;
}

void RateLimiter::giveBack(const std::string& key, std::int64_t now) {
    if (shared_) {
        try {
            shared_->add(name_ + " " + key, now - now % window_, -1, std::nullopt);
        } catch (const std::exception&) {
            // The count stays one too high until its window ends: a refusal early, never a flood.
        }
        return;
    }
    std::lock_guard lock(mutex_);
    const auto it = windows_.find(key);
    if (it != windows_.end() && it->second.start == now - now % window_ && it->second.count > 0)
        --it->second.count;
}

}  // namespace nestora::server

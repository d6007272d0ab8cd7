#include "server/storage/PgPool.h"

#include <utility>

namespace nestora::server {

PgPool::PgPool(std::string url, int size) : url_(std::move(url)), size_(size < 1 ? 1 : size) {}

std::unique_ptr<PgConnection> PgPool::take() {
    std::unique_lock lock(mutex_);
    returned_.wait(lock, [&] { return !idle_.empty() || open_ < size_; });
    if (!idle_.empty()) {
        auto connection = std::move(idle_.back());
        idle_.pop_back();
        lock.unlock();
        // The database went away and came back (or is still away: then this throws, and the
        // command answers the error its client resends on).
        if (connection->broken()) {
            try {
                connection->reconnect();
            } catch (...) {
                giveBack(std::move(connection));
                throw;
            }
        }
        return connection;
    }
    ++open_;
    lock.unlock();
    try {
        return std::make_unique<PgConnection>(url_);
    } catch (...) {
        {
            std::lock_guard relock(mutex_);
            --open_;
        }
        returned_.notify_one();
        throw;
    }
}

void PgPool::giveBack(std::unique_ptr<PgConnection> connection) {
    if (!connection) return;
    {
        std::lock_guard lock(mutex_);
        idle_.push_back(std::move(connection));
    }
    returned_.notify_one();
}

}  // namespace nestora::server

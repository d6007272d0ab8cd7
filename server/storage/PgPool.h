#pragma once
// Connections to one PostgreSQL database, shared by the threads of a server.

#include "server/storage/PgConnection.h"

#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace nestora::server {

/// Up to `size` connections, opened when first needed; a caller waits while all are out. A
/// connection the database dropped is opened again when next taken (when the database is still
/// away, taking it throws `StorageError`).
class PgPool {
public:
    PgPool(std::string url, int size);

    /// One connection, back to the pool when the lease ends.
    class Lease {
    public:
        explicit Lease(PgPool& pool) : pool_(pool), connection_(pool.take()) {}
        ~Lease() { pool_.giveBack(std::move(connection_)); }
        Lease(const Lease&) = delete;
        Lease& operator=(const Lease&) = delete;
        PgConnection& operator*() { return *connection_; }
        PgConnection* operator->() { return connection_.get(); }

    private:
        PgPool& pool_;
        std::unique_ptr<PgConnection> connection_;
    };

    const std::string& url() const { return url_; }

private:
    std::unique_ptr<PgConnection> take();
    void giveBack(std::unique_ptr<PgConnection> connection);

    std::string url_;
    int size_;
    std::mutex mutex_;
    std::condition_variable returned_;
    std::vector<std::unique_ptr<PgConnection>> idle_;
    int open_ = 0;  // connections out or idle
};

}  // namespace nestora::server

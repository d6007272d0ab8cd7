#include "server/storage/WalCheckpointer.h"

#include "server/storage/StorageError.h"
#include "server/storage/ThreadName.h"

namespace nestora::server {

WalCheckpointer::WalCheckpointer(const std::filesystem::path& file, std::chrono::milliseconds every)
    : db_(std::make_unique<SqliteDatabase>(file, SqliteSync::Normal, 0)), every_(every) {
    thread_ = std::thread([this] { loop(); });
}

WalCheckpointer::~WalCheckpointer() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    thread_.join();
}

void WalCheckpointer::loop() {
    nameThisThread("store-checkpts");
    std::unique_lock lock(mutex_);
    while (!wake_.wait_for(lock, every_, [this] { return stopping_; })) {
        lock.unlock();
        try {
            db_->execute("PRAGMA wal_checkpoint(PASSIVE)");
        } catch (const StorageError&) {
            // A checkpoint that could not run now runs next time, or the writer's does.
        }
        lock.lock();
    }
}

}  // namespace nestora::server

#include "server/storage/WalCheckpointer.h"

#include "server/storage/StorageError.h"
#include "server/storage/ThreadName.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace nestora::server {

WalCheckpointer::WalCheckpointer(const std::filesystem::path& file, std::chrono::milliseconds every)
    : db_(std::make_unique<SqliteDatabase>(file, SqliteSync::Normal, 0)), every_(every) {
    dbFd_ = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (dbFd_ < 0) throw StorageError("cannot open " + file.string() + ": " + std::strerror(errno));
    thread_ = std::thread([this] { loop(); });
}

WalCheckpointer::~WalCheckpointer() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    thread_.join();
    ::close(dbFd_);
}

void WalCheckpointer::loop() {
    nameThisThread("store-checkpts");
    std::unique_lock lock(mutex_);
    while (!wake_.wait_for(lock, every_, [this] { return stopping_; })) {
        lock.unlock();
        try {
            db_->execute("PRAGMA wal_checkpoint(PASSIVE)");
            // SQLite syncs the database file only at the end of a checkpoint of the whole log,
            // which under load is the writer's: that sync then wrote out every page copied
            // since the log last started again, while every command waited. Starting the
            // writing of the copied pages now leaves that sync little to do.
            ::sync_file_range(dbFd_, 0, 0, SYNC_FILE_RANGE_WRITE);
        } catch (const StorageError&) {
            // A checkpoint that could not run now runs next time, or the writer's does.
        }
        lock.lock();
    }
}

}  // namespace nestora::server

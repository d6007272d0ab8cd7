#pragma once
// Copies the store's log into its database file on a thread and connection of its own.

#include "server/storage/SqliteDatabase.h"

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <memory>
#include <mutex>
#include <thread>

namespace nestora::server {

/// Runs a passive checkpoint of the database's log every `every`, on its own connection, so the
/// store's writer rarely meets one: a checkpoint copies pages and syncs the database file, and
/// on the writer's thread every queued command waited for it. A passive checkpoint never blocks
/// the writer; it copies what the log holds up to its start and leaves the rest for the next.
/// The writer's own automatic checkpoint stays as the backstop for a log that grows anyway, and
/// only it lets the log start again from its beginning; after each pass this thread starts the
/// writing of the copied pages, so that the sync at the end of the writer's checkpoint finds
/// little left to write.
class WalCheckpointer {
public:
    WalCheckpointer(const std::filesystem::path& file, std::chrono::milliseconds every);
    ~WalCheckpointer();
    WalCheckpointer(const WalCheckpointer&) = delete;
    WalCheckpointer& operator=(const WalCheckpointer&) = delete;

private:
    void loop();

    std::unique_ptr<SqliteDatabase> db_;  // this thread's only
    int dbFd_ = -1;                       // the database file, to start writing copied pages
    std::chrono::milliseconds every_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool stopping_ = false;
    std::thread thread_;
};

}  // namespace nestora::server

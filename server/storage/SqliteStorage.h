#pragma once
// The server's store in one SQLite file under the data folder.

#include "server/storage/PlayerCache.h"
#include "server/storage/SqliteDatabase.h"
#include "server/storage/Storage.h"

#include <condition_variable>
#include <deque>
#include <exception>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <semaphore>
#include <vector>
#include <span>
#include <string_view>
#include <thread>

namespace nestora::server {

/// Where and how the SQLite store is kept.
struct SqliteStorageOptions {
    std::filesystem::path dataDir;  ///< the folder of "nestora.db"; created when missing
    /// Full by default: a command's reply goes out only after its commit is on the disk, so an
    /// answered command survives a killed server and a power cut alike.
    SqliteSync sync = SqliteSync::Full;
    int busyTimeoutMs = 5000;
};

/// `Storage` over SQLite in WAL mode: migrates the schema on open (refusing a database made by
/// a newer program), then runs every transaction on one writer thread and its one connection;
/// callers wait for their turn, and commands that queued up meanwhile share one commit.
/// Player rows and states are kept in memory, written through; a write made by another
/// connection is noticed at the start of the next group of commands.
class SqliteStorage final : public Storage {
public:
    static constexpr std::string_view kFileName = "nestora.db";

    explicit SqliteStorage(const SqliteStorageOptions& options);
    /// Opens with another list of migration scripts (for checking the migration runner).
    SqliteStorage(const SqliteStorageOptions& options, std::span<const std::string_view> migrations);
    ~SqliteStorage() override;

    void transaction(const std::function<void(StorageTransaction&)>& work) override;
    int schemaVersion() override;

    /// The database file.
    const std::filesystem::path& file() const { return file_; }

private:
    // A transaction waiting for the writer thread, on its caller's stack.
    struct Job {
        const std::function<void(StorageTransaction&)>* work;
        std::exception_ptr error;
        std::binary_semaphore done{0};
    };
    static constexpr int kMaxBatch = 256;

    void migrate(std::span<const std::string_view> migrations);
    int readVersion();
    void writerLoop();
    /// Runs a group of jobs in one transaction, each in its own savepoint.
    void runGroup(const std::vector<Job*>& group);
    void runJob(Job& job);
    /// Clears the cache when another connection committed since the last group.
    void forgetOutsideWrites();

    std::filesystem::path file_;
    std::unique_ptr<SqliteDatabase> db_;  // used by the writer thread only, once it runs
    std::mutex mutex_;
    std::condition_variable queued_;
    std::deque<Job*> queue_;
    bool stopping_ = false;
    PlayerCache cache_;  // the writer thread's
    std::int64_t dataVersion_ = -1;
    std::thread writer_;
};

}  // namespace nestora::server

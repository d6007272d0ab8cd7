#pragma once
// The server's store in one SQLite file under the data folder.

#include "server/storage/SqliteDatabase.h"
#include "server/storage/Storage.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <set>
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
/// a newer program), then runs each transaction on one connection, one at a time; callers on
/// other threads wait for their turn, and commands that queued up meanwhile share one commit.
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
    void migrate(std::span<const std::string_view> migrations);
    /// Commits the open group of commands and wakes those waiting for it. Called with the lock.
    void commitBatch();
    static constexpr int kMaxBatch = 256;
    int readVersion();

    std::filesystem::path file_;
    std::unique_ptr<SqliteDatabase> db_;
    std::mutex mutex_;
    std::condition_variable committed_;
    std::atomic<int> waiting_{0};     // threads waiting for the lock
    bool batchOpen_ = false;          // a transaction is open for a group of commands
    int inBatch_ = 0;
    std::uint64_t batch_ = 0;         // the group being filled
    std::uint64_t committedBatch_ = 0;
    std::set<std::uint64_t> failedBatches_;
    std::atomic<std::thread::id> owner_{};
};

}  // namespace nestora::server

#pragma once
// The server's store in one SQLite file under the data folder.

#include "server/storage/SqliteDatabase.h"
#include "server/storage/Storage.h"

#include <atomic>
#include <filesystem>
#include <memory>
#include <mutex>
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
/// other threads wait for their turn.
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
    int readVersion();

    std::filesystem::path file_;
    std::unique_ptr<SqliteDatabase> db_;
    std::mutex mutex_;
    std::atomic<std::thread::id> owner_{};
};

}  // namespace nestora::server

#pragma once
// One SQLite connection with the settings the server relies on.

#include "server/storage/SqliteStatement.h"

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

struct sqlite3;

namespace nestora::server {

/// How long a commit waits for its bytes to reach the disk.
enum class SqliteSync {
    Full,    ///< every commit is on disk before it returns: survives a killed process and a power cut
    Normal,  ///< a commit reaches the operating system before it returns: survives a killed process
};

/// An open SQLite connection in WAL mode with foreign keys on and a busy timeout. Keeps the
/// statements it prepared, so each SQL text is compiled once per connection.
class SqliteDatabase {
public:
    SqliteDatabase(const std::filesystem::path& file, SqliteSync sync, int busyTimeoutMs);
    ~SqliteDatabase();
    SqliteDatabase(const SqliteDatabase&) = delete;
    SqliteDatabase& operator=(const SqliteDatabase&) = delete;

    /// The connection's prepared statement for this SQL text, reset and unbound, ready to bind.
    /// The reference stays valid as long as the connection; a statement is not reentrant, so
    /// one SQL text is used by one caller at a time.
    SqliteStatement& statement(std::string_view sql);
    /// Runs each statement of a script of constant SQL (a migration), one after another.
    void executeScript(std::string_view script);
    /// Runs one statement of constant SQL without parameters.
    void execute(std::string_view sql);

    /// The connection's journal mode as SQLite reports it ("wal").
    std::string journalMode();

private:
    sqlite3* db_ = nullptr;
    std::unordered_map<std::string, std::unique_ptr<SqliteStatement>> statements_;
};

}  // namespace nestora::server

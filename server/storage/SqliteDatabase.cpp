#include "server/storage/SqliteDatabase.h"

#include <sqlite3.h>

namespace nestora::server {

SqliteDatabase::SqliteDatabase(const std::filesystem::path& file, SqliteSync sync, int busyTimeoutMs) {
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    if (sqlite3_open_v2(file.c_str(), &db_, flags, nullptr) != SQLITE_OK) {
        const std::string message = "cannot open database " + file.string() + ": " +
                                    (db_ != nullptr ? sqlite3_errmsg(db_) : "out of memory");
        sqlite3_close(db_);
        db_ = nullptr;
        throw StorageError(message);
    }
    try {
        sqlite3_extended_result_codes(db_, 1);
        sqlite3_busy_timeout(db_, busyTimeoutMs);
        if (journalMode() != "wal") throw StorageError("database " + file.string() + " cannot use WAL mode");
        execute(sync == SqliteSync::Full ? "PRAGMA synchronous = FULL" : "PRAGMA synchronous = NORMAL");
        execute("PRAGMA foreign_keys = ON");
        // The stored replies make the file grow fast; a larger page cache keeps the look-ups
        // of recent commands and the players' rows in memory (64 MiB).
        execute("PRAGMA cache_size = -65536");
        // The log starts again from its beginning only after a checkpoint that copied all of
        // it, and only the writer's own checkpoint (on its thread, inside a commit, while every
        // command waits) can: a thread of its own copies most of the log meanwhile, but commits
        // keep coming during its runs. Each of the writer's checkpoints stops the commands for
        // tens of milliseconds under load, so they are kept rare: one every 25,000 pages (about
        // 100 MiB of log, a few seconds at full load) rather than SQLite's 1,000.
        execute("PRAGMA wal_autocheckpoint = 25000");
    } catch (...) {
        statements_.clear();
        sqlite3_close(db_);
        throw;
    }
}

SqliteDatabase::~SqliteDatabase() {
    statements_.clear();  // statements go before the connection they belong to
    sqlite3_close(db_);
}

SqliteStatement& SqliteDatabase::statement(std::string_view sql) {
    auto found = statements_.find(std::string(sql));
    if (found == statements_.end()) {
        found = statements_.emplace(std::string(sql), std::make_unique<SqliteStatement>(db_, sql)).first;
    }
    found->second->reset();
    return *found->second;
}

void SqliteDatabase::executeScript(std::string_view script) {
    const char* rest = script.data();
    const char* end = script.data() + script.size();
    while (rest < end) {
        sqlite3_stmt* raw = nullptr;
        const char* tail = nullptr;
        if (sqlite3_prepare_v2(db_, rest, static_cast<int>(end - rest), &raw, &tail) != SQLITE_OK) {
            throw StorageError(std::string("cannot prepare script statement: ") + sqlite3_errmsg(db_));
        }
        rest = tail;
        if (raw == nullptr) continue;  // white space or a comment
        int rc = SQLITE_ROW;
        while (rc == SQLITE_ROW) rc = sqlite3_step(raw);
        const std::string message = rc == SQLITE_DONE ? "" : sqlite3_errmsg(db_);
        sqlite3_finalize(raw);
        if (rc != SQLITE_DONE) throw StorageError("script statement failed: " + message);
    }
}

void SqliteDatabase::execute(std::string_view sql) {
    SqliteStatement(db_, sql).run();
}

std::string SqliteDatabase::journalMode() {
    SqliteStatement pragma(db_, "PRAGMA journal_mode = WAL");
    return pragma.step() ? pragma.columnText(0) : std::string();
}

}  // namespace nestora::server

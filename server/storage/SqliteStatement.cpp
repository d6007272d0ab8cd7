/*
 * Wraps SQLite's C calls for one compiled statement and turns their result codes into StorageError
 * with the connection's message. The object owns its statement but only borrows the connection,
 * which has to outlive it. A use goes in order: reset, bind, step until it returns false, and read
 * columns while a row is current. Column reads copy their bytes out, so the results outlive the
 * row.
 */
#include "server/storage/SqliteStatement.h"

#include <sqlite3.h>

#include <utility>

namespace nestora::server {

SqliteStatement::SqliteStatement(sqlite3* db, std::string_view sql) : db_(db) {
    // The persistent flag tells SQLite that the statement will be kept and used many times. Only
    // the first statement in the text is compiled.
    const int rc = sqlite3_prepare_v3(db, sql.data(), static_cast<int>(sql.size()), SQLITE_PREPARE_PERSISTENT,
                                      &stmt_, nullptr);
    // Empty text or a lone comment compiles to no statement without an error; refusing it here
    // keeps stmt_ non-null after construction.
    if (rc != SQLITE_OK || stmt_ == nullptr) {
        const std::string message = std::string("cannot prepare statement: ") + sqlite3_errmsg(db);
        // A constructor that throws gets no destructor call, so the statement is released here.
        sqlite3_finalize(stmt_);
        stmt_ = nullptr;
        throw StorageError(message);
    }
}

SqliteStatement::~SqliteStatement() {
    sqlite3_finalize(stmt_);
}

SqliteStatement::SqliteStatement(SqliteStatement&& other) noexcept
    : db_(std::exchange(other.db_, nullptr)), stmt_(std::exchange(other.stmt_, nullptr)) {}

SqliteStatement& SqliteStatement::operator=(SqliteStatement&& other) noexcept {
    if (this != &other) {
        // The statement held so far is released first; the test above keeps a self-move from
        // releasing the one being kept.
        sqlite3_finalize(stmt_);
        db_ = std::exchange(other.db_, nullptr);
        stmt_ = std::exchange(other.stmt_, nullptr);
    }
    return *this;
}

void SqliteStatement::check(int rc, const char* what) const {
    if (rc != SQLITE_OK) throw StorageError(std::string(what) + ": " + sqlite3_errmsg(db_));
}

void SqliteStatement::bindNull(int index) {
    check(sqlite3_bind_null(stmt_, index), "cannot bind null");
}

void SqliteStatement::bindInt64(int index, std::int64_t value) {
    check(sqlite3_bind_int64(stmt_, index, value), "cannot bind integer");
}

void SqliteStatement::bindDouble(int index, double value) {
    check(sqlite3_bind_double(stmt_, index, value), "cannot bind number");
}

void SqliteStatement::bindText(int index, std::string_view value) {
    // SQLITE_TRANSIENT makes SQLite copy the bytes during the call, so a caller may bind a
    // temporary string. A view with a null pointer binds as NULL.
    check(sqlite3_bind_text64(stmt_, index, value.data(), value.size(), SQLITE_TRANSIENT, SQLITE_UTF8),
          "cannot bind text");
}

SqliteStatement& SqliteStatement::bindBlob(int index, std::string_view bytes) {
    check(sqlite3_bind_blob64(stmt_, index, bytes.data(), bytes.size(), SQLITE_TRANSIENT),
          "cannot bind bytes");
    return *this;
}

bool SqliteStatement::step() {
    const int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    // The message is copied before the reset, which ends the failed run.
    const std::string message = std::string("statement failed: ") + sqlite3_errmsg(db_);
    sqlite3_reset(stmt_);
    throw StorageError(message);
}

void SqliteStatement::run() {
    while (step()) {
    }
}

void SqliteStatement::reset() {
    sqlite3_reset(stmt_);
    // A reset alone keeps the bound values, so they are cleared separately.
    sqlite3_clear_bindings(stmt_);
}

bool SqliteStatement::columnIsNull(int column) const {
    return sqlite3_column_type(stmt_, column) == SQLITE_NULL;
}

std::int64_t SqliteStatement::columnInt64(int column) const {
    return sqlite3_column_int64(stmt_, column);
}

double SqliteStatement::columnDouble(int column) const {
    return sqlite3_column_double(stmt_, column);
}

std::string SqliteStatement::columnText(int column) const {
    // The text is fetched before its size: the fetch may convert the value, and the size then
    // counts the converted bytes.
    const auto* text = sqlite3_column_text(stmt_, column);
    const int size = sqlite3_column_bytes(stmt_, column);
    if (text == nullptr) return {};
    return std::string(reinterpret_cast<const char*>(text), static_cast<size_t>(size));
}

std::optional<std::string> SqliteStatement::columnOptionalText(int column) const {
    // The type is tested before the text is read, because a conversion can make the reported type
    // meaningless.
    if (columnIsNull(column)) return std::nullopt;
    return columnText(column);
}

std::string SqliteStatement::columnBlob(int column) const {
    const void* bytes = sqlite3_column_blob(stmt_, column);
    const int size = sqlite3_column_bytes(stmt_, column);
    // A BLOB of length zero also comes back as a null pointer, so it reads like NULL.
    if (bytes == nullptr) return {};
    return std::string(static_cast<const char*>(bytes), static_cast<size_t>(size));
}

int SqliteStatement::changes() const {
    return sqlite3_changes(db_);
}

}  // namespace nestora::server

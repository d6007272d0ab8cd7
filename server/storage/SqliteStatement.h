#pragma once
// A prepared SQLite statement with typed binds and column reads.

#include "server/storage/StorageError.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

struct sqlite3;
struct sqlite3_stmt;

namespace nestora::server {

/// One prepared statement, finalized when dropped. Every value reaches SQL through a bind,
/// never through the statement's text. Parameters and columns count from 1 and 0 as SQLite does.
class SqliteStatement {
public:
    SqliteStatement(sqlite3* db, std::string_view sql);
    ~SqliteStatement();
    SqliteStatement(SqliteStatement&& other) noexcept;
    SqliteStatement& operator=(SqliteStatement&& other) noexcept;
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;

    /// Binds parameter `index` (from 1): integers and truth values as INTEGER, floating numbers as
    /// REAL, texts as TEXT, nullptr and an empty optional as NULL.
    template <typename T>
    SqliteStatement& bind(int index, const T& value) {
        if constexpr (std::is_same_v<T, std::nullptr_t>) {
            bindNull(index);
        } else if constexpr (std::is_same_v<T, bool>) {
            bindInt64(index, value ? 1 : 0);
        } else if constexpr (std::is_integral_v<T>) {
            bindInt64(index, static_cast<std::int64_t>(value));
        } else if constexpr (std::is_floating_point_v<T>) {
            bindDouble(index, static_cast<double>(value));
        } else if constexpr (isOptional<T>::value) {
            if (value) {
                bind(index, *value);
            } else {
                bindNull(index);
            }
        } else {
            bindText(index, std::string_view(value));
        }
        return *this;
    }

    /// Binds parameter `index` to the bytes as a BLOB.
    SqliteStatement& bindBlob(int index, std::string_view bytes);

    /// Runs one step: true when a row is ready to read, false when the statement is done.
    bool step();
    /// Runs the statement to its end, for statements that return no rows.
    void run();
    /// Back to the start with every parameter unbound, for the next use.
    void reset();

    bool columnIsNull(int column) const;
    std::int64_t columnInt64(int column) const;
    double columnDouble(int column) const;
    std::string columnText(int column) const;
    std::optional<std::string> columnOptionalText(int column) const;
    /// The column's bytes as a BLOB (a NULL reads as none).
    std::string columnBlob(int column) const;

    /// Rows changed by the last run of any statement on this connection.
    int changes() const;

private:
    template <typename T>
    struct isOptional : std::false_type {};
    template <typename T>
    struct isOptional<std::optional<T>> : std::true_type {};

    void bindNull(int index);
    void bindInt64(int index, std::int64_t value);
    void bindDouble(int index, double value);
    void bindText(int index, std::string_view value);
    void check(int rc, const char* what) const;

    sqlite3* db_ = nullptr;
    sqlite3_stmt* stmt_ = nullptr;
};

}  // namespace nestora::server

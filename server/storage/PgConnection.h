#pragma once
// One libpq connection to a PostgreSQL server, with its prepared statements.

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

struct pg_conn;
struct pg_result;

namespace nestora::server {

/// A parameter of a statement: text, bytes (sent as binary) or NULL.
struct PgParam {
    PgParam(std::nullptr_t) {}                                     // NOLINT: NULL
    PgParam(std::string_view value) : text(std::string(value)) {}  // NOLINT
    PgParam(const std::string& value) : text(value) {}             // NOLINT
    PgParam(const char* value) : text(std::string(value)) {}       // NOLINT
    PgParam(std::int64_t value) : text(std::to_string(value)) {}   // NOLINT
    PgParam(int value) : text(std::to_string(value)) {}            // NOLINT
    PgParam(bool value) : text(value ? "1" : "0") {}               // NOLINT
    PgParam(std::optional<std::string_view> value) {               // NOLINT
        if (value) text = std::string(*value);
    }
    PgParam(const std::optional<std::string>& value) : text(value) {}  // NOLINT
    /// Bytes sent in binary form (a BYTEA column).
    static PgParam bytes(std::string_view value) {
        PgParam param(value);
        param.binary = true;
        return param;
    }
    std::optional<std::string> text;
    bool binary = false;
};

/// The rows a statement returned, in text form.
class PgResult {
public:
    explicit PgResult(pg_result* result);
    int rows() const;
    int columns() const;
    bool isNull(int row, int column) const;
    std::string text(int row, int column) const;
    std::optional<std::string> optionalText(int row, int column) const;
    std::int64_t int64(int row, int column) const;
    /// A BYTEA column, decoded.
    std::string bytes(int row, int column) const;
    /// Rows a command changed (UPDATE, DELETE, INSERT).
    std::int64_t changes() const;

private:
    std::shared_ptr<pg_result> result_;
};

/// One connection. Statements run as prepared statements, prepared once per connection and
/// text. Every failure throws `StorageError` (`StorageConflict` for a deadlock or a serialization
/// failure); after a lost connection `broken()` is true and `reconnect()` opens it again.
class PgConnection {
public:
    explicit PgConnection(std::string url);
    ~PgConnection();
    PgConnection(const PgConnection&) = delete;
    PgConnection& operator=(const PgConnection&) = delete;

    /// Runs one statement with parameters ($1, $2, ...).
    PgResult run(std::string_view sql, std::initializer_list<PgParam> params = {}) {
        return run(sql, std::span<const PgParam>(params.begin(), params.size()));
    }
    PgResult run(std::string_view sql, std::span<const PgParam> params);
    /// Runs a script of statements without parameters (schema steps, BEGIN, COMMIT).
    void execute(std::string_view script);
    /// Starts a transaction whose BEGIN goes out with its first statement, in one round trip.
    /// A transaction that made no statement ends without any ("COMMIT" and "ROLLBACK" then
    /// send nothing).
    void beginWithFirstStatement() { beginPending_ = true; }

    bool broken() const;
    /// Opens the connection again, forgetting the prepared statements.
    void reconnect();

private:
    void connect();
    [[noreturn]] void fail(std::string_view what, pg_result* result);
    /// BEGIN and the prepared statement in one pipeline: one round trip for both.
    pg_result* beginAndRun(const std::string& name, const std::vector<const char*>& values,
                           const std::vector<int>& lengths, const std::vector<int>& formats);

    std::string url_;
    pg_conn* conn_ = nullptr;
    std::unordered_map<std::string, std::string> prepared_;  // sql -> statement name
    bool beginPending_ = false;
};

}  // namespace nestora::server

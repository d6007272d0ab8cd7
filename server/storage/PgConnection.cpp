/*
 * Runs SQL over one libpq connection and turns failed statements into exceptions. A statement is
 * prepared the first time its text is seen and found by that text afterwards; its rows come back
 * in text form, which the result accessors decode. A transaction can be left pending so that the
 * next statement carries its BEGIN along, which is why `run` and `execute` both consume the same
 * flag. Opening the connection again forgets the statement names and the pending transaction, as
 * both belong to the old session.
 */
#include "server/storage/PgConnection.h"

#include "server/storage/StorageError.h"

#include <libpq-fe.h>

#include <charconv>
#include <utility>
#include <vector>

namespace nestora::server {

// Takes ownership: copies share the one libpq result, and the last copy to go frees it.
PgResult::PgResult(pg_result* result) : result_(result, PQclear) {}

int PgResult::rows() const {
    return PQntuples(result_.get());
}

int PgResult::columns() const {
    return PQnfields(result_.get());
}

bool PgResult::isNull(int row, int column) const {
    return PQgetisnull(result_.get(), row, column) != 0;
}

// A NULL reads as an empty string here; a caller that must tell the two apart uses `optionalText`.
std::string PgResult::text(int row, int column) const {
    return {PQgetvalue(result_.get(), row, column),
            static_cast<std::size_t>(PQgetlength(result_.get(), row, column))};
}

std::optional<std::string> PgResult::optionalText(int row, int column) const {
    if (isNull(row, column)) return std::nullopt;
    return text(row, column);
}

std::int64_t PgResult::int64(int row, int column) const {
    const char* value = PQgetvalue(result_.get(), row, column);
    const char* end = value + PQgetlength(result_.get(), row, column);
    std::int64_t number = 0;
    const auto [at, error] = std::from_chars(value, end, number);
    // Both checks are needed: "12a" parses as 12 but stops before the end, while a NULL, read as
    // empty text, fails to parse.
    if (error != std::errc() || at != end) throw StorageError("stored value is not a whole number");
    return number;
}

std::string PgResult::bytes(int row, int column) const {
    std::size_t length = 0;
    // The length is returned separately because the decoded bytes may contain zeros. libpq
    // allocates the buffer, so it goes back through PQfreemem.
    unsigned char* raw = PQunescapeBytea(
        reinterpret_cast<const unsigned char*>(PQgetvalue(result_.get(), row, column)), &length);
    if (raw == nullptr) throw StorageError("stored bytes could not be read");
    std::string bytes(reinterpret_cast<const char*>(raw), length);
    PQfreemem(raw);
    return bytes;
}

std::int64_t PgResult::changes() const {
    const char* count = PQcmdTuples(result_.get());
    std::int64_t number = 0;
    // A command without a row count gives an empty string; nothing is parsed and the answer stays
    // 0.
    std::from_chars(count, count + std::char_traits<char>::length(count), number);
    return number;
}

PgConnection::PgConnection(std::string url) : url_(std::move(url)) {
    connect();
}

PgConnection::~PgConnection() {
    if (conn_ != nullptr) PQfinish(conn_);
}

void PgConnection::connect() {
    if (conn_ != nullptr) PQfinish(conn_);
    prepared_.clear();
    beginPending_ = false;
    // A failed attempt still leaves a handle, with a bad status: `broken` reports it and the next
    // `connect` frees it.
    conn_ = PQconnectdb(url_.c_str());
    if (PQstatus(conn_) != CONNECTION_OK) {
        // The message names host and port, never the password of the address.
        std::string why = PQerrorMessage(conn_);
        while (!why.empty() && (why.back() == '\n' || why.back() == ' ')) why.pop_back();
        throw StorageError("cannot connect to the PostgreSQL database: " + why);
    }
    // Warnings of the schema steps ("relation already exists, skipping") are not worth a line.
    PQsetNoticeProcessor(
        conn_, [](void*, const char*) {}, nullptr);
}

// Reads the state libpq last noted without asking the server, so a dropped link shows only once a
// call has run into it.
bool PgConnection::broken() const {
    return conn_ == nullptr || PQstatus(conn_) != CONNECTION_OK;
}

void PgConnection::reconnect() {
    connect();
}

// Owns `result` from here on and frees it, so callers must not touch it again. Without a result
// the text comes from the connection.
void PgConnection::fail(std::string_view what, pg_result* result) {
    const char* code = result != nullptr ? PQresultErrorField(result, PG_DIAG_SQLSTATE) : nullptr;
    // A copy: the code lives in the result, which is cleared below.
    const std::string sqlState = code != nullptr ? code : "";
    std::string why = result != nullptr ? PQresultErrorMessage(result) : "";
    if (why.empty()) why = PQerrorMessage(conn_);
    if (result != nullptr) PQclear(result);
    while (!why.empty() && (why.back() == '\n' || why.back() == ' ')) why.pop_back();
    // 40P01: a deadlock, 40001: a serialization failure.
    if (sqlState == "40P01" || sqlState == "40001") throw StorageConflict(std::string(what) + ": " + why);
    throw StorageError(std::string(what) + ": " + why);
}

PgResult PgConnection::run(std::string_view sql, std::span<const PgParam> params) {
    const std::string text(sql);
    auto found = prepared_.find(text);
    if (found == prepared_.end()) {
        // Entries are only added while a connection lasts, so the count gives unused names: s0,
        // then s1. A failed prepare adds none, and its name is used again.
        const std::string name = "s" + std::to_string(prepared_.size());
        pg_result* prepared = PQprepare(conn_, name.c_str(), text.c_str(), 0, nullptr);
        if (PQresultStatus(prepared) != PGRES_COMMAND_OK) fail("a statement could not be prepared", prepared);
        PQclear(prepared);
        found = prepared_.emplace(text, name).first;
    }
    std::vector<const char*> values;
    std::vector<int> lengths;
    std::vector<int> formats;
    values.reserve(params.size());
    for (const PgParam& param : params) {
        // Text would end at the NUL as libpq reads it: refused rather than stored cut short.
        if (param.text && !param.binary && param.text->find('\0') != std::string::npos)
            throw StorageError("a text with a NUL character cannot be stored in PostgreSQL");
        // The pointers refer into `params`, which outlives the call. An empty text still has a
        // non-null pointer, so it is stored as empty and not as NULL.
        values.push_back(param.text ? param.text->data() : nullptr);
        lengths.push_back(param.text ? static_cast<int>(param.text->size()) : 0);
        formats.push_back(param.binary ? 1 : 0);
    }
    pg_result* result = nullptr;
    // Cleared before anything is sent, so that after a failing first statement a ROLLBACK really
    // goes to the server. A failure further up leaves the transaction pending, with nothing to
    // roll back.
    if (std::exchange(beginPending_, false)) {
        result = beginAndRun(found->second, values, lengths, formats);
    } else {
        result = PQexecPrepared(conn_, found->second.c_str(), static_cast<int>(values.size()), values.data(),
                                lengths.data(), formats.data(), 0);
    }
    const auto status = PQresultStatus(result);
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) fail("a statement failed", result);
    return PgResult(result);
}

pg_result* PgConnection::beginAndRun(const std::string& name, const std::vector<const char*>& values,
                                     const std::vector<int>& lengths, const std::vector<int>& formats) {
    if (PQenterPipelineMode(conn_) != 1) fail("a transaction could not begin", nullptr);
    // BEGIN uses the parameter form because pipeline mode does not accept the simple PQsendQuery.
    const bool sent = PQsendQueryParams(conn_, "BEGIN", 0, nullptr, nullptr, nullptr, nullptr, 0) == 1 &&
                      PQsendQueryPrepared(conn_, name.c_str(), static_cast<int>(values.size()), values.data(),
                                          lengths.data(), formats.data(), 0) == 1 &&
                      PQpipelineSync(conn_) == 1;
    // Each statement's result, then the end of its results; then the pipeline's end.
    pg_result* results[2] = {nullptr, nullptr};
    bool ended = false;
    // A null from PQgetResult ends one statement's results and moves on to the next slot: BEGIN
    // fills the first, the caller's statement the second.
    for (pg_result*& kept : results) {
        if (!sent) break;
        while (pg_result* next = PQgetResult(conn_)) {
            if (PQresultStatus(next) == PGRES_PIPELINE_SYNC) {
                PQclear(next);
                ended = true;
                break;
            }
            if (kept != nullptr) PQclear(kept);
            kept = next;
        }
        if (ended) break;
    }
    // Normally the sync marker is still unread here; it must be consumed before pipeline mode can
    // be left.
    while (sent && !ended) {
        pg_result* next = PQgetResult(conn_);
        if (next == nullptr) break;  // the connection is gone
        ended = PQresultStatus(next) == PGRES_PIPELINE_SYNC;
        PQclear(next);
    }
    if (PQexitPipelineMode(conn_) != 1) {
        // Results the pipeline still owes: the connection is of no further use; the pool opens
        // it again.
        for (pg_result* kept : results)
            if (kept != nullptr) PQclear(kept);
        PQfinish(conn_);
        conn_ = nullptr;
        throw StorageError("a transaction could not begin: the connection was lost");
    }
    pg_result* begin = results[0];
    pg_result* statement = results[1];
    if (begin == nullptr || PQresultStatus(begin) != PGRES_COMMAND_OK) {
        if (statement != nullptr) PQclear(statement);
        fail("a transaction could not begin", begin);
    }
    PQclear(begin);
    // Only a missing result is handled here; `run` checks the status of one that came back.
    if (statement == nullptr) fail("a statement failed", nullptr);
    return statement;
}

void PgConnection::execute(std::string_view script) {
    if (std::exchange(beginPending_, false)) {
        // Nothing ran since the transaction began: there is nothing to end.
        if (script == "COMMIT" || script == "ROLLBACK") return;
        // The flag is already false, so this inner call goes straight to PQexec.
        execute("BEGIN");
    }
    const std::string text(script);
    // PQexec accepts several statements at once, stops at the first that fails and returns the
    // last result, so one status check covers the script.
    pg_result* result = PQexec(conn_, text.c_str());
    const auto status = PQresultStatus(result);
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) fail("a statement failed", result);
    PQclear(result);
}

}  // namespace nestora::server

/*
 * Moves a SQLite store into PostgreSQL and then checks the result. kTables drives both halves:
 * copyTable() builds a matching SELECT and INSERT from each entry, and the same entries are
 * counted on both sides afterwards. The storage classes are opened first to settle the schemas,
 * then raw connections carry the rows inside one transaction each. The checks run after the
 * PostgreSQL commit, so a mismatch is logged and returned as false while the copied rows stay.
 */
#include "server/storage/StoreCopy.h"

#include "server/storage/PgConnection.h"
#include "server/storage/PgStorage.h"
#include "server/storage/SqliteDatabase.h"
#include "server/storage/SqliteStorage.h"
#include "server/storage/StorageError.h"

#include <array>
#include <string_view>
#include <vector>

namespace nestora::server {

namespace {
// The same column list goes into the SELECT and the INSERT, so a column's position in it is also
// its parameter's position. A column missing from the list is not copied, and the row counts would
// not show it.
struct CopiedTable {
    std::string_view name;
    std::string_view columns;  // as both schemas name them, "user" quoted for PostgreSQL
    std::string_view order;    // the order of insertion, where later reads rely on it
};

// Parents before children, for the references. Identity columns of PostgreSQL's own
// (applied_commands.id, bug_reports.id) are made afresh, in the SQLite store's row order.
constexpr std::array<CopiedTable, 8> kTables = {{
    {"players", "id, network, network_user_id, device_id, achievements_id, created, login_secret", "id"},
    {"player_state", "player_id, \"user\", boosters, amulets, pet, social, extra, updated", "player_id"},
    {"player_levels", "player_id, level_key, record", "player_id, level_key"},
    {"player_device_keys", "player_id, key_hash, bound, proved", "player_id, key_hash"},
    {"applied_commands", "player_id, rid, act, reply, applied, sig, packed_reply, device", "rowid"},
    {"mob_progress", "device_id, achievements_id, progress, migrated, updated, device_key_hash", "device_id"},
    {"push_tokens",
     "token, network, network_user_id, platform, time_zone, name, sex, birth_date, language, updated",
     "token"},
    {"bug_reports", "name, size, uploaded", "rowid"},
}};

// Commas plus one: "player_id, level_key, record" gives 3. The list must therefore be non-empty
// and hold no comma inside a name.
int columnCount(std::string_view columns) {
    int count = 1;
    for (char c : columns) count += c == ',' ? 1 : 0;
    return count;
}

// The table name is joined into the SQL text, so it must be a fixed name such as those in kTables.
// The count is read before the reset, while the statement still stands on its row.
std::int64_t countRows(SqliteDatabase& sqlite, std::string_view table) {
    auto& select = sqlite.statement("SELECT count(*) FROM " + std::string(table));
    select.step();
    const std::int64_t count = select.columnInt64(0);
    select.reset();
    return count;
}

// Copies one table row by row and returns the number of rows inserted. It opens no transaction
// itself; the caller's BEGIN and COMMIT surround it.
std::int64_t copyTable(SqliteDatabase& sqlite, PgConnection& pg, const CopiedTable& table) {
    const int columns = columnCount(table.columns);
    std::string placeholders;
    // Three columns give "$1, $2, $3"; PostgreSQL numbers its parameters from 1, while the SQLite
    // columns below count from 0.
    for (int i = 1; i <= columns; ++i) placeholders += (i > 1 ? ", $" : "$") + std::to_string(i);
    const std::string insert = "INSERT INTO " + std::string(table.name) + " (" + std::string(table.columns) +
                               ") VALUES (" + placeholders + ")";
    auto& select = sqlite.statement("SELECT " + std::string(table.columns) + " FROM " +
                                    std::string(table.name) + " ORDER BY " + std::string(table.order));
    std::int64_t rows = 0;
    std::vector<PgParam> params;
    while (select.step()) {
        params.clear();
        for (int column = 0; column < columns; ++column) {
            // Null is tested first so that it stays null instead of arriving as an empty text.
            if (select.columnIsNull(column)) {
                params.emplace_back(nullptr);
            } else if (table.name == "applied_commands" && column == 6) {
                // Column 6 is packed_reply, counted from 0 in the kTables entry. It holds binary
                // data, so it goes as bytes rather than text. Adding or moving a column before it
                // means changing this index too.
                params.push_back(PgParam::bytes(select.columnBlob(column)));
            } else {
                // Everything else, numbers included, is read as text.
                params.emplace_back(select.columnText(column));
            }
        }
        pg.run(insert, params);
        ++rows;
    }
    select.reset();
    return rows;
}

// Compares parsed JSON, not stored text, so spacing or the order of object keys makes no
// difference. A group added to PlayerState has to be added here as well, or its differences go
// unnoticed.
bool sameState(const PlayerState& a, const PlayerState& b) {
    return a.user == b.user && a.levels == b.levels && a.boosters == b.boosters && a.amulets == b.amulets &&
           a.pet == b.pet && a.social == b.social && a.extra == b.extra;
}

// States of up to this many players, spread over the ids, are read through both stores.
constexpr std::int64_t kSampledPlayers = 200;
}  // namespace

bool copySqliteToPostgresql(const std::filesystem::path& dataDir, const std::string& url,
                            const std::function<void(const std::string&)>& log) {
    try {
        const auto file = dataDir / SqliteStorage::kFileName;
        if (!std::filesystem::exists(file)) {
            log("no SQLite store at " + file.string());
            return false;
        }
        auto source = std::make_unique<SqliteStorage>(SqliteStorageOptions{dataDir});  // brings its schema up
        PgStorage target(PgStorageOptions{url, 2});
        // One column list per table serves both databases, so the copy goes ahead only when both
        // are at the same schema version.
        if (source->schemaVersion() != target.schemaVersion()) {
            log("the two schemas differ: SQLite at " + std::to_string(source->schemaVersion()) +
                ", PostgreSQL at " + std::to_string(target.schemaVersion()));
            return false;
        }
        source.reset();  // the copy reads the file itself, with nothing else writing it
        SqliteDatabase sqlite(file, SqliteSync::Normal, 5000);
        PgConnection pg(url);
        // Only the players table is looked at; it is the parent of the per-player tables, so it
        // stands for the whole database here.
        if (pg.run("SELECT count(*) FROM players").int64(0, 0) != 0) {
            log("the PostgreSQL database holds players already: nothing copied");
            return false;
        }
        sqlite.execute("BEGIN");  // one consistent reading of the file
        // All tables go into one transaction: an error in any insert leaves before the COMMIT, so
        // no half-filled set of tables is kept.
        pg.execute("BEGIN");
        for (const CopiedTable& table : kTables)
            log("copied " + std::to_string(copyTable(sqlite, pg, table)) + " rows of " +
                std::string(table.name));
        // New players continue above the copied ids.
        pg.execute(
            "SELECT setval(pg_get_serial_sequence('players', 'id'), coalesce(max(id), 0) + 1, false) FROM "
            "players");
        pg.execute("COMMIT");
        sqlite.execute("COMMIT");

        // A difference clears this flag but does not stop the checks, so one run logs every table
        // and sampled player that differs.
        bool whole = true;
        for (const CopiedTable& table : kTables) {
            const std::int64_t from = countRows(sqlite, table.name);
            const std::int64_t to = pg.run("SELECT count(*) FROM " + std::string(table.name)).int64(0, 0);
            if (from != to) {
                log("rows of " + std::string(table.name) + " differ: " + std::to_string(from) +
                    " in SQLite, " + std::to_string(to) + " in PostgreSQL");
                whole = false;
            }
        }
        SqliteStorage sqliteStore(SqliteStorageOptions{dataDir});
        const PgResult ids = pg.run("SELECT player_id FROM player_state ORDER BY player_id");
        // 1000 stored states give a step of 5, so rows 0, 5, 10 and so on are compared. With fewer
        // than 200 the division yields 0, and the minimum of 1 keeps the loop moving.
        const std::int64_t step = std::max<std::int64_t>(1, ids.rows() / kSampledPlayers);
        int compared = 0;
        for (int row = 0; row < ids.rows(); row += static_cast<int>(step)) {
            const std::int64_t id = ids.int64(row, 0);
            // Loading through each store's own loadState() also tests that the copied rows can be
            // read back as a state, which the row counts cannot show.
            const PlayerState a =
                sqliteStore.transact([&](StorageTransaction& tx) { return tx.loadState(id); });
            const PlayerState b = target.transact([&](StorageTransaction& tx) { return tx.loadState(id); });
            ++compared;
            if (!sameState(a, b)) {
                log("the state of player " + std::to_string(id) + " differs after the copy");
                whole = false;
            }
        }
        log("compared the states of " + std::to_string(compared) +
            " players: " + (whole ? "the same" : "NOT the same"));
        return whole;
    } catch (const StorageError& e) {
        log(std::string("copy failed, nothing kept in PostgreSQL: ") + e.what());
        return false;
    }
}

}  // namespace nestora::server

/*
 * Drives the SQLite store through its transactions and snapshots, and checks the outcome from
 * outside as well: with raw SQL over a second connection, and with a store reopened on the same
 * folder, which has nothing cached. Changes run in a callback that gets a StorageTransaction; a
 * callback that throws undoes its transaction. A snapshot is taken without one, and a save
 * prepared from it is tied to the version it saw. The upgrade tests open the store with only the
 * first migrations, close it, insert rows of that schema and open it again with the full list.
 */
#include "server/storage/ReplyPacking.h"
#include "server/storage/SchemaSteps.h"
#include "server/storage/SqliteStorage.h"

#include "tests/server/support/TestStores.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <atomic>

#include <array>
#include <functional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace nestora::server;
using nestora::server::test::playerWithMoney;
using nestora::test::TempDir;
using namespace std::string_literals;

// Runs one SQL text on the database file directly, the way an operator's tool would.
std::string rawQuery(const std::filesystem::path& file, const std::string& sql) {
    sqlite3* db = nullptr;
    EXPECT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    std::string result;
    char* error = nullptr;
    // sqlite3_exec runs all statements in the text and calls the lambda once per result row.
    // Values of all rows and columns are joined with '|', so two rows of two columns read as
    // "a|b|c|d". The lambda captures nothing, as it must convert to a C function pointer; the
    // result string travels through the void pointer.
    sqlite3_exec(
        db, sql.c_str(),
        [](void* out, int columns, char** values, char**) {
            auto* text = static_cast<std::string*>(out);
            for (int i = 0; i < columns; ++i) {
                if (!text->empty()) *text += '|';
                *text += values[i] != nullptr ? values[i] : "NULL";
            }
            // Zero lets the query go on; another value would make sqlite3_exec abort.
            return 0;
        },
        &result, &error);
    // An error replaces any rows gathered so far, so a failing statement shows up in the caller's
    // comparison. SQLite allocated the message, hence sqlite3_free.
    if (error != nullptr) {
        result = std::string("error: ") + error;
        sqlite3_free(error);
    }
    sqlite3_close(db);
    return result;
}

// Gives each test its own folder. options() names the same path on every call, so a test can close
// a store and open the next one on the same data.
class SqliteStorageTest : public ::testing::Test {
protected:
    SqliteStorageOptions options() const { return SqliteStorageOptions{dir.path() / "data"}; }

    TempDir dir;
};

TEST_F(SqliteStorageTest, OpensEmptyFolderAtLatestSchemaInWalMode) {
    SqliteStorage storage(options());
    EXPECT_EQ(storage.file(), dir.path() / "data" / "nestora.db");
    EXPECT_TRUE(std::filesystem::exists(storage.file()));
    // The schema version is the number of migrations applied, so a new migration needs no change
    // here.
    EXPECT_EQ(storage.schemaVersion(), static_cast<int>(sqliteMigrations().size()));
    // WAL mode is recorded in the database file, which is why a separate connection sees it too.
    EXPECT_EQ(rawQuery(storage.file(), "PRAGMA journal_mode"), "wal");
}

// A priority the system cannot give (out of the real-time range here, or no right to it) is
// reported, and the store works as it would without one.
TEST_F(SqliteStorageTest, ARefusedThreadPriorityIsReportedAndTheStoreStillWorks) {
    struct Case {
        int priority;
        bool refused;
    };
    // Priority 0 must bring no refusal. 1000 lies far above the real-time range, so it is refused
    // whatever rights the test process has.
    for (const Case c : {Case{0, false}, Case{1000, true}}) {
        SCOPED_TRACE(c.priority);
        // With a folder per case the player count below is 1 each time, not a leftover of the case
        // before.
        TempDir own;
        SqliteStorageOptions asked{own.path() / "data"};
        asked.realtimePriority = c.priority;
        SqliteStorage storage(asked);
        EXPECT_EQ(!storage.priorityRefusal().empty(), c.refused) << storage.priorityRefusal();
        if (c.refused) {
            EXPECT_NE(storage.priorityRefusal().find("real-time priority 1000 refused"), std::string::npos);
        }
        storage.transaction([](StorageTransaction& tx) { tx.findOrCreatePlayerByNetwork("vk", "1", 1); });
        EXPECT_EQ(rawQuery(storage.file(), "SELECT count(*) FROM players"), "1");
    }
}

// Opens one file with three migration lists in turn: two good steps, the same two with a failing
// third, then a mended third.
TEST_F(SqliteStorageTest, EachMigrationIsAppliedWholeOrNotAtAll) {
    const auto file = dir.path() / "data" / "nestora.db";
    constexpr std::array<std::string_view, 2> firstTwo = {
        "CREATE TABLE a (x INTEGER)",
        "CREATE TABLE b (y INTEGER); INSERT INTO b VALUES (1);",
    };
    {
        SqliteStorage storage(options(), firstTwo);
        EXPECT_EQ(storage.schemaVersion(), 2);
    }
    // The third step's CREATE TABLE succeeds before its INSERT fails on a table that does not
    // exist. Table c must therefore be rolled back, and the version must stay at 2.
    constexpr std::array<std::string_view, 3> broken = {
        firstTwo[0], firstTwo[1], "CREATE TABLE c (z INTEGER); INSERT INTO missing VALUES (1);"};
    EXPECT_THROW(SqliteStorage(options(), broken), StorageError);
    EXPECT_EQ(rawQuery(file, "SELECT version FROM schema_version"), "2");
    EXPECT_EQ(rawQuery(file, "SELECT count(*) FROM sqlite_master WHERE name = 'c'"), "0");

    // The store continues from version 2 with the mended step alone. This works only because the
    // failed attempt left no table c behind.
    constexpr std::array<std::string_view, 3> mended = {firstTwo[0], firstTwo[1],
                                                        "CREATE TABLE c (z INTEGER)"};
    SqliteStorage storage(options(), mended);
    EXPECT_EQ(storage.schemaVersion(), 3);
    EXPECT_EQ(rawQuery(file, "SELECT count(*) FROM b"), "1");  // version 2 was not run again
}

TEST_F(SqliteStorageTest, DamagedStoredStateIsRefusedNotTakenAsEmpty) {
    struct Case {
        const char* damage;
        std::string sql;  // "$" stands for the player's id
    };
    // The first and third cases are broken JSON. The list is valid JSON of the wrong shape, so
    // parsing alone would not catch it.
    const std::vector<Case> cases = {
        {"a group cut short", "UPDATE player_state SET user = '{\"money\":' WHERE player_id = $"},
        {"a group that is a list", "UPDATE player_state SET boosters = '[1]' WHERE player_id = $"},
        {"a won level that is not JSON",
         "UPDATE player_levels SET record = '{\"star\":' WHERE player_id = $"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.damage);
        TempDir folder;
        SqliteStorage storage(SqliteStorageOptions{folder.path()});
        // transact hands back what its callback returns, here the new player's id; transaction is
        // the form without a result.
        const auto id = storage.transact([](StorageTransaction& tx) {
            const auto player = tx.findOrCreatePlayerByNetwork("vk", "1", 1);
            PlayerState state;
            // The saved level gives the third case a row in player_levels to damage.
            state.levels.set("1-1", {{"star", 2}});
            tx.saveState(player.id, state, 1);
            return player.id;
        });
        std::string sql = c.sql;
        // Replaces the first '$' only, so each statement may name the player once.
        sql.replace(sql.find('$'), 1, std::to_string(id));
        // changes() must be 1: without it a statement that matched no row would leave the state
        // whole and the case would test nothing.
        EXPECT_EQ(rawQuery(storage.file(), sql + "; SELECT changes()"), "1");
        // The damage came over another connection while this store stayed open, so the load has to
        // notice it instead of reusing the state it saved itself.
        EXPECT_THROW(storage.transaction([&](StorageTransaction& tx) { tx.loadState(id); }), StorageError);
    }
}

}  // namespace

namespace {

// A save prepared from a snapshot goes through only while the player's state is still the
// snapshot's: another save, an undone command or another connection's write in between
// makes it stale, and nothing of it is written.
TEST_F(SqliteStorageTest, PreparedSaveGoesThroughOnlyOnTheStateItWasBuiltFrom) {
    // The prepared save writes money 2, so moneyAfter is 2 exactly when it is expected to go
    // through. The other outcomes, 5, 1 and 9, tell whose value stayed.
    struct Case {
        const char* between;
        std::function<void(SqliteStorage&, std::int64_t)> change;  // what happens after the snapshot
        int moneyAfter;                                            // what the store holds at the end
    };
    const std::vector<Case> cases = {
        {"nothing", [](SqliteStorage&, std::int64_t) {}, 2},
        {"another save",
         [](SqliteStorage& storage, std::int64_t id) {
             storage.transaction([&](StorageTransaction& tx) {
                 PlayerState state = tx.loadState(id);
                 state.user["money"] = 5;
                 tx.saveState(id, state, 2);
             });
         },
         5},
        {"an undone command",
         [](SqliteStorage& storage, std::int64_t) {
             // The callback writes nothing, yet its failure alone makes the earlier snapshot
             // stale: the prepared save is refused and money stays 1.
             EXPECT_THROW(
                 storage.transaction([](StorageTransaction&) { throw std::runtime_error("failed"); }),
                 std::runtime_error);
         },
         1},
        {"another connection's write",
         [](SqliteStorage& storage, std::int64_t id) {
             // This write does not pass through the store's own code, so the store must detect a
             // change made by another connection.
             rawQuery(storage.file(), "UPDATE player_state SET user = '{\"money\":9}' WHERE player_id = " +
                                          std::to_string(id));
         },
         9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.between);
        TempDir folder;
        std::int64_t id = 0;
        {
            // The inner scope closes this store before the folder is opened again below.
            SqliteStorage storage(SqliteStorageOptions{folder.path()});
            id = playerWithMoney(storage, 1);
            EXPECT_FALSE(storage.snapshot("vk", "2")) << "an unknown player has no snapshot";
            auto snapshot = storage.snapshot("vk", "1");
            ASSERT_TRUE(snapshot);
            EXPECT_EQ(snapshot->player.id, id);
            EXPECT_EQ(snapshot->state->user["money"], 1);
            // Works on a copy, because prepareState compares the snapshot's state with the changed
            // one to find the groups to write.
            PlayerState changed = *snapshot->state;
            changed.user["money"] = 2;
            PreparedState prepared = prepareState(*snapshot->state, std::move(changed));
            ASSERT_EQ(prepared.changed.size(), 1u) << "only the user group changed";
            c.change(storage, id);
            // The snapshot's version is the condition of the save. On a mismatch savePreparedState
            // returns false and does not throw, so the transaction itself still ends normally.
            const bool saved = storage.transact([&](StorageTransaction& tx) {
                return tx.savePreparedState(id, snapshot->version, prepared, 3);
            });
            EXPECT_EQ(saved, c.moneyAfter == 2);
            EXPECT_EQ(
                storage.transact([&](StorageTransaction& tx) { return tx.loadState(id); }).user["money"],
                c.moneyAfter);
        }
        // A fresh store has no cached state, so this shows that the file holds the same value the
        // open store reported.
        SqliteStorage reopened(SqliteStorageOptions{folder.path()});
        const PlayerState stored =
            reopened.transact([&](StorageTransaction& tx) { return tx.loadState(id); });
        EXPECT_EQ(stored.user["money"], c.moneyAfter);
    }
}

}  // namespace

namespace {

// A snapshot shows the reply of the player's last recorded command once it is durable; whatever
// takes that record away (an undone command, pruning) takes the copy too.
TEST_F(SqliteStorageTest, SnapshotCarriesTheLastRecordedReplyUntilItIsForgotten) {
    // The two flags differ because the snapshot's copy and the table's row can part: an undone
    // command drops the copy while the row, committed earlier, stays.
    struct Case {
        const char* then;
        std::function<void(SqliteStorage&, std::int64_t)> change;
        bool kept;    // the snapshot still shows the reply
        bool stored;  // the table still holds it
    };
    // Request 7 from "device-b" has a different key than plain 7, so it becomes the last request
    // and both rows are kept. Pruning before 200 removes the record applied at 100, from the table
    // as well as from the snapshot.
    const std::vector<Case> cases = {
        {"nothing", [](SqliteStorage&, std::int64_t) {}, true, true},
        {"the same id from another device recorded",
         [](SqliteStorage& storage, std::int64_t id) {
             storage.transaction([&](StorageTransaction& tx) {
                 tx.recordAppliedCommand(id, RequestKey(7, "device-b"),
                                         AppliedCommand{"buy_life", "reply-of-b", 100, "sig-b"});
             });
         },
         false, true},
        {"older commands pruned",
         [](SqliteStorage& storage, std::int64_t id) {
             storage.transaction([&](StorageTransaction& tx) { tx.forgetAppliedCommandsBefore(200); });
         },
         false, false},
        {"an undone command",
         [](SqliteStorage& storage, std::int64_t) {
             EXPECT_THROW(
                 storage.transaction([](StorageTransaction&) { throw std::runtime_error("failed"); }),
                 std::runtime_error);
         },
         false, true},
    };
    // When a commit counts as durable may depend on the sync setting, so each case runs under
    // both.
    for (const SqliteSync sync : {SqliteSync::Full, SqliteSync::Normal}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.then) + (sync == SqliteSync::Full ? " (full)" : " (normal)"));
            TempDir folder;
            SqliteStorage storage(SqliteStorageOptions{folder.path(), sync});
            const std::int64_t id = playerWithMoney(storage, 1);
            storage.transaction([&](StorageTransaction& tx) {
                tx.recordAppliedCommand(id, 7, AppliedCommand{"buy_booster", "reply-of-7", 100, "sig-7"});
            });
            c.change(storage, id);
            const auto snapshot = storage.snapshot("vk", "1");  // none once the cache was emptied
            if (c.kept) {
                ASSERT_TRUE(snapshot);
                EXPECT_EQ(snapshot->lastRequest, RequestKey(7));
                ASSERT_TRUE(snapshot->lastReply);
                EXPECT_EQ(*snapshot->lastReply, "reply-of-7");
                EXPECT_EQ(snapshot->lastSig, "sig-7");
            } else {
                // No snapshot, another last request or a missing reply all count as forgotten; the
                // caller then has to ask the table.
                EXPECT_FALSE(snapshot && snapshot->lastRequest == RequestKey(7) && snapshot->lastReply);
            }
            // Looks the command up through a transaction, which must find the row even where the
            // snapshot no longer shows it.
            const auto stored =
                storage.transact([&](StorageTransaction& tx) { return tx.findAppliedCommand(id, 7); });
            EXPECT_EQ(stored.has_value(), c.stored);
        }
    }
}

// A reply is not shown while the commit that recorded it is still under way.
TEST_F(SqliteStorageTest, SnapshotTakenDuringTheRecordingTransactionHasNoReply) {
    SqliteStorage storage(options());
    const std::int64_t id = playerWithMoney(storage, 1);
    std::optional<StateSnapshot> during;
    storage.transaction([&](StorageTransaction& tx) {
        tx.recordAppliedCommand(id, 3, AppliedCommand{"end_game", "reply-of-3", 100, "sig-3"});
        // The snapshot is taken inside the callback, so snapshot() has to work while a transaction
        // is open on the same thread.
        during = storage.snapshot("vk", "1");
    });
    ASSERT_TRUE(during);
    // The request is already named but its reply is held back, so a reader can tell that request 3
    // was recorded without sending an answer that a failed commit would take away.
    EXPECT_EQ(during->lastRequest, RequestKey(3));
    EXPECT_FALSE(during->lastReply);
    const auto after = storage.snapshot("vk", "1");
    ASSERT_TRUE(after && after->lastReply);
    EXPECT_EQ(*after->lastReply, "reply-of-3");
}

// Device keys bound before the store knew of network proofs keep logging in, and a proved
// login can tell them from the ones a proof came with.
TEST_F(SqliteStorageTest, DeviceKeysBoundBeforeProofsWereKeptReadAsUnproved) {
    const auto migrations = sqliteMigrations();
    // Six steps build the old schema and at least one more must follow, or the second opening
    // would upgrade nothing. The check also keeps first(6) within the list.
    ASSERT_GE(migrations.size(), 7u);
    { SqliteStorage storage(options(), migrations.first(6)); }
    const auto file = dir.path() / "data" / "nestora.db";
    // The old schema's key row says nothing about a proof; the upgrade has to give it a value that
    // reads as Unproved.
    rawQuery(
        file,
        "INSERT INTO players (id, network, network_user_id, created, login_secret) VALUES (1, 'vk', '1', 1, "
        "'k');"
        "INSERT INTO player_device_keys (player_id, key_hash, bound) VALUES (1, 'old-device', 1)");
    SqliteStorage storage(options());
    storage.transaction([](StorageTransaction& tx) {
        EXPECT_EQ(tx.deviceKeyBinding(1, "old-device"), DeviceKeyBinding::Unproved);
        EXPECT_FALSE(tx.onlyProvedDeviceKeys(1));
        // Binds the same key twice, first with a proof and then without. The second call must not
        // turn Proved back into Unproved.
        tx.bindDeviceKey(1, "new-device", 2, true);
        tx.bindDeviceKey(1, "new-device", 3, false);
        EXPECT_EQ(tx.deviceKeyBinding(1, "new-device"), DeviceKeyBinding::Proved)
            << "a proof is never taken back";
        // Only old-device is removed, so the count is 1. The proved key stays, and
        // onlyProvedDeviceKeys turns from false to true.
        EXPECT_EQ(tx.unbindUnprovedDeviceKeys(1), 1);
        EXPECT_EQ(tx.deviceKeyBinding(1, "old-device"), DeviceKeyBinding::None);
        EXPECT_TRUE(tx.onlyProvedDeviceKeys(1));
    });
}

// Rows written by an older program are written here with SQL of that schema: the program's own
// statements speak only the latest one.
TEST_F(SqliteStorageTest, AppliedCommandsRecordedBeforeTheRowIdTableAreKept) {
    const auto migrations = sqliteMigrations();
    ASSERT_GE(migrations.size(), 3u);
    { SqliteStorage storage(options(), migrations.first(2)); }
    const auto file = dir.path() / "data" / "nestora.db";
    // SQLite's printf repeats the character as often as the precision says, so command 4 gets a
    // reply of 30000 letters without a huge literal. Command 5 has a short one, so both sizes go
    // through the upgrade.
    rawQuery(file,
             "INSERT INTO players (id, network, network_user_id, created) VALUES (1, 'vk', '1', 1);"
             "INSERT INTO applied_commands (player_id, rid, act, reply, applied, sig) VALUES "
             "(1, 4, 'end_game', printf('%.*c', 30000, 'r'), 100, 'sig-4'), "
             "(1, 5, 'buy_booster', 'reply-of-5', 101, 'sig-5')");
    SqliteStorage storage(options());
    EXPECT_EQ(storage.schemaVersion(), static_cast<int>(migrations.size()));
    // Reads the moved rows with today's statements: reply, signature, act and time must all have
    // survived.
    const auto four = storage.transact([&](StorageTransaction& tx) { return tx.findAppliedCommand(1, 4); });
    ASSERT_TRUE(four);
    EXPECT_EQ(four->reply, std::string(30000, 'r'));
    EXPECT_EQ(four->sig, "sig-4");
    const auto five = storage.transact([&](StorageTransaction& tx) { return tx.findAppliedCommand(1, 5); });
    ASSERT_TRUE(five);
    EXPECT_EQ(five->act, "buy_booster");
    EXPECT_EQ(five->applied, 101);
    // The key still refuses a second record of the same id.
    EXPECT_THROW(storage.transaction([&](StorageTransaction& tx) {
        tx.recordAppliedCommand(1, 5, AppliedCommand{"buy_booster", "again", 102, "sig-5"});
    }),
                 StorageError);
}

// Before the won levels had rows of their own they were one JSON column of the state.
TEST_F(SqliteStorageTest, WonLevelsStoredAsOneColumnMoveIntoRows) {
    const auto migrations = sqliteMigrations();
    ASSERT_GE(migrations.size(), 4u);
    { SqliteStorage storage(options(), migrations.first(3)); }
    const auto file = dir.path() / "data" / "nestora.db";
    // Player 1 has four entries, two of which are a number and a string instead of objects; they
    // must move unchanged too. Player 2 has an empty column, which must load as an empty object.
    rawQuery(file,
             "INSERT INTO players (id, network, network_user_id, created) VALUES (1, 'vk', '1', 1), (2, "
             "'vk', '2', 1);"
             "INSERT INTO player_state (player_id, user, levels, updated) VALUES "
             "(1, '{\"money\":5}', '{\"1-1\":{\"star\":3,\"score\":900},\"1-2\":{\"star\":1},"
             "\"odd\":7,\"text\":\"x\"}', 1), (2, '{}', '{}', 1)");
    SqliteStorage storage(options());
    const PlayerState one = storage.transact([](StorageTransaction& tx) { return tx.loadState(1); });
    EXPECT_EQ(one.user["money"], 5);
    EXPECT_EQ(one.levels,
              nlohmann::json::parse(R"({"1-1":{"star":3,"score":900},"1-2":{"star":1},"odd":7,"text":"x"})"));
    EXPECT_EQ(storage.transact([](StorageTransaction& tx) { return tx.loadState(2); }).levels,
              nlohmann::json::object());
    // One row per entry, the odd ones included.
    EXPECT_EQ(rawQuery(file, "SELECT count(*) FROM player_levels WHERE player_id = 1"), "4");
    // The old column must be gone after the move, so that the levels are kept in one place only.
    EXPECT_EQ(rawQuery(file, "SELECT count(*) FROM pragma_table_info('player_state') WHERE name = 'levels'"),
              "0");
}

// A save writes the won levels that changed and removes those that went; the rest stay.
TEST_F(SqliteStorageTest, WonLevelsAreRowsOfTheirOwn) {
    std::int64_t id = 0;
    const auto file = dir.path() / "data" / "nestora.db";
    {
        SqliteStorage storage(options());
        id = storage.transact([](StorageTransaction& tx) {
            const auto player = tx.findOrCreatePlayerByNetwork("vk", "1", 1);
            PlayerState state = tx.loadState(player.id);
            state.levels =
                nlohmann::json{{"1-1", {{"star", 1}}}, {"1-2", {{"star", 2}}}, {"1-3", {{"star", 3}}}};
            tx.saveState(player.id, state, 1);
            return player.id;
        });
        // One save covers the ways a level can fare: 1-1 changes, 1-2 goes, 2-1 is new and 1-3 is
        // left alone.
        storage.transaction([&](StorageTransaction& tx) {
            PlayerState state = tx.loadState(id);
            state.levels.set("1-1", {{"star", 3}});
            state.levels.erase("1-2");
            state.levels.set("2-1", {{"star", 1}});
            tx.saveState(id, state, 2);
        });
    }
    // The inner query sorts the rows before group_concat joins them, which gives the text a fixed
    // order to compare.
    EXPECT_EQ(rawQuery(file,
                       "SELECT group_concat(level_key || '=' || record, ' ') FROM "
                       "(SELECT * FROM player_levels ORDER BY level_key)"),
              R"(1-1={"star":3} 1-3={"star":3} 2-1={"star":1})");
    // A reopened store must build the levels from the rows, as it has no state of its own yet.
    SqliteStorage reopened(options());
    const PlayerState loaded = reopened.transact([&](StorageTransaction& tx) { return tx.loadState(id); });
    EXPECT_EQ(loaded.levels,
              nlohmann::json({{"1-1", {{"star", 3}}}, {"1-3", {{"star", 3}}}, {"2-1", {{"star", 1}}}}));
}

// Old records go oldest first, any player's, a batch at a time; younger ones stay.

// Long replies are stored packed, short ones as they are; both read back byte for byte, and
// a reply the caller packed already is stored as it came.
TEST_F(SqliteStorageTest, LongRepliesAreStoredPackedAndReadBackWhole) {
    // 2000 pieces of 19 or 20 characters make 38460 in all. They repeat heavily, so the packed
    // form has to fit in under 4000 bytes.
    std::string longReply;
    for (int i = 0; i < 2000; ++i) longReply += "{\"loc\":" + std::to_string(i % 13) + ",\"star\":3},";
    const std::string shortReply = "eyJ1c2VyIjp7fX0=";
    const auto file = dir.path() / "data" / "nestora.db";
    std::int64_t id = 0;
    {
        SqliteStorage storage(options());
        id = playerWithMoney(storage, 1);
        storage.transaction([&](StorageTransaction& tx) {
            tx.recordAppliedCommand(id, 1, AppliedCommand{"end_game", longReply, 5, "s1"});
            tx.recordAppliedCommand(id, 2, AppliedCommand{"refresh_money", shortReply, 5, "s2"});
            // This command brings its packed form along. The added "!" makes its reply differ from
            // that of command 1, so mixing the two up would show.
            tx.recordAppliedCommand(
                id, 3, AppliedCommand{"end_game", longReply + "!", 5, "s3", packReply(longReply + "!")});
        });
    }
    // Four values per row: rid, length of the plain reply, whether the packed one is missing,
    // whether it is under 4000 bytes. Commands 1 and 3 read 0, 0, 1: plain column empty, packed
    // form small. Command 2 reads 16, 1, NULL, as the length of NULL compares to NULL.
    EXPECT_EQ(rawQuery(file,
                       "SELECT rid, length(reply), packed_reply IS NULL, length(packed_reply) < 4000 "
                       "FROM applied_commands ORDER BY rid"),
              "1|0|0|1|2|16|1|NULL|3|0|0|1");
    // Read from the disk, not from the cache of the last command.
    SqliteStorage reopened(options());
    reopened.transaction([&](StorageTransaction& tx) {
        EXPECT_EQ(tx.findAppliedCommand(id, 1)->reply, longReply);
        EXPECT_EQ(tx.findAppliedCommand(id, 2)->reply, shortReply);
        EXPECT_EQ(tx.findAppliedCommand(id, 3)->reply, longReply + "!");
    });
    // Command 1 was read whole a moment ago, so the error shows that the damaged row is read again
    // and refused, not answered from memory.
    rawQuery(file, "UPDATE applied_commands SET packed_reply = x'ff00ff00ff' WHERE rid = 1");
    EXPECT_THROW(reopened.transaction([&](StorageTransaction& tx) { tx.findAppliedCommand(id, 1); }),
                 StorageError);
}

}  // namespace

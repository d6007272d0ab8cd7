/*
 * Runs one set of behaviour tests over the Storage interface, once for each store kind given as
 * the test parameter. A test opens a store from the fixture, works through transactions and checks
 * the outcome in a later transaction or with query(), which uses a connection of its own and so
 * sees what was committed. Closing a store and opening it again shows what survived outside its
 * memory. Much here rests on a transaction being all or nothing, also when commands run side by
 * side.
 */
#include "server/storage/PgConnection.h"
#include "server/storage/PgStorage.h"
#include "server/storage/SchemaSteps.h"
#include "server/storage/SqliteStorage.h"

#include "tests/server/support/TestStores.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <array>
#include <atomic>
#include <exception>
#include <functional>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

// What every store does, run against SQLite and PostgreSQL alike.

namespace {

using namespace nestora::server;
using nestora::server::test::playerWithMoney;
using nestora::server::test::StoreKind;
using nestora::server::test::TestStore;
using nestora::test::TempDir;
using namespace std::string_literals;

// The test of forgetting old commands computes its numbers from the SQLite constant for both
// stores, so the two must stay equal.
static_assert(SqliteStorage::kForgetBatch == PgStorage::kForgetBatch);

// The fixture ties a test to one database: the folder and the TestStore live as long as the test,
// while a Storage from open() may be closed and opened again on the same data.
class StoreTest : public ::testing::TestWithParam<StoreKind> {
protected:
    // A skip raised in SetUp keeps the test body from running, so the tests need no check of their
    // own for a store that cannot be reached.
    void SetUp() override {
        if (!store.available()) GTEST_SKIP() << store.whyNot();
    }
    // The caller owns the result, and destroying it closes the store. Data written through an
    // earlier one is found again by the next, which the reopening tests rely on.
    std::unique_ptr<Storage> open() const { return store.open(); }
    // The two stores have separate migration lists. A fully migrated database is expected to
    // report the length of its own list as its schema version.
    int migrationCount() const {
        return static_cast<int>(GetParam() == StoreKind::Sqlite ? sqliteMigrations().size()
                                                                : postgresqlMigrations().size());
    }
    /// One SQL text on the database directly, as an operator's tool would: the columns of
    /// every row joined by "|".
    std::string query(const std::string& sql) const {
        std::string result;
        const auto add = [&](const std::string& value) { result += (result.empty() ? "" : "|") + value; };
        if (GetParam() == StoreKind::Postgresql) {
            // A separate connection sees none of the store's uncommitted changes, so a row counted
            // here has been committed.
            PgConnection db(store.url());
            const PgResult rows = db.run(sql);
            for (int row = 0; row < rows.rows(); ++row)
                for (int column = 0; column < rows.columns(); ++column)
                    add(rows.isNull(row, column) ? "NULL" : rows.text(row, column));
            return result;
        }
        sqlite3* db = nullptr;
        EXPECT_EQ(sqlite3_open((dir.path() / "data" / "nestora.db").c_str(), &db), SQLITE_OK);
        // A reader beside a working store may find the log's locks taken for a moment, as any
        // operator's tool would: it waits for them.
        sqlite3_busy_timeout(db, 10000);
        sqlite3_stmt* statement = nullptr;
        // A statement that returns no rows works as well: the first step of an UPDATE ends with
        // SQLITE_DONE and the result stays empty.
        EXPECT_EQ(sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr), SQLITE_OK)
            << sqlite3_errmsg(db);
        int stepped = SQLITE_ROW;
        // The last step result is kept so that the check after the loop can tell the normal end
        // from an error that cut the rows short.
        while ((stepped = sqlite3_step(statement)) == SQLITE_ROW)
            for (int column = 0; column < sqlite3_column_count(statement); ++column) {
                // SQLite gives a null pointer for an SQL NULL, and the text it returns stays valid
                // only until the next step, so add() copies it at once.
                const auto* text = sqlite3_column_text(statement, column);
                add(text != nullptr ? reinterpret_cast<const char*>(text) : "NULL");
            }
        EXPECT_EQ(stepped, SQLITE_DONE) << sqlite3_errmsg(db);
        // The statement has to go first: sqlite3_close refuses to close a connection that still
        // has an unfinalized one.
        sqlite3_finalize(statement);
        sqlite3_close(db);
        return result;
    }

    // Declared before the store because members are initialised in this order and the store's path
    // is taken from the folder. Destruction runs the other way, so the store goes first.
    TempDir dir;
    TestStore store{GetParam(), dir.path() / "data"};
};

TEST_P(StoreTest, ReopeningKeepsDataAndMigratesNothingTwice) {
    std::int64_t playerId = 0;
    {
        auto opened = open();
        Storage& storage = *opened;
        playerId = storage.transact(
            [](StorageTransaction& tx) { return tx.findOrCreatePlayerByNetwork("vk", "42", 1000).id; });
    }
    // Two rounds, so that opening is tried on a database that an earlier reopening has already
    // handled.
    for (int i = 0; i < 2; ++i) {
        auto opened = open();
        Storage& storage = *opened;
        EXPECT_EQ(storage.schemaVersion(), static_cast<int>(migrationCount()));
        // The time passed differs from the first call's 1000. Getting 1000 back shows that the
        // player was found and neither created again nor restamped.
        const auto player = storage.transact(
            [](StorageTransaction& tx) { return tx.findOrCreatePlayerByNetwork("vk", "42", 2000); });
        EXPECT_EQ(player.id, playerId);
        EXPECT_EQ(player.created, 1000);
    }
    EXPECT_EQ(query("SELECT count(*) FROM players"), "1");
    EXPECT_EQ(query("SELECT count(*) FROM schema_version"), "1");
}

TEST_P(StoreTest, FailedWorkLeavesNothingBehind) {
    auto opened = open();
    Storage& storage = *opened;
    // The exception thrown by the work must reach the caller after the rollback. The player, the
    // state and the command record were written before it, so all three have something to undo.
    EXPECT_THROW(storage.transaction([](StorageTransaction& tx) {
        const auto player = tx.findOrCreatePlayerByNetwork("ok", "7", 1);
        PlayerState state;
        state.user["money"] = 500;
        tx.saveState(player.id, state, 1);
        tx.recordAppliedCommand(player.id, 1, {"buy_life", "reply", 1});
        throw std::runtime_error("command failed");
    }),
                 std::runtime_error);

    // Looked up through the same store first, so a player remembered in memory would show as well
    // as one left in the database; the queries then check the tables.
    storage.transaction(
        [](StorageTransaction& tx) { EXPECT_FALSE(tx.findPlayerByNetwork("ok", "7").has_value()); });
    EXPECT_EQ(query("SELECT count(*) FROM player_state"), "0");
    EXPECT_EQ(query("SELECT count(*) FROM applied_commands"), "0");
}

TEST_P(StoreTest, NestedTransactionIsRefusedAndOuterStillCommits) {
    auto opened = open();
    Storage& storage = *opened;
    storage.transaction([&](StorageTransaction& tx) {
        tx.findOrCreatePlayerByNetwork("vk", "1", 1);
        // The refusal is caught inside the outer work, which then ends normally and has to commit
        // its player. The refused attempt must not spoil the transaction it was made in.
        EXPECT_THROW(storage.transaction([](StorageTransaction&) {}), StorageError);
    });
    EXPECT_EQ(query("SELECT count(*) FROM players"), "1");
}

TEST_P(StoreTest, RepeatedCommandFindsItsStoredReply) {
    auto opened = open();
    Storage& storage = *opened;
    const auto players = storage.transact([](StorageTransaction& tx) {
        const auto a = tx.findOrCreatePlayerByNetwork("vk", "1", 1).id;
        const auto b = tx.findOrCreatePlayerByNetwork("vk", "2", 1).id;
        // The reply ends in a newline on purpose: a repeated command has to get its stored text
        // back unchanged to the last character.
        tx.recordAppliedCommand(a, 7, {"buy_booster", "eyJ1c2VyIjp7fX0=\n", 100});
        return std::pair(a, b);
    });
    const auto first = players.first;
    const auto second = players.second;
    storage.transaction([&](StorageTransaction& tx) {
        const auto found = tx.findAppliedCommand(first, 7);
        ASSERT_TRUE(found.has_value());
        EXPECT_EQ(found->act, "buy_booster");
        EXPECT_EQ(found->reply, "eyJ1c2VyIjp7fX0=\n");
        EXPECT_EQ(found->applied, 100);
        EXPECT_FALSE(tx.findAppliedCommand(first, 8).has_value());
        EXPECT_FALSE(tx.findAppliedCommand(second, 7).has_value());  // another player's rid 7 is its own
    });
    // The first record is valid by itself, but it shares the transaction with the refused
    // duplicate and so must vanish with it.
    EXPECT_THROW(storage.transaction([&](StorageTransaction& tx) {
        tx.recordAppliedCommand(second, 7, {"buy_life", "other", 101});  // allowed: different player
        tx.recordAppliedCommand(first, 7, {"buy_life", "other", 101});   // same command twice: refused
    }),
                 StorageError);
    storage.transaction([&](StorageTransaction& tx) {
        EXPECT_EQ(tx.findAppliedCommand(first, 7)->reply, "eyJ1c2VyIjp7fX0=\n");
        EXPECT_FALSE(tx.findAppliedCommand(second, 7).has_value());  // rolled back with the failure
    });
}

TEST_P(StoreTest, TransactionsFromManyThreadsRunOneAtATime) {
    auto opened = open();
    Storage& storage = *opened;
    const auto id = storage.transact(
        [](StorageTransaction& tx) { return tx.findOrCreatePlayerByNetwork("vk", "1", 1).id; });
    // Read-modify-write of one counter: an interleaving would lose increments.
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&storage, id] {
            for (int i = 0; i < 50; ++i) {
                storage.transaction([id](StorageTransaction& tx) {
                    PlayerState state = tx.loadState(id);
                    // A new player's state has no money yet, so the counter starts from the
                    // default 0. Four threads adding 50 each must reach 200.
                    state.user["money"] = state.user.value("money", 0) + 1;
                    tx.saveState(id, state, 1);
                });
            }
        });
    }
    for (auto& thread : threads) thread.join();
    EXPECT_EQ(
        storage.transact([id](StorageTransaction& tx) { return tx.loadState(id).user["money"].get<int>(); }),
        200);
}

TEST_P(StoreTest, AFailingCommandAmongConcurrentOnesUndoesOnlyItsOwnWork) {
    auto opened = open();
    Storage& storage = *opened;
    const auto id = storage.transact(
        [](StorageTransaction& tx) { return tx.findOrCreatePlayerByNetwork("vk", "1", 1).id; });
    // Commands running side by side share commits; every third one fails after its change.
    std::atomic<int> failed{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < 30; ++i) {
                // The index runs from 0 to 239 over all threads, and 80 of those numbers divide by
                // 3. So 80 commands fail and 160 increments are kept.
                const bool fails = (t * 30 + i) % 3 == 0;
                try {
                    storage.transaction([&](StorageTransaction& tx) {
                        PlayerState state = tx.loadState(id);
                        state.user["money"] = state.user.value("money", 0) + 1;
                        tx.saveState(id, state, 1);
                        // With i below 30 the ids t * 100 + i never repeat between threads, so
                        // each kept command leaves one row of its own and the rows can be counted
                        // against the counter.
                        tx.findOrCreatePlayerByNetwork("ok", std::to_string(t * 100 + i), 1);
                        // Thrown after both changes, so the failing command has work to undo while
                        // its neighbours may be waiting for the same commit.
                        if (fails) throw std::runtime_error("refused");
                    });
                } catch (const std::runtime_error&) {
                    ++failed;
                }
            }
        });
    }
    for (auto& thread : threads) thread.join();
    EXPECT_EQ(failed.load(), 80);
    EXPECT_EQ(
        storage.transact([id](StorageTransaction& tx) { return tx.loadState(id).user["money"].get<int>(); }),
        160);
    EXPECT_EQ(query("SELECT count(*) FROM players WHERE network = 'ok'"), "160");
}

// Queued transactions run as the waiting ones do and are each answered once: after their commit
// (what they wrote is visible to another connection by then), a failing one with its own failure
// and nothing of it kept. Closing the store answers every one it still holds.
TEST_P(StoreTest, QueuedTransactionsAreAnsweredOnceEachAfterTheirCommit) {
    constexpr int kQueued = 60;
    struct Answer {
        int times = 0;
        std::string error;
        std::string stored;  // the rows of its player another connection saw when it was answered
    };
    // The mutex and the answers are declared outside the store's block because the callbacks hold
    // references to them and may still run while the store is closing.
    std::mutex mutex;
    std::vector<Answer> answers(kQueued);
    {
        auto opened = open();
        Storage& storage = *opened;
        for (int i = 0; i < kQueued; ++i) {
            // One in three fails: numbers 2, 5, 8 and so on, 20 of the 60, which leaves 40
            // players.
            const bool fails = i % 3 == 2;
            storage.queueTransaction(
                [i, fails](StorageTransaction& tx) {
                    tx.findOrCreatePlayerByNetwork("ok", std::to_string(i), 1);
                    if (fails) throw std::runtime_error("refused " + std::to_string(i));
                },
                [&, i](const std::exception_ptr& error) {
                    // Read before the lock is taken, so callbacks do not wait for each other's
                    // database reads. The count is 1 only if the player's commit came before this
                    // answer.
                    const std::string stored = query(
                        "SELECT count(*) FROM players WHERE network_user_id = '" + std::to_string(i) + "'");
                    std::lock_guard lock(mutex);
                    Answer& answer = answers[static_cast<size_t>(i)];
                    ++answer.times;
                    answer.stored = stored;
                    try {
                        // A null pointer means success and must not be rethrown. Otherwise
                        // rethrowing is the way to get at the message inside.
                        if (error) std::rethrow_exception(error);
                    } catch (const std::exception& e) {
                        answer.error = e.what();
                    }
                });
        }
    }
    // The store is gone by now and has answered everything it held, so the answers are read
    // without the lock. A count of 0 would be a lost answer, 2 a repeated one.
    for (int i = 0; i < kQueued; ++i) {
        SCOPED_TRACE(i);
        const bool fails = i % 3 == 2;
        const Answer& answer = answers[static_cast<size_t>(i)];
        EXPECT_EQ(answer.times, 1);
        EXPECT_EQ(answer.error, fails ? "refused " + std::to_string(i) : "");
        EXPECT_EQ(answer.stored, fails ? "0" : "1");
    }
    EXPECT_EQ(query("SELECT count(*) FROM players WHERE network = 'ok'"), std::to_string(kQueued / 3 * 2));
}

TEST_P(StoreTest, CommandLogNeedsAnExistingPlayer) {
    auto opened = open();
    Storage& storage = *opened;
    EXPECT_THROW(storage.transaction([](StorageTransaction& tx) {
        // The database is new and holds no players, so the id 12345 belongs to nobody and the
        // record must be refused, not kept without an owner.
        tx.recordAppliedCommand(12345, 1, {"x", "y", 0});
    }),
                 StorageError);
}

TEST_P(StoreTest, ValuesWithSqlMetacharactersRoundTrip) {
    // The texts hold quotes, parameter markers and LIKE wildcards. The s suffix on the last one
    // matters: it keeps the length, where a plain literal turned into a string would end at the
    // NUL.
    const std::array<std::string, 5> nasty = {"1'; DROP TABLE players; --", "\" OR \"1\"=\"1",
                                              "?1 ?2 :name @x $y", "percent % and _ underscore",
                                              "nul\0inside \xD0\x9F\xF0\x9F\x90\xA6"s};
    auto opened = open();
    Storage& storage = *opened;
    std::size_t stored = 0;
    for (const auto& text : nasty) {
        // PostgreSQL text holds no NUL character: such a value is refused, never cut short.
        if (GetParam() == StoreKind::Postgresql && text.find('\0') != std::string::npos) {
            EXPECT_THROW(storage.transaction(
                             [&](StorageTransaction& tx) { tx.findOrCreatePlayerByNetwork(text, text, 5); }),
                         StorageError);
            continue;
        }
        // Counts the values that were accepted: all 5 on SQLite, and 4 on PostgreSQL, where the
        // one with the NUL is refused.
        ++stored;
        storage.transaction([&](StorageTransaction& tx) {
            const auto player = tx.findOrCreatePlayerByNetwork(text, text, 5);
            EXPECT_EQ(player.networkUserId, text);
            tx.setPlayerDevice(player.id, text, text);
            PlayerState state;
            state.user["name"] = text;
            // Here the text is the key of a level and not just a value, so names have to survive
            // as well.
            state.levels.set(text, 3);
            tx.saveState(player.id, state, 5);
            // Command number 1 is used for every text without a clash, because a command is
            // identified together with its player and each text has its own.
            tx.recordAppliedCommand(player.id, 1, {text, text, 5});
            tx.saveMobProgress(MobProgress{text, text, {{"c", text}}, false, 5});
            tx.savePushToken(PushToken{text, text, text, text, text, text, text, text, text, 5});
            EXPECT_TRUE(tx.addBugReport(BugReportFile{text, 10, 5}));
        });
        // Read back in a new transaction, after the commit, through look-ups that take the same
        // text as their search value.
        storage.transaction([&](StorageTransaction& tx) {
            const auto player = tx.findPlayerByNetwork(text, text);
            ASSERT_TRUE(player.has_value()) << text;
            EXPECT_EQ(player->deviceId, text);
            EXPECT_EQ(player->achievementsId, text);
            const PlayerState state = tx.loadState(player->id);
            EXPECT_EQ(state.user["name"], text);
            EXPECT_EQ(state.levels.at(text), 3);
            EXPECT_EQ(tx.findAppliedCommand(player->id, 1)->reply, text);
            EXPECT_EQ(tx.findMobProgressByDevice(text)->progress["c"], text);
            EXPECT_EQ(tx.findMobProgressByAchievements(text)->deviceId, text);
            const auto tokens = tx.pushTokensOf(text, text);
            ASSERT_EQ(tokens.size(), 1u);
            EXPECT_EQ(tokens[0].birthDate, text);
            EXPECT_EQ(tx.findBugReport(text)->name, text);
        });
    }
    EXPECT_EQ(query("SELECT count(*) FROM players"), std::to_string(stored));
}

TEST_P(StoreTest, DevicePlayersAreSeparateFromNetworkPlayers) {
    auto opened = open();
    Storage& storage = *opened;
    storage.transaction([](StorageTransaction& tx) {
        const auto device = tx.findOrCreatePlayerByDevice("udid-1", 10);
        EXPECT_FALSE(device.network.has_value());
        EXPECT_EQ(device.deviceId, "udid-1");
        // The second look-up finds the existing player, so its time of 20 creates nothing.
        EXPECT_EQ(tx.findOrCreatePlayerByDevice("udid-1", 20).id, device.id);

        const auto network = tx.findOrCreatePlayerByNetwork("ok", "9", 30);
        // Now two players carry the same device id. A look-up by device must still give the one
        // without a network, or a device player would turn into someone's network account.
        tx.setPlayerDevice(network.id, "udid-1", std::nullopt);
        EXPECT_NE(network.id, device.id);
        EXPECT_EQ(tx.findOrCreatePlayerByDevice("udid-1", 40).id,
                  device.id);  // still the device's own player

        tx.setPlayerDevice(network.id, std::nullopt, "gc-5");  // an absent id leaves the stored one
        const auto updated = tx.findPlayer(network.id);
        ASSERT_TRUE(updated.has_value());
        EXPECT_EQ(updated->deviceId, "udid-1");
        EXPECT_EQ(updated->achievementsId, "gc-5");
        // An unknown player id is an error and not an update that quietly touches no rows.
        EXPECT_THROW(tx.setPlayerDevice(99999, "x", "y"), StorageError);
    });
}

TEST_P(StoreTest, StateGroupsSaveAndLoadWhole) {
    auto opened = open();
    Storage& storage = *opened;
    const auto id = storage.transact([](StorageTransaction& tx) {
        const auto player = tx.findOrCreatePlayerByNetwork("vk", "1", 1);
        // A player with nothing saved loads as empty objects and not as JSON nulls, so callers can
        // read and set keys without a check first.
        const PlayerState empty = tx.loadState(player.id);
        EXPECT_EQ(empty.user, nlohmann::json::object());
        EXPECT_EQ(empty.extra, nlohmann::json::object());
        PlayerState state;
        state.user = {{"money", 120}, {"life", 5}};
        state.levels = nlohmann::json{{"1_1", {{"score", 900}, {"star", 3}}}};
        state.boosters = {{"3", 2}};
        state.amulets = {{"4", true}};
        state.pet = {{"name", "Kesha"}};
        state.social = {{"mail_in", nlohmann::json::array()}};
        state.extra = {{"wheel", {{"count", 1}}}};
        tx.saveState(player.id, state, 1);
        state.user["money"] = 80;  // a second save in the same command replaces the first
        tx.saveState(player.id, state, 2);
        return player.id;
    });
    // Loaded in a transaction of its own, so the values are those that the saving one committed.
    const PlayerState loaded = storage.transact([&](StorageTransaction& tx) { return tx.loadState(id); });
    EXPECT_EQ(loaded.user["money"], 80);
    EXPECT_EQ(loaded.levels.at("1_1")["star"], 3);
    EXPECT_EQ(loaded.boosters["3"], 2);
    EXPECT_EQ(loaded.amulets["4"], true);
    EXPECT_EQ(loaded.pet["name"], "Kesha");
    EXPECT_TRUE(loaded.social["mail_in"].is_array());
    EXPECT_EQ(loaded.extra["wheel"]["count"], 1);
}

TEST_P(StoreTest, MobProgressIsFoundByDeviceAndByAchievements) {
    auto opened = open();
    Storage& storage = *opened;
    storage.transaction([](StorageTransaction& tx) {
        // Two devices share gc-1, which is allowed: a row belongs to its device, and a look-up by
        // achievements has to choose among several.
        tx.saveMobProgress(MobProgress{"udid-old", "gc-1", {{"c", 10}}, false, 100});
        tx.saveMobProgress(MobProgress{"udid-new", "gc-1", {{"c", 20}}, false, 200});
        tx.saveMobProgress(MobProgress{"udid-solo", std::nullopt, {{"c", 30}}, false, 300});
    });
    storage.transaction([](StorageTransaction& tx) {
        EXPECT_EQ(tx.findMobProgressByDevice("udid-old")->progress["c"], 10);
        EXPECT_EQ(tx.findMobProgressByAchievements("gc-1")->deviceId, "udid-new");  // the latest save
        EXPECT_FALSE(tx.findMobProgressByDevice("udid-solo")->achievementsId.has_value());
        EXPECT_FALSE(tx.findMobProgressByAchievements("gc-2").has_value());
        EXPECT_FALSE(tx.findMobProgressByDevice("nobody").has_value());

        // With the time 400 this row becomes the latest of gc-1, ahead of udid-new at 200, so the
        // look-up by achievements changes over to udid-old.
        tx.saveMobProgress(
            MobProgress{"udid-old", "gc-1", {{"c", 15}}, true, 400});  // replaces the device's row
        const auto replaced = tx.findMobProgressByDevice("udid-old");
        EXPECT_EQ(replaced->progress["c"], 15);
        EXPECT_TRUE(replaced->migrated);
        EXPECT_EQ(tx.findMobProgressByAchievements("gc-1")->deviceId, "udid-old");
    });
}

TEST_P(StoreTest, BugReportNamesAreNeverReused) {
    auto opened = open();
    Storage& storage = *opened;
    storage.transaction([](StorageTransaction& tx) {
        EXPECT_TRUE(tx.addBugReport(BugReportFile{"logs/2026_12_26/p1.txt", 100, 1}));
        // A taken name is reported by returning false and not by throwing, and the first row
        // stays: the size is still 100, not 999. On PostgreSQL a failed statement would block the
        // rest of the transaction, yet the look-ups below must go on working.
        EXPECT_FALSE(tx.addBugReport(BugReportFile{"logs/2026_12_26/p1.txt", 999, 2}));
        EXPECT_EQ(tx.findBugReport("logs/2026_12_26/p1.txt")->size, 100);
        EXPECT_FALSE(tx.findBugReport("logs/2026_12_26/p2.txt").has_value());
    });
}

TEST_P(StoreTest, PushTokenIsReplacedBySameToken) {
    auto opened = open();
    Storage& storage = *opened;
    storage.transaction([](StorageTransaction& tx) {
        tx.savePushToken(PushToken{"tok-a", "vk", "1", "web", "3", "Ann", "1", "1.1.1990", "ru", 10});
        tx.savePushToken(PushToken{"tok-b", "vk", "1", "web", "3", "Ann", "1", "1.1.1990", "ru", 20});
        // Saving tok-a again updates its row and its time. At 30 it now stands before tok-b at 20,
        // though it was first saved earlier.
        tx.savePushToken(PushToken{"tok-a", "vk", "1", "web", "4", "Ann", "1", "1.1.1990", "en", 30});
        const auto tokens = tx.pushTokensOf("vk", "1");
        ASSERT_EQ(tokens.size(), 2u);
        EXPECT_EQ(tokens[0].token, "tok-a");  // most recent first
        EXPECT_EQ(tokens[0].language, "en");
        EXPECT_EQ(tokens[1].token, "tok-b");
        // The user id alone does not select tokens: user 1 of another network has none.
        EXPECT_TRUE(tx.pushTokensOf("ok", "1").empty());
    });
}

TEST_P(StoreTest, UndoneSaveIsNotSeenByTheNextCommand) {
    auto opened = open();
    Storage& storage = *opened;
    const auto id = playerWithMoney(storage, 1);
    EXPECT_THROW(storage.transaction([&](StorageTransaction& tx) {
        PlayerState state = tx.loadState(id);
        state.user["money"] = 2;
        tx.saveState(id, state, 2);
        throw std::runtime_error("the command failed after saving");
    }),
                 std::runtime_error);
    // The state must be back at 1 everywhere the store may look, in the database and in anything
    // it remembers from the failed command.
    EXPECT_EQ(storage.transact([&](StorageTransaction& tx) { return tx.loadState(id); }).user["money"], 1);
}

TEST_P(StoreTest, SavingOneChangedGroupKeepsTheOthersOnDisk) {
    std::int64_t id = 0;
    {
        auto opened = open();
        Storage& storage = *opened;
        id = playerWithMoney(storage, 7);
        storage.transaction([&](StorageTransaction& tx) {
            PlayerState state = tx.loadState(id);
            // Only the won levels differ from what was loaded. The money and the level 1_1 are not
            // written again and have to remain from the first save.
            state.levels.set("1_2", {{"star", 3}});
            tx.saveState(id, state, 2);
        });
    }
    // The first store was closed with its block, so this one has nothing in memory and has to put
    // the state together from the database.
    auto reopenedStore = open();
    Storage& reopened = *reopenedStore;
    const PlayerState loaded = reopened.transact([&](StorageTransaction& tx) { return tx.loadState(id); });
    EXPECT_EQ(loaded.user["money"], 7);
    EXPECT_EQ(loaded.levels.at("1_1")["star"], 1);
    EXPECT_EQ(loaded.levels.at("1_2")["star"], 3);
}

TEST_P(StoreTest, DeviceSetOnAPlayerIsSeenByTheNextLookUp) {
    auto opened = open();
    Storage& storage = *opened;
    const auto id = playerWithMoney(storage, 1);
    // The player was already known to the store before this change, so a remembered copy without
    // the device would show up in the next look-up.
    storage.transaction([&](StorageTransaction& tx) { tx.setPlayerDevice(id, "device-1", std::nullopt); });
    const auto player =
        storage.transact([](StorageTransaction& tx) { return tx.findPlayerByNetwork("vk", "1"); });
    ASSERT_TRUE(player.has_value());
    EXPECT_EQ(player->deviceId, "device-1");
}

TEST_P(StoreTest, OldAppliedCommandsAreDroppedOldestFirstABatchAtATime) {
    auto opened = open();
    Storage& storage = *opened;
    const int old = SqliteStorage::kForgetBatch + 10;
    storage.transaction([&](StorageTransaction& tx) {
        const auto one = tx.findOrCreatePlayerByNetwork("vk", "1", 1).id;
        const auto two = tx.findOrCreatePlayerByNetwork("vk", "2", 1).id;
        // The commands alternate between two players while their times rise by one from 100, so
        // the oldest ones belong to both and a batch has to be chosen over all players. The
        // numbers stay unique per player because i never repeats.
        for (int i = 0; i < old; ++i)
            tx.recordAppliedCommand(i % 2 == 0 ? one : two, i,
                                    AppliedCommand{"refresh_money", "r", 100 + i, "s"});
        // This one lies past the limit of 4000 used below and must outlive every call of forget().
        tx.recordAppliedCommand(one, 9000, AppliedCommand{"refresh_money", "young", 5000, "s"});
    });
    const auto count = [&] { return query("SELECT count(*) FROM applied_commands"); };
    const auto forget = [&] {
        storage.transaction([](StorageTransaction& tx) { tx.forgetAppliedCommandsBefore(4000); });
    };
    forget();
    // There were kForgetBatch + 11 records, the young one included, so 11 are left after one
    // batch. Those removed had the times from 100 up to 99 + kForgetBatch, which makes 100 +
    // kForgetBatch the new oldest.
    EXPECT_EQ(count(), std::to_string(old + 1 - SqliteStorage::kForgetBatch)) << "one batch, not all at once";
    EXPECT_EQ(query("SELECT min(applied) FROM applied_commands"),
              std::to_string(100 + SqliteStorage::kForgetBatch))
        << "the oldest went first";
    // The second call takes the remaining 10, less than a full batch. The third finds nothing old
    // enough and must do no harm.
    forget();
    EXPECT_EQ(count(), "1");
    forget();
    EXPECT_EQ(query("SELECT reply FROM applied_commands"), "young");
    // The limit lies just above the young record's time of 5000, so now that one goes too.
    storage.transaction([](StorageTransaction& tx) { tx.forgetAppliedCommandsBefore(5001); });
    EXPECT_EQ(count(), "0");
}

TEST_P(StoreTest, RefusesDatabaseOfNewerProgram) {
    // The returned store is dropped at once. This creates the schema and closes the database
    // again, so that the version can be altered from outside.
    open();
    query("UPDATE schema_version SET version = 99");
    try {
        open();
        FAIL() << "a newer schema was opened";
    } catch (const StorageError& e) {
        // An operator has to learn the reason from the message, so it must say that the schema is
        // newer and name the version found.
        EXPECT_NE(std::string(e.what()).find("newer"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("99"), std::string::npos) << e.what();
    }
    // The refused opening must leave the version as it was: lowering it would let the older
    // program into the database the next time.
    EXPECT_EQ(query("SELECT version FROM schema_version"), "99");
}

// The tests above run only through this line, which repeats them for every store kind and names
// each run after its store.
INSTANTIATE_TEST_SUITE_P(Stores, StoreTest, nestora::server::test::eachStore(),
                         nestora::server::test::storeName);

}  // namespace

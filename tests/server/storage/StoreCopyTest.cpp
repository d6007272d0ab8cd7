/*
 * Runs the copy from SQLite to PostgreSQL end to end. The source is filled through the ordinary
 * storage interface and closed, then copied while a callback collects the log lines, and the
 * result is read back through PgStorage. A repeat into the filled target has to return false and
 * log its refusal. The test needs a PostgreSQL database and is skipped where none is available.
 */
#include "server/storage/StoreCopy.h"

#include "server/storage/PgStorage.h"
#include "server/storage/SqliteStorage.h"

#include "tests/server/support/TestStores.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace nestora::server;
using nestora::server::test::StoreKind;
using nestora::server::test::TestStore;
using nestora::test::TempDir;

// An SQLite data folder copied into PostgreSQL: players keep their ids, states, won levels,
// keys and command records (long replies packed), the mob server's rows come along, new
// players are numbered above the copied ones, and a second copy into the filled database is
// refused.
TEST(StoreCopyTest, AnSqliteFolderMovesIntoPostgresqlWhole) {
    TempDir dir;
    TestStore target(StoreKind::Postgresql, dir.path() / "unused");
    if (!target.available()) GTEST_SKIP() << target.whyNot();
    const std::string longReply(3000, 'x');
    std::int64_t second = 0;
    {
        // The source lives in a block of its own, so its destructor has run before the copy opens
        // the same folder.
        SqliteStorage source(SqliteStorageOptions{dir.path() / "data"});
        second = source.transact([&](StorageTransaction& tx) {
            const auto a = tx.findOrCreatePlayerByNetwork("vk", "1", 10);
            const auto b = tx.findOrCreatePlayerByNetwork("ok", "2", 11);
            tx.findOrCreatePlayerByDevice("udid-3", 12);
            PlayerState state;
            state.user = {{"money", 77}};
            state.levels.set("1-1", {{"star", 3}});
            // Player b alone gets a saved state, which is why the copy's log is expected to speak
            // of 1 player compared although three are created here.
            tx.saveState(b.id, state, 20);
            tx.setLoginSecret(b.id, "secret-b");
            tx.bindDeviceKey(b.id, "hash-b", 20, true);
            tx.recordAppliedCommand(b.id, RequestKey(5, "dev"),
                                    AppliedCommand{"end_game", longReply, 21, "sig"});
            tx.recordAppliedCommand(a.id, 6, AppliedCommand{"auth", "short", 22, "sig2"});
            tx.saveMobProgress(MobProgress{"udid-3", "gc-1", {{"c", 4}}, false, 23, "key-hash"});
            tx.savePushToken(PushToken{"tok", "vk", "1", "web", "3", "Ann", "1", "1.1.1990", "ru", 24});
            tx.addBugReport(BugReportFile{"logs/a.txt", 100, 25});
            return b.id;
        });
    }
    std::vector<std::string> lines;
    const auto log = [&](const std::string& line) { lines.push_back(line); };
    // The log is printed on failure, since the bare false return does not tell which step refused.
    ASSERT_TRUE(copySqliteToPostgresql(dir.path() / "data", target.url(), log))
        << ::testing::PrintToString(lines);
    EXPECT_NE(std::find(lines.begin(), lines.end(), "compared the states of 1 players: the same"),
              lines.end());

    PgStorage copied(PgStorageOptions{target.url(), 2});
    copied.transaction([&](StorageTransaction& tx) {
        const auto b = tx.findPlayerByNetwork("ok", "2");
        ASSERT_TRUE(b.has_value());
        EXPECT_EQ(b->id, second);
        EXPECT_EQ(b->loginSecret, "secret-b");
        // The binding was stored with true as its last argument and must come back as Proved: the
        // flag has to travel with the key hash.
        EXPECT_EQ(tx.deviceKeyBinding(second, "hash-b"), DeviceKeyBinding::Proved);
        const PlayerState state = tx.loadState(second);
        EXPECT_EQ(state.user["money"], 77);
        EXPECT_EQ(state.levels.at("1-1")["star"], 3);
        // The command is looked up under the same number and the same "dev" part as it was
        // recorded with; the reply must come back at its full 3000 characters.
        EXPECT_EQ(tx.findAppliedCommand(second, RequestKey(5, "dev"))->reply, longReply);
        EXPECT_EQ(tx.findMobProgressByDevice("udid-3")->deviceKeyHash, "key-hash");
        EXPECT_EQ(tx.pushTokensOf("vk", "1").size(), 1u);
        EXPECT_EQ(tx.findBugReport("logs/a.txt")->size, 100);
        // Three players were copied, so a new one numbered 3 or less could take the id of a copied
        // player.
        EXPECT_GT(tx.findOrCreatePlayerByNetwork("vk", "new", 30).id, 3);
    });
    // Cleared so that the comparison below sees the second run's lines alone and proves that it
    // logged nothing but the refusal.
    lines.clear();
    EXPECT_FALSE(copySqliteToPostgresql(dir.path() / "data", target.url(), log));
    EXPECT_EQ(lines,
              std::vector<std::string>{"the PostgreSQL database holds players already: nothing copied"});
}

}  // namespace

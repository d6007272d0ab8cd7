// Two server instances on one PostgreSQL database serving one player at once.

#include <gtest/gtest.h>

#include <atomic>
#include <latch>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "server/storage/PgStorage.h"
#include "server/storage/SchemaSteps.h"
#include "tests/server/support/GameServerFixture.h"

namespace nestora::server::test {
namespace {

using nlohmann::json;

class SeveralInstancesTest : public GameServerOnEachStore {
protected:
    void SetUp() override {
        GameServerOnEachStore::SetUp();
        settings.gameRequestsPerMinute = 0;
        settings.gameRequestsPerMinuteByAddress = 0;
    }
};

std::int64_t boosterCount(const json& list, const std::string& id) {
    for (const auto& b : list)
        if (b["booster_id"] == id) return b["count"].get<std::int64_t>();
    return 0;
}

// Each instance takes 1,000 purchases of one player, interleaved with the other's; now and then
// a purchase is delivered again through the other instance, as a client resends after a lost
// answer. Every purchase is applied exactly once: none lost to the other instance's save, none
// applied twice, and each instance's memory of the player never hides the other's work.
TEST_P(SeveralInstancesTest, PurchasesOfOnePlayerOnTwoInstancesAreEachAppliedOnce) {
    constexpr int kEach = 1000;
    constexpr std::int64_t kPrice = 150, kPerPack = 3;
    start();
    startSecondInstance();
    send("101", "auth", {{"loc_prog", json({{"c", 0}, {"l", json::array()}}).dump()}, {"udid", "dev-101"}});
    setCoins("101", 2 * kEach * kPrice);
    const std::int64_t boostersBefore =
        boosterCount(send("101", "buy_booster", {}).reply["user_boosters"], "1");

    const json pack = {{"booster_id", 1}, {"key", "pack_1"}, {"tutorialItem", 0}};
    std::vector<std::thread> instances;
    std::atomic<int> refused{0};
    instances.reserve(2);
    for (int instance = 0; instance < 2; ++instance) {
        instances.emplace_back([&, instance] {
            for (int i = 0; i < kEach; ++i) {
                const std::int64_t rid = 100000 * (instance + 1) + i;
                const Sent first = sendVia(instance, "101", "buy_booster", pack, rid);
                if (first.status != 200) ++refused;
                if (i % 25 == 0) {
                    const Sent again = sendVia(1 - instance, "101", "buy_booster", pack, rid);
                    if (again.body != first.body) ++refused;
                }
            }
        });
    }
    for (auto& instance : instances) instance.join();
    EXPECT_EQ(refused.load(), 0);

    for (int instance = 0; instance < 2; ++instance) {
        SCOPED_TRACE(instance);
        const json last = sendVia(instance, "101", "buy_booster", {}, 900000 + instance).reply;
        EXPECT_EQ(last["user"]["money"], 0);
        EXPECT_EQ(boosterCount(last["user_boosters"], "1"), boostersBefore + 2 * kEach * kPerPack);
    }
}

// A state one instance keeps in memory is not used once the other saved a newer one.
TEST_P(SeveralInstancesTest, AStateKeptByOneInstanceGivesWayToTheOthersSave) {
    start();
    startSecondInstance();
    const std::int64_t id = playerWithMoney(*storage, 1);
    EXPECT_EQ(storage->transact([&](StorageTransaction& tx) { return tx.loadState(id); }).user["money"], 1);
    secondStorage->transaction([&](StorageTransaction& tx) {
        PlayerState state = tx.loadState(id);
        state.user["money"] = 2;
        tx.saveState(id, state, 2);
    });
    EXPECT_EQ(storage->transact([&](StorageTransaction& tx) { return tx.loadState(id); }).user["money"], 2);
}

// A player's share of commands a minute is one for all instances, not one each.
TEST_P(SeveralInstancesTest, APlayersRequestLimitHoldsAcrossInstances) {
    settings.gameRequestsPerMinute = 6;
    start();
    startSecondInstance();
    send("101", "auth", {{"loc_prog", json({{"c", 0}, {"l", json::array()}}).dump()}, {"udid", "dev-101"}});
    std::vector<int> statuses;
    statuses.reserve(7);
    for (int i = 0; i < 7; ++i) statuses.push_back(sendVia(i % 2, "101", "buy_booster", {}, 500 + i).status);
    EXPECT_EQ(statuses, (std::vector<int>{200, 200, 200, 200, 200, 429, 429}));
    now += 60;  // the next minute starts afresh on both
    EXPECT_EQ(sendVia(1, "101", "buy_booster", {}, 600).status, 200);
}

// Instances started together on an empty database make its schema once, one after the other.
TEST_P(SeveralInstancesTest, InstancesStartedTogetherMakeTheSchemaOnce) {
    std::vector<std::unique_ptr<Storage>> opened(4);
    std::vector<std::string> failures(opened.size());
    std::vector<std::thread> starting;
    for (std::size_t i = 0; i < opened.size(); ++i) {
        starting.emplace_back([&, i] {
            try {
                opened[i] = testStore->open();
            } catch (const std::exception& e) {
                failures[i] = e.what();
            }
        });
    }
    for (auto& thread : starting) thread.join();
    EXPECT_EQ(failures, std::vector<std::string>(opened.size()));
    for (const auto& store : opened) {
        ASSERT_TRUE(store);
        EXPECT_EQ(store->schemaVersion(), static_cast<int>(postgresqlMigrations().size()));
    }
}

// Every transaction of the pool counting a request at once (a handler limiting messages to
// friends) still finishes: the counts have connections of their own.
TEST_P(SeveralInstancesTest, RequestCountsInsideEveryTransactionAtOnceFinish) {
    constexpr int kPool = 8;  // what the test store opens
    const int transactions = kPool - PgStorage::windowConnections(kPool);
    auto store = testStore->open();
    std::latch allIn(transactions);
    std::vector<std::thread> threads;
    std::atomic<int> counted{0};
    for (int t = 0; t < transactions; ++t) {
        threads.emplace_back([&] {
            store->transaction([&](StorageTransaction&) {
                allIn.arrive_and_wait();  // every connection of the transactions is out now
                if (store->sharedWindows()->add("test", 0, 1, std::nullopt)) ++counted;
            });
        });
    }
    for (auto& thread : threads) thread.join();
    EXPECT_EQ(counted.load(), transactions);
}

// Two friends' commands on two instances, each writing into the other's state as well (a gift),
// take the two row locks in opposite orders. PostgreSQL breaks the deadlock by failing one; that
// one runs again once the other has committed, and both are kept.
TEST_P(SeveralInstancesTest, CrossPlayerCommandsThatDeadlockAreBothKept) {
    auto first = testStore->open();
    auto second = testStore->open();
    const auto newPlayer = [&](const char* id) {
        return first->transact(
            [&](StorageTransaction& tx) { return tx.findOrCreatePlayerByNetwork("vk", id, 1).id; });
    };
    const std::int64_t a = newPlayer("201"), b = newPlayer("202");
    std::latch bothHoldTheirOwn(2);
    std::atomic<int> runs{0};
    const auto giftBoth = [&](Storage& store, std::int64_t own, std::int64_t friendId, std::string& failure) {
        bool firstRun = true;
        try {
            store.transaction([&](StorageTransaction& tx) {
                ++runs;
                PlayerState mine = tx.loadState(own);  // takes this player's row lock
                if (std::exchange(firstRun, false)) bothHoldTheirOwn.arrive_and_wait();
                PlayerState theirs = tx.loadState(friendId);
                mine.user["money"] = mine.user.value("money", 0) + 1;
                theirs.user["money"] = theirs.user.value("money", 0) + 10;
                tx.saveState(own, mine, 2);
                tx.saveState(friendId, theirs, 2);
            });
        } catch (const std::exception& e) {
            failure = e.what();
        }
    };
    std::string failedOne, failedTwo;
    std::thread one([&] { giftBoth(*first, a, b, failedOne); });
    std::thread two([&] { giftBoth(*second, b, a, failedTwo); });
    one.join();
    two.join();
    EXPECT_EQ(failedOne, "");
    EXPECT_EQ(failedTwo, "");
    // The one PostgreSQL gave up ran again; under load the database may give up a second
    // attempt as well (each of the two then ran twice), and both are still kept once.
    EXPECT_GE(runs.load(), 3);
    for (const std::int64_t id : {a, b}) {
        SCOPED_TRACE(id);
        EXPECT_EQ(testStore->open()
                      ->transact([&](StorageTransaction& tx) { return tx.loadState(id); })
                      .user["money"],
                  11);
    }
}

// One SQLite file belongs to one process: only PostgreSQL is shared by instances.
INSTANTIATE_TEST_SUITE_P(Stores, SeveralInstancesTest, ::testing::Values(StoreKind::Postgresql), storeName);

}  // namespace
}  // namespace nestora::server::test

/*
 * Checks the source of request ids: a counter that reserves ids a block at a time and stores the
 * end of the block before it hands out the first of them. The fixture replaces the counter's
 * storage with a variable that survives a simulated restart, and a virtual clock fixes the value a
 * fresh counter starts from. The last test drops that replacement and reads the counter back from
 * a real store folder.
 */
#include "game/net/RequestId.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <set>

#include "game/utils/Log.h"
#include "game/utils/SharedManager.h"
#include "tests/support/TempDir.h"
#include "vexel/runtime/Clock.h"
#include "vexel/runtime/TestReset.h"
#include "vexel/services/StoreDirectory.h"

namespace nestora {
namespace {

/// A store that outlives "runs" of the program: each run starts the counter afresh over it.
class RequestIdTest : public ::testing::Test {
protected:
    void SetUp() override {
        clock = std::make_shared<vexel::VirtualClock>(1'700'000'000'000LL);
        vexel::setClock(clock);
        newRun();
    }
    void TearDown() override {
        vexel::resetEverything();  // now, while the hooks that capture the fixture are valid
    }
    // Forgets the counter's state in memory but keeps what was stored, as a restart would. The
    // reset also restores the default storage, so the hooks have to be installed after it.
    void newRun() {
        RequestId::resetForTests();
        RequestId::storage() = {[this] { return stored; },
                                [this](const nlohmann::json& v) {
                                    stored = v;
                                    ++writes;
                                }};
    }

    std::shared_ptr<vexel::VirtualClock> clock;
    // Empty until the first write, which is how a fresh install looks to the counter.
    std::optional<nlohmann::json> stored;
    int writes = 0;
};

TEST_F(RequestIdTest, AFreshInstallStartsAtTheWallClockAndCountsUp) {
    EXPECT_EQ(RequestId::next(), 1'700'000'000'000LL);
    EXPECT_EQ(RequestId::next(), 1'700'000'000'001LL);
}

TEST_F(RequestIdTest, ABlockIsStoredBeforeAnyOfItsIdsIsUsed) {
    stored = 5000;
    EXPECT_EQ(RequestId::next(), 5000);
    EXPECT_EQ(stored, 5000 + RequestId::BLOCK);
    EXPECT_EQ(writes, 1);
    // The first id came from the call above, so this uses up the rest of the block from memory.
    // The call after it has to reserve again.
    for (int i = 1; i < RequestId::BLOCK; ++i) RequestId::next();
    EXPECT_EQ(writes, 1);
    EXPECT_EQ(RequestId::next(), 5000 + RequestId::BLOCK);
    EXPECT_EQ(stored, 5000 + 2 * RequestId::BLOCK);
    EXPECT_EQ(writes, 2);
}

TEST_F(RequestIdTest, RunsThatEndMidBlockNeverRepeatAnId) {
    std::set<int64_t> seen;
    for (int run = 0; run < 4; ++run) {
        newRun();
        // The runs take 3, 703, 1403 and 2103 ids. Ids left over in a block are skipped, because
        // the next run starts from the stored end.
        for (int i = 0; i < 3 + run * 700; ++i) EXPECT_TRUE(seen.insert(RequestId::next()).second);
    }
}

TEST_F(RequestIdTest, ADamagedCounterIsRefusedLoggedAndReplacedByTheWallClock) {
    // Text, a negative number, a fraction, a number far too large (2 to the power 60) and an
    // array.
    for (const nlohmann::json& damaged : {nlohmann::json("12"), nlohmann::json(-4), nlohmann::json(2.5),
                                          nlohmann::json(int64_t{1} << 60), nlohmann::json::array()}) {
        SCOPED_TRACE(damaged.dump());
        stored = damaged;
        newRun();
        EXPECT_EQ(RequestId::next(), clock->epochMs());
        EXPECT_THAT(Log::getInstanse().getLog(), ::testing::HasSubstr("[RequestId] stored counter refused:"));
        // Emptied so that the next value has to produce its own message.
        Log::resetForTests();
    }
}

TEST_F(RequestIdTest, TheCounterLivesInTheProjectStoreOnDisk) {
    test::TempDir dir;
    {
        vexel::StoreDirectory stores(dir.path());
        SharedManager::useDirectory(&stores);
        RequestId::resetForTests();  // the default storage: the project store
        EXPECT_EQ(RequestId::next(), clock->epochMs());
        // Lets go of the folder's stores before the scope destroys them.
        SharedManager::resetForTests();
    }
    // What a later run finds on disk, without any save of progress in between.
    vexel::StoreDirectory reopened(dir.path());
    EXPECT_EQ(reopened.open(SharedManager::PROJECT_STORE).get(RequestId::STORE_KEY),
              nlohmann::json(clock->epochMs() + RequestId::BLOCK));
}

}  // namespace
}  // namespace nestora

#include "vexel/services/LocalNotifications.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/support/TempDir.h"
#include "tests/vexel/runtime/RuntimeFixture.h"
#include "vexel/services/StoreDirectory.h"

namespace {

using vexel::LocalNotification;
using vexel::LocalNotifications;

class LocalNotificationsTest : public vexel::test::RuntimeTest {
protected:
    static constexpr int64_t kNow = 1'700'000'000;
    LocalNotificationsTest() { clock->setEpochMs(kNow * 1000); }
    nestora::test::TempDir dir;
};

TEST_F(LocalNotificationsTest, ScheduleReplacesTheSameIdAndListsSoonestFirst) {
    vexel::StoreDirectory stores(dir.path());
    LocalNotifications n(stores.open("vintor"));
    n.schedule({100, "Nestora", "seven days", kNow + 604'800});
    n.schedule({110, "Nestora", "three days", kNow + 259'200});
    n.schedule({130, "Nestora", "lives", kNow + 600});
    n.schedule({110, "Nestora", "three days again", kNow + 259'300});
    auto list = n.list();
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0], (LocalNotification{130, "Nestora", "lives", kNow + 600}));
    EXPECT_EQ(list[1].text, "three days again");
    EXPECT_EQ(list[2].id, 100);
}

TEST_F(LocalNotificationsTest, TheScheduleOutlivesTheRunAndCancelsReachTheDisk) {
    {
        vexel::StoreDirectory stores(dir.path());
        LocalNotifications n(stores.open("vintor"));
        n.schedule({100, "t", "a", kNow + 10});
        n.schedule({110, "t", "b", kNow + 20});
        EXPECT_TRUE(n.cancel(100));
        EXPECT_FALSE(n.cancel(999));
    }
    vexel::StoreDirectory stores(dir.path());
    LocalNotifications n(stores.open("vintor"));
    ASSERT_EQ(n.list().size(), 1u);
    EXPECT_EQ(n.list()[0].id, 110);
    n.cancelAll();
    vexel::StoreDirectory again(dir.path());
    EXPECT_TRUE(LocalNotifications(again.open("vintor")).list().empty());
}

TEST_F(LocalNotificationsTest, NotificationsWhoseTimeHasPassedAreGone) {
    vexel::StoreDirectory stores(dir.path());
    LocalNotifications n(stores.open("vintor"));
    n.schedule({1, "t", "soon", kNow + 5});
    n.schedule({2, "t", "later", kNow + 50});
    clock->advance(5'000);
    auto list = n.list();
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].id, 2);
}

TEST_F(LocalNotificationsTest, DamagedStoredEntriesAreSkippedAndLogged) {
    vexel::StoreDirectory stores(dir.path());
    auto& store = stores.open("vintor");
    store.set(LocalNotifications::kStoreKey,
              nlohmann::json::array({{{"id", 1}, {"title", "t"}, {"text", "x"}, {"fireAt", kNow + 9}},
                                     {{"id", "2"}, {"title", "t"}, {"text", "x"}, {"fireAt", kNow + 9}},
                                     {{"id", 1LL << 40}, {"title", "t"}, {"text", "x"}, {"fireAt", kNow + 9}},
                                     "junk"}));
    LocalNotifications n(store);
    ASSERT_EQ(n.list().size(), 1u);
    EXPECT_EQ(n.list()[0].id, 1);
    EXPECT_THAT(logged, ::testing::Contains(::testing::HasSubstr("damaged")));
    store.set(LocalNotifications::kStoreKey, "not a list");
    EXPECT_TRUE(n.list().empty());
}

}  // namespace

// The hourly limiter in memory (SQLite) and shared through the database (PostgreSQL).

#include <gtest/gtest.h>

#include <memory>

#include "server/mob/RateLimiter.h"
#include "tests/server/support/TestStores.h"
#include "tests/support/TempDir.h"

namespace nestora::server::test {
namespace {

class RateLimiterTest : public ::testing::TestWithParam<StoreKind> {
protected:
    void SetUp() override {
        store_ = std::make_unique<TestStore>(GetParam(), tmp_ / "data");
        if (!store_->available()) GTEST_SKIP() << store_->whyNot();
        storage_ = store_->open();
        limiter.shareThrough(storage_->sharedWindows(), "test-hour");
    }

    RateLimiter limiter{3600};
    static constexpr std::int64_t kHour = 1767225600;

private:
    nestora::test::TempDir tmp_;
    std::unique_ptr<TestStore> store_;
    std::unique_ptr<Storage> storage_;
};

TEST_P(RateLimiterTest, ACountGivenBackFreesItsPlaceOnce) {
    ASSERT_TRUE(limiter.allow("k", 2, kHour));
    ASSERT_TRUE(limiter.allow("k", 2, kHour + 10));
    limiter.giveBack("k", kHour + 10);
    EXPECT_TRUE(limiter.allow("k", 2, kHour + 20)) << "the place given back";
    EXPECT_FALSE(limiter.allow("k", 2, kHour + 30)) << "the hour's two are used again";
}

TEST_P(RateLimiterTest, AGivenBackCountReturnsToTheKeysWindowOnly) {
    ASSERT_TRUE(limiter.allow("k", 1, kHour));
    ASSERT_TRUE(limiter.allow("other", 1, kHour));
    limiter.giveBack("k", kHour + 5);
    EXPECT_TRUE(limiter.allow("k", 1, kHour + 6)) << "its place is free again";
    EXPECT_FALSE(limiter.allow("k", 1, kHour + 7));
    EXPECT_FALSE(limiter.allow("other", 1, kHour + 8)) << "another key keeps its count";
}

INSTANTIATE_TEST_SUITE_P(Stores, RateLimiterTest, eachStore(), storeName);

}  // namespace
}  // namespace nestora::server::test

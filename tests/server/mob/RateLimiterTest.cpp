// The hourly limiter in memory (SQLite) and shared through the database (PostgreSQL).

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "server/mob/RateLimiter.h"
#include "tests/server/support/TestStores.h"
#include "tests/support/TempDir.h"

namespace nestora::server::test {
namespace {

// Each test runs once per store kind against a fresh store and limiter. The tests pass the time in
// themselves, so no result depends on the clock.
class RateLimiterTest : public ::testing::TestWithParam<StoreKind> {
protected:
    // GTEST_SKIP returns from SetUp, so a store that is not available is never opened and the test
    // body does not run. The storage has to be open before the limiter can be given its shared
    // windows.
    void SetUp() override {
        store_ = std::make_unique<TestStore>(GetParam(), tmp_ / "data");
        if (!store_->available()) GTEST_SKIP() << store_->whyNot();
        storage_ = store_->open();
        limiter.shareThrough(storage_->sharedWindows(), "test-hour");
    }

    RateLimiter limiter{3600};
    // A whole multiple of the 3600-second window (490896 times), so small offsets stay in one hour
    // whether a window starts on the clock or at the first request.
    static constexpr std::int64_t kHour = 1767225600;

private:
    // Members are destroyed in reverse order: the storage closes first, then the test store goes,
    // and the folder under them goes last.
    nestora::test::TempDir tmp_;
    std::unique_ptr<TestStore> store_;
    std::unique_ptr<Storage> storage_;
};

// With a limit of 2 the count runs 1, 2, back to 1, then 2 again at +20, so the request at +30 is
// refused.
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

// A give-back takes only from the hour it names: one that comes after the next hour has begun
// (on this instance or another), or that has nothing left to take, frees no place.
TEST_P(RateLimiterTest, AGiveBackNeverFreesAPlaceOutsideItsOwnHoursCount) {
    struct Step {
        bool giveBack;
        std::int64_t at;
        bool allowed;  // for a counted request: whether it goes through
    };
    struct Case {
        const char* what;
        std::vector<Step> steps;
    };
    const std::int64_t next = kHour + 3600;
    // In the first case the next hour's count is 2 when the old hour's give-back arrives; taking
    // from it would leave 1 and let next + 2 through. In the second the count goes 1, 0 and stays
    // 0; at -1 a third request would pass.
    const Case cases[] = {
        {"the last hour's, after the next hour is used up",
         {{false, kHour, true},
          {false, next, true},
          {false, next + 1, true},
          {true, kHour + 5, false},
          {false, next + 2, false}}},
        {"one given back twice",
         {{false, kHour, true},
          {true, kHour + 1, false},
          {true, kHour + 2, false},
          {false, kHour + 3, true},
          {false, kHour + 4, true},
          {false, kHour + 5, false}}},
        {"one of a key that counted nothing",
         {{true, kHour, false},
          {false, kHour + 1, true},
          {false, kHour + 2, true},
          {false, kHour + 3, false}}},
    };
    int keyNumber = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // All cases share one limiter and one hour, so a key of its own keeps a case from starting
        // with another's count.
        const std::string key = "case-" + std::to_string(++keyNumber);
        int stepNumber = 0;
        for (const Step& step : c.steps) {
            ++stepNumber;
            // A give-back reports nothing to compare, so the step's allowed value is not read
            // here.
            if (step.giveBack)
                limiter.giveBack(key, step.at);
            else
                EXPECT_EQ(limiter.allow(key, 2, step.at), step.allowed) << "step " << stepNumber;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Stores, RateLimiterTest, eachStore(), storeName);

}  // namespace
}  // namespace nestora::server::test

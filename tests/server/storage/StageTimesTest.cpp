/*
 * Checks the statistics that StageTimes gathers, reading them through its text report. A test adds
 * values to a stage, takes report() and reads single numbers back with field(), which finds the
 * stage's line and then a key=value pair on it. Quantiles are read from buckets and can come out
 * above the value added, so the expectations allow for rounding up.
 */
#include "server/storage/StageTimes.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using nestora::server::StageTimes;

// The value of `key=` on the line of `stage` in a report, or -1.
long long field(const std::string& report, const std::string& stage, const std::string& key) {
    const size_t line = report.find(stage + " ");
    if (line == std::string::npos) return -1;
    const size_t end = report.find('\n', line);
    // The leading space and the `=` make the key match whole: asking for p99 cannot land on p999=.
    // The + 2 below skips those two characters.
    const size_t at = report.find(" " + key + "=", line);
    if (at == std::string::npos || at > end) return -1;
    return std::stoll(report.substr(at + key.size() + 2));
}

TEST(StageTimes, QuantilesLandWithinAQuarterPowerOfTwoOfTheValues) {
    StageTimes times;
    // 98 quick transactions, two slow ones: the median is quick, the p99 slow.
    for (int i = 0; i < 98; ++i) times.add(StageTimes::Total, 1000);
    times.add(StageTimes::Total, 40000);
    times.add(StageTimes::Total, 41000);
    const std::string report = times.report();
    EXPECT_EQ(field(report, "transaction_us", "count"), 100);
    const long long p50 = field(report, "transaction_us", "p50");
    const long long p99 = field(report, "transaction_us", "p99");
    EXPECT_GE(p50, 1000);
    EXPECT_LT(p50, 1000 * 1.19 + 1);
    // Rank 99 of the 100 sorted values is the 40000. The upper limit leaves room for a bucket
    // bound above it, up to 48790.
    EXPECT_GE(p99, 40000);
    EXPECT_LT(p99, 41000 * 1.19 + 1);
    EXPECT_EQ(field(report, "transaction_us", "max"), 41000);
}

TEST(StageTimes, SmallValuesAndZeroKeepTheirOwnBuckets) {
    struct Case {
        long long value;
        long long bound;
    };
    for (const Case& c :
         {Case{0, 1}, Case{1, 1}, Case{2, 3}, Case{3, 3}, Case{4, 4}, Case{7, 7}, Case{9, 9}}) {
        StageTimes times;
        // Added twice, the value holds ranks 1 and 2 of 3 and so is the median. A 2 is reported as
        // 3, while 4, 7 and 9 come back exact.
        times.add(StageTimes::GroupSize, c.value);
        times.add(StageTimes::GroupSize, c.value);
        times.add(StageTimes::GroupSize, 1000);  // above the median: the maximum bounds nothing here
        EXPECT_EQ(field(times.report(), "group_size", "p50"), c.bound) << "value " << c.value;
    }
}

TEST(StageTimes, AQuantileNeverExceedsTheLargestValue) {
    StageTimes times;
    times.add(StageTimes::Commit, 1100);  // its bucket reaches 1279
    const std::string report = times.report();
    EXPECT_EQ(field(report, "commit_us", "p99"), 1100);
    EXPECT_EQ(field(report, "commit_us", "p999"), 1100);
}

TEST(StageTimes, ReportsOnlyStagesThatHaveValues) {
    StageTimes times;
    EXPECT_EQ(times.report(), "");
    times.add(StageTimes::Fdatasync, 500);
    const std::string report = times.report();
    EXPECT_EQ(field(report, "fdatasync_us", "count"), 1);
    EXPECT_EQ(report.find("queue_wait_us"), std::string::npos);
}

}  // namespace

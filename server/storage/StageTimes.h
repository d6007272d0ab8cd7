#pragma once
// Where a store transaction's time goes, for finding the tail of the command path.

#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <string>

namespace nestora::server {

/// Histograms of the stages a store transaction passes through (waiting for the writer, the
/// group's SQL, the commit, waiting for the log sync, the sync itself, the caller's wake-up once
/// answered, the whole call). Off by
/// default: the store records only when built with timing on ("storage_stage_times" in the
/// settings), and `report()` gives one line per stage with its count, median, p99, p99.9 and maximum.
class StageTimes {
public:
    enum Stage { QueueWait, GroupRun, Commit, SyncWait, Fdatasync, Wake, Total, GroupSize, kStages };
    using Clock = std::chrono::steady_clock;

    /// Adds one value: a time in microseconds, or a count for GroupSize.
    void add(Stage stage, std::int64_t value);
    void addSince(Stage stage, Clock::time_point since) {
        add(stage, std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - since).count());
    }
    /// One line per stage that has values: "stage count=n p50=.. p99=.. p999=.. max=.." (microseconds;
    /// bucket bounds, so within a factor of 2^(1/4)).
    std::string report() const;

    static const char* name(Stage stage);

private:
    // Four buckets per power of two up to 2^31.
    static constexpr int kBuckets = 4 * 32;
    static int bucketOf(std::int64_t value);
    static std::int64_t upperBound(int bucket);
    std::int64_t quantile(Stage stage, double q) const;

    std::array<std::array<std::atomic<std::uint64_t>, kBuckets>, kStages> counts_{};
    std::array<std::atomic<std::int64_t>, kStages> max_{};
};

}  // namespace nestora::server

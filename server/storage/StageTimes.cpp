/*
 * Counts measured values in per-stage histograms that threads can update with relaxed atomics and
 * no lock. add() drops a value into the bucket bucketOf() picks and raises the stage's maximum;
 * report() turns the counts back into figures through quantile() and upperBound(). The two bucket
 * functions describe one layout, so a change to either needs the matching change in the other.
 */
#include "server/storage/StageTimes.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace nestora::server {

const char* StageTimes::name(Stage stage) {
    switch (stage) {
        case QueueWait:
            return "queue_wait_us";
        case GroupRun:
            return "group_sql_us";
        case Commit:
            return "commit_us";
        case SyncWait:
            return "sync_wait_us";
        case Fdatasync:
            return "fdatasync_us";
        case Wake:
            return "wake_us";
        case Total:
            return "transaction_us";
        case GroupSize:
            return "group_size";
        case kStages:
            break;
    }
    return "?";
}

// 100 has power 6 and quarter 2, so it goes to bucket 26. Values below 1 share bucket 0 with 1,
// and those too large for the table share the last bucket. Powers 0 and 1 have no two lower bits,
// so they use only their first bucket.
int StageTimes::bucketOf(std::int64_t value) {
    if (value < 1) return 0;
    const auto v = static_cast<std::uint64_t>(value);
    const int power = 63 - std::countl_zero(v);
    // The two bits below the leading one pick the quarter within the power of two.
    const int quarter = power >= 2 ? static_cast<int>((v >> (power - 2)) & 3) : 0;
    const int bucket = power * 4 + quarter;
    return bucket < kBuckets ? bucket : kBuckets - 1;
}

// The largest value of a bucket: for 26 it is 64 + 16 * 3 - 1 = 111.
std::int64_t StageTimes::upperBound(int bucket) {
    const int power = bucket / 4;
    const int quarter = bucket % 4;
    if (power < 2) return (std::int64_t{2} << power) - 1;
    return (std::int64_t{1} << power) + (std::int64_t{1} << (power - 2)) * (quarter + 1) - 1;
}

void StageTimes::add(Stage stage, std::int64_t value) {
    counts_[stage][static_cast<size_t>(bucketOf(value))].fetch_add(1, std::memory_order_relaxed);
    std::int64_t seen = max_[stage].load(std::memory_order_relaxed);
    // A failed exchange reloads `seen`, so the loop ends once this value is stored or another
    // thread's is at least as large.
    while (value > seen && !max_[stage].compare_exchange_weak(seen, value, std::memory_order_relaxed)) {
    }
}

std::int64_t StageTimes::quantile(Stage stage, double q) const {
    std::uint64_t total = 0;
    for (const auto& count : counts_[stage]) total += count.load(std::memory_order_relaxed);
    if (total == 0) return 0;
    // The rank is rounded up: with 10 values, p99 wants the 10th.
    const auto wanted = static_cast<std::uint64_t>(std::ceil(q * static_cast<double>(total)));
    std::uint64_t seen = 0;
    for (int bucket = 0; bucket < kBuckets; ++bucket) {
        seen += counts_[stage][static_cast<size_t>(bucket)].load(std::memory_order_relaxed);
        // The cap matters for sparse buckets: a lone 100 reports 100, not the bound 111.
        if (seen >= wanted) return std::min(upperBound(bucket), max_[stage].load(std::memory_order_relaxed));
    }
    return max_[stage].load(std::memory_order_relaxed);
}

std::string StageTimes::report() const {
    std::string out;
    for (int s = 0; s < kStages; ++s) {
        const auto stage = static_cast<Stage>(s);
        std::uint64_t total = 0;
        for (const auto& count : counts_[stage]) total += count.load(std::memory_order_relaxed);
        if (total == 0) continue;
        // Each figure reads the counters afresh, so a line built while add() runs may mix slightly
        // different totals.
        out += std::string(name(stage)) + " count=" + std::to_string(total) +
               " p50=" + std::to_string(quantile(stage, 0.5)) +
               " p99=" + std::to_string(quantile(stage, 0.99)) +
               " p999=" + std::to_string(quantile(stage, 0.999)) +
               " max=" + std::to_string(max_[stage].load(std::memory_order_relaxed)) + "\n";
    }
    return out;
}

}  // namespace nestora::server

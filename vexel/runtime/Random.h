#pragma once
// Seedable random generators (PCG32, fixed algorithm: same seed, same draws on every machine and
// compiler). A program keeps several independent streams, each a generator of its own, so draws
// on one never move another.

#include <cstdint>

namespace vexel {

/// PCG32 (XSH RR) generator. Also a UniformRandomBitGenerator, so std::shuffle accepts it.
class Random {
public:
    using result_type = uint32_t;
    explicit Random(uint64_t seed = 0x853c49e6748fea9bULL, uint64_t stream = 0xda3e39cb94b95bdbULL);

    void seed(uint64_t seed, uint64_t stream = 0xda3e39cb94b95bdbULL);
    /// Next 32 random bits.
    uint32_t next();
    /// Uniform integer in [0, bound) without modulo bias; 0 when bound is 0.
    uint32_t below(uint32_t bound);
    /// Uniform integer in [lo, hi] (inclusive); lo when hi < lo.
    int32_t range(int32_t lo, int32_t hi);
    /// Uniform real in [0, 1), like Math.random().
    double unit();

    uint32_t operator()() { return next(); }
    static constexpr uint32_t min() { return 0; }
    static constexpr uint32_t max() { return 0xffffffffu; }

private:
    uint64_t state_ = 0;
    uint64_t inc_ = 0;
};

/// A generator for one keyed stream of a run: the run seed and the key are mixed (SplitMix64)
/// into the seed and the PCG stream selector, so streams of one run, and one stream across keys,
/// draw unrelated sequences.
Random keyedStream(uint64_t runSeed, uint64_t key);

/// 64 bits from the operating system's random source, for a run seed no one chose.
uint64_t entropySeed();

}  // namespace vexel

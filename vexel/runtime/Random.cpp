/*
 * Generates repeatable pseudo-random numbers with the PCG32 generator. seed sets the state and
 * increment, next advances the state and returns 32 bits, and below, range and unit shape those
 * bits into bounded values. keyedStream derives a seed and stream from a run seed and a key, so
 * equal pairs give equal sequences.
 */
#include "vexel/runtime/Random.h"

#include <random>

namespace vexel {

Random::Random(uint64_t seedValue, uint64_t stream) {
    seed(seedValue, stream);
}

void Random::seed(uint64_t seedValue, uint64_t stream) {
    state_ = 0;
    // The increment must be odd for the full period of 2^64; the shift drops the stream's top bit.
    inc_ = (stream << 1u) | 1u;
    next();
    state_ += seedValue;
    next();
}

uint32_t Random::next() {
    uint64_t old = state_;
    state_ = old * 6364136223846793005ULL + inc_;
    auto xorshifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
    auto rot = static_cast<uint32_t>(old >> 59u);
    return (xorshifted >> rot) | (xorshifted << ((-rot) & 31u));
}

uint32_t Random::below(uint32_t bound) {
    if (bound == 0) return 0;
    // This is 2^32 mod bound, and rejecting draws below it removes modulo bias. For bound 6 it is
    // 4, leaving 4294967292 draws, a multiple of 6.
    uint32_t threshold = (-bound) % bound;
    for (;;) {
        uint32_t r = next();
        if (r >= threshold) return r % bound;
    }
}

int32_t Random::range(int32_t lo, int32_t hi) {
    if (hi <= lo) return lo;
    auto span = static_cast<uint32_t>(static_cast<int64_t>(hi) - lo + 1);
    if (span == 0) return static_cast<int32_t>(next());  // the whole 32-bit range
    return static_cast<int32_t>(static_cast<int64_t>(lo) + below(span));
}

double Random::unit() {
    return next() * (1.0 / 4294967296.0);
}

namespace {

uint64_t splitMix64(uint64_t& x) {
    uint64_t z = (x += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30u)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27u)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31u);
}

}  // namespace

Random keyedStream(uint64_t runSeed, uint64_t key) {
    uint64_t mix = runSeed ^ (key * 0xd1b54a32d192ed03ULL);
    // Each call advances mix, so the order of these two lines fixes the result.
    const uint64_t seedValue = splitMix64(mix);
    const uint64_t streamValue = splitMix64(mix);
    return Random(seedValue, streamValue);
}

uint64_t entropySeed() {
    std::random_device device;
    return (static_cast<uint64_t>(device()) << 32u) ^ device();
}

}  // namespace vexel

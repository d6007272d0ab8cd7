/*
 * Holds one seed and two generators derived from it under different keys, so draws from one never
 * advance the other. Setting the seed rebuilds both; starting a level rebuilds only the gameplay
 * one, so the seed must be set before the level starts to affect its draws.
 */
#include "game/utils/GameRandom.h"

#include "vexel/runtime/TestReset.h"

namespace {

// Keys of the streams; a level's gameplay stream is keyed by its number above the base.
constexpr uint64_t kCosmeticKey = 1;
constexpr uint64_t kGameplayBaseKey = 0x10000;
constexpr uint64_t kDefaultRunSeed = 0x853c49e6748fea9bULL;

struct Streams {
    uint64_t runSeed = kDefaultRunSeed;
    vexel::Random gameplay = vexel::keyedStream(kDefaultRunSeed, kGameplayBaseKey);
    vexel::Random cosmetic = vexel::keyedStream(kDefaultRunSeed, kCosmeticKey);
};

Streams& streams() {
    static Streams shared;
    return shared;
}

namespace {
const vexel::TestReset resetsGameRandom{vexel::ResetStage::Services, &GameRandom::resetForTests};
}  // namespace

}  // namespace

vexel::Random& GameRandom::gameplay() {
    return streams().gameplay;
}

vexel::Random& GameRandom::cosmetic() {
    return streams().cosmetic;
}

void GameRandom::setRunSeed(uint64_t seed) {
    auto& s = streams();
    s.runSeed = seed;
    s.gameplay = vexel::keyedStream(seed, kGameplayBaseKey);
    s.cosmetic = vexel::keyedStream(seed, kCosmeticKey);
}

uint64_t GameRandom::runSeed() {
    return streams().runSeed;
}

void GameRandom::startLevel(int32_t levelNumber) {
    auto& s = streams();
    // Level 5 uses key 0x10005, and level 0 shares the key set by setRunSeed(). The sum is 64-bit,
    // so it cannot wrap.
    s.gameplay = vexel::keyedStream(s.runSeed, kGameplayBaseKey + static_cast<uint32_t>(levelNumber));
}

void GameRandom::resetForTests() {
    streams() = Streams{};
}

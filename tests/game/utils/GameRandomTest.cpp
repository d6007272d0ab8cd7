/*
 * Checks that the gameplay stream of GameRandom is fixed by the run seed and the level started,
 * and that the cosmetic stream runs apart from it. Each test seeds a run, starts a level, takes a
 * short list of draws and compares it with another such list.
 */
#include "game/utils/GameRandom.h"

#include <gtest/gtest.h>

#include <vector>
#include "vexel/runtime/TestReset.h"

namespace {

// Sampling moves the given stream on by n values, so a second call continues where the first
// ended.
std::vector<uint32_t> draws(vexel::Random& r, int n) {
    std::vector<uint32_t> out;
    for (int i = 0; i < n; ++i) out.push_back(r.next());
    return out;
}

class GameRandomTest : public ::testing::Test {
protected:
    void TearDown() override { vexel::resetEverything(); }
};

TEST_F(GameRandomTest, ALevelDealsTheSameWhateverCosmeticDrawsCameBefore) {
    GameRandom::setRunSeed(42);
    GameRandom::startLevel(7);
    const auto quiet = draws(GameRandom::gameplay(), 16);

    GameRandom::setRunSeed(42);
    for (int i = 0; i < 1000; ++i) GameRandom::cosmetic().unit();
    GameRandom::startLevel(7);
    EXPECT_EQ(draws(GameRandom::gameplay(), 16), quiet);
}

TEST_F(GameRandomTest, ALevelStartForgetsTheGameplayDrawsOfTheLevelBefore) {
    GameRandom::setRunSeed(42);
    GameRandom::startLevel(3);
    const auto fresh = draws(GameRandom::gameplay(), 8);
    GameRandom::startLevel(2);
    // Moves the gameplay stream far along, so a level start that merely continued it would not
    // repeat `fresh`.
    draws(GameRandom::gameplay(), 500);
    GameRandom::startLevel(3);
    EXPECT_EQ(draws(GameRandom::gameplay(), 8), fresh);
}

TEST_F(GameRandomTest, LevelsRunSeedsAndStreamsDrawApart) {
    GameRandom::setRunSeed(42);
    GameRandom::startLevel(1);
    const auto level1 = draws(GameRandom::gameplay(), 8);
    GameRandom::startLevel(2);
    EXPECT_NE(draws(GameRandom::gameplay(), 8), level1);

    GameRandom::setRunSeed(43);
    GameRandom::startLevel(1);
    EXPECT_NE(draws(GameRandom::gameplay(), 8), level1);

    GameRandom::setRunSeed(42);
    GameRandom::startLevel(1);
    EXPECT_NE(draws(GameRandom::cosmetic(), 8), level1);
}

}  // namespace

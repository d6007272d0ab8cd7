#pragma once
// The game's random streams. Everything the field and the level data draw (colours, refill,
// special blocks, mould, hints, shuffles) comes from the gameplay stream, reseeded at each level
// start from the run's seed and the level's number; effects, animals and splashes draw from the
// cosmetic stream. One more sparkle on screen therefore never changes the board dealt, and a
// replay, the level checker and the client deal the same boards from the same seed.

#include <cstdint>

#include "vexel/runtime/Random.h"

/// The gameplay and cosmetic random streams of one run.
class GameRandom {
public:
    /// Draws that decide the game: the field, refills, special blocks, hints, shuffles.
    static vexel::Random& gameplay();
    /// Draws that only change what is shown: effects, animals, splashes, random frames.
    static vexel::Random& cosmetic();

    /// The run's seed (`--seed`, else the operating system's entropy); reseeds both streams.
    static void setRunSeed(uint64_t seed);
    static uint64_t runSeed();

    /// Reseeds the gameplay stream for a level start: the same run seed and level give the
    /// same draws whatever was drawn before.
    static void startLevel(int32_t levelNumber);

    static void resetForTests();
};

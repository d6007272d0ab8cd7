#pragma once
// Checks one level record: valid, its tutorial's frame present, winnable, its stars in reach.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tools/level-checker/Players.h"

namespace nestora::levelcheck {

/// How many games each player plays.
struct CheckOptions {
    int32_t seeds = 5;  // games per player, seeds firstSeed, firstSeed + 1, ...
    uint64_t firstSeed = 1;
    bool randomPlayer = true;
    std::optional<int32_t> smart;  // the difficulty in force; none: LevelGame::CHECKED_SMART
    bool lookAheadPlayer = false;  // slow: each move replays the game a few times
};

/// One player's games on a level.
struct PlayerFigures {
    PlayerKind kind = PlayerKind::Greedy;
    std::vector<GameResult> games;

    int32_t wins() const;
    double winRate() const;
    /// The share of games that reached the level's goal, whatever their score.
    double goalRate() const;
    int32_t bestStars() const;
    int32_t bestScore() const;
    /// The median of the games' scores and of their moves.
    int32_t medianScore() const;
    int32_t medianMoves() const;
};

/// Everything the checker found on one level.
struct LevelFigures {
    std::string name;
    int32_t location = 0;
    int32_t level = 0;      // within the location
    int32_t fullLevel = 0;  // over the whole game
    std::string type;
    int32_t smart = 0;     // the difficulty the games were played at
    std::string tutorial;  // what the level's tutorial teaches, or empty
    nlohmann::json starPoints;
    std::vector<std::string> faults;   // each one line: why the level fails the check
    std::vector<std::string> pending;  // tutorial content that waits for blocks not built yet
    std::vector<PlayerFigures> players;

    const PlayerFigures* player(PlayerKind kind) const;
    /// The best player's win rate: the highest of all players'.
    double bestWinRate() const;
};

/// The location and level a level's name ("location-L-level-n") gives, if it is one.
std::optional<std::array<int32_t, 2>> levelOfName(const std::string& name);

/// A level's number over the whole game ((L - 1) x 15 + n; 0 for the test location 0).
std::optional<int32_t> fullLevelOf(const std::string& name);

/// The record as the game hands it out under its name: "location", "loc" and "level" written in.
nlohmann::json handedOut(nlohmann::json record, const std::array<int32_t, 2>& locationAndLevel);

/// Checks a record under its name: the record's own rules first (a bad record is not played),
/// then the tutorial frame on the initial field, then every player's games.
LevelFigures checkLevel(const std::string& name, nlohmann::json record, const CheckOptions& options);

/// The games the test command replays (its `--seeds 2`): three stars must be reached in them.
constexpr size_t CONFIRMING_SEEDS = 2;

/// The location whose levels teach the game: every game that reaches a goal there wins.
constexpr int32_t LEARNING_LOCATION = 1;

/// Proposed "starPoints" (3 stars first) from the games: one star at a score nine in ten of
/// the greedy player's games that reach the goal have (of all its games when none does), and
/// never above a game of the confirming seeds that reached it, nor, on the learning location,
/// above any player's game that reached it; three stars by `starsFrom`.
std::optional<std::array<int32_t, 3>> proposeStars(const LevelFigures& figures);
/// The least score of any player's game that reached the goal, if any did.
std::optional<int32_t> leastGoalScore(const LevelFigures& figures);
/// The best score of a game in the first CONFIRMING_SEEDS seeds that reached the goal, if any.
std::optional<int32_t> confirmedGoalScore(const LevelFigures& figures);
/// The best score of any player in the first CONFIRMING_SEEDS seeds.
int32_t confirmedBest(const LevelFigures& figures);
/// Thresholds for a one-star score and a best score: three stars just under the best (95 %,
/// never above it), two between; rounded down to 10, strictly decreasing, one star at most
/// four fifths of three (lowered where the best leaves no room above it).
std::array<int32_t, 3> starsFrom(int32_t oneStar, int32_t best);

}  // namespace nestora::levelcheck

#pragma once
// The players of the level checker: how each picks the next move.

#include <cstdint>
#include <string>
#include <vector>

#include "tools/level-checker/LevelGame.h"

namespace nestora::levelcheck {

/// The kinds of player: greedy (the best move now, goal-aware), seeded random, and look-ahead
/// (the greedy's best few moves each tried a few moves deep).
enum class PlayerKind { Greedy, Random, LookAhead };

/// How far the look-ahead player looks: the greedy's best `LOOK_AHEAD_WIDTH` moves, each
/// followed by `LOOK_AHEAD_DEPTH` greedy moves.
constexpr size_t LOOK_AHEAD_WIDTH = 4;
constexpr int32_t LOOK_AHEAD_DEPTH = 2;

std::string playerName(PlayerKind kind);

/// Plays one game of the record to its end with the player and the seed (which seeds both the
/// field's gameplay stream and the random player's choices) at the difficulty `smart`.
GameResult playGame(const nlohmann::json& record, PlayerKind kind, uint64_t seed, int32_t smart);

/// The greedy player's pick: the most points now, a nestling brought down counting as the
/// 1000 points it is worth when saved; the first such group in cell order on a tie.
size_t greedyPick(const std::vector<MoveOption>& options);

}  // namespace nestora::levelcheck

/*
 * Plays whole games by asking a level game for its options, picking one and playing it until the
 * game ends or offers no move. Greedy and random play run straight through one game. Look-ahead
 * play keeps a list of taps instead and rebuilds the game from it for each line it tries, which
 * works only while the same record, seed, difficulty and taps lead to the same field.
 */
#include "tools/level-checker/Players.h"

#include <algorithm>
#include <memory>
#include <random>
#include <stdexcept>

namespace nestora::levelcheck {

namespace {

constexpr int64_t POINTS_FOR_NESTLING = 1000;
// What a removed cell in the golden frog's way down is worth to the greedy player.
constexpr int64_t POINTS_FOR_FROG_WAY = 300;

// The constants are 64-bit, so the products are too. A group of 160 points with one nestling above
// and two cells in the frog's way is worth 160 + 1000 + 600 = 1760.
int64_t greedyValue(const MoveOption& option) {
    return option.points + option.nestlingsAbove * POINTS_FOR_NESTLING + option.frogWay * POINTS_FOR_FROG_WAY;
}

}  // namespace

std::string playerName(PlayerKind kind) {
    switch (kind) {
        case PlayerKind::Greedy:
            return "greedy";
        case PlayerKind::Random:
            return "random";
        case PlayerKind::LookAhead:
            return "look-ahead";
    }
    return "?";
}

// An empty list also gives 0, so callers must rule that out before using the index.
size_t greedyPick(const std::vector<MoveOption>& options) {
    size_t best = 0;
    for (size_t i = 1; i < options.size(); ++i)
        if (greedyValue(options[i]) > greedyValue(options[best])) best = i;
    return best;
}

namespace {

// A game replayed from its start: the field has no snapshot to go back to, and a seed deals
// and plays the same game again.
std::unique_ptr<LevelGame> replay(const nlohmann::json& record, uint64_t seed, int32_t smart,
                                  const std::vector<CellTap>& taps) {
    auto game = std::make_unique<LevelGame>(record, seed, smart);
    for (const auto& tap : taps) {
        const auto options = game->options();
        auto it = std::find_if(options.begin(), options.end(), [&tap](const MoveOption& o) {
            return o.tap.col == tap.col && o.tap.row == tap.row;
        });
        // The tap must be among the options at the same step as before. If it is not, the replay
        // has diverged, and going on would score a different game.
        if (it == options.end()) throw std::logic_error("a replayed game went another way");
        game->play(*it);
    }
    return game;
}

// What a line of play is worth: its points, a win above any points.
int64_t outcomeValue(const LevelGame& game) {
    // 2^40 lies above the largest 32-bit score, so a win with 10 points beats an unwon line with
    // millions.
    const auto r = game.result();
    return (game.over() && r.won ? int64_t{1} << 40 : 0) + r.score;
}

GameResult playLookAhead(const nlohmann::json& record, uint64_t seed, int32_t smart) {
    std::vector<CellTap> taps;
    for (;;) {
        std::vector<MoveOption> candidates;
        {
            // The inner block destroys this game before the trial games below are built, since one
            // game may exist at a time.
            auto game = replay(record, seed, smart, taps);
            candidates = game->options();
            if (game->over() || candidates.empty()) return game->result();
        }
        // A stable sort keeps equal moves in cell order, the same tie rule as greedyPick.
        std::stable_sort(candidates.begin(), candidates.end(), [](const MoveOption& a, const MoveOption& b) {
            return greedyValue(a) > greedyValue(b);
        });
        if (candidates.size() > LOOK_AHEAD_WIDTH) candidates.resize(LOOK_AHEAD_WIDTH);
        size_t best = 0;
        // Below the lowest score of 0, so the first candidate replaces it; later ones must be
        // strictly better.
        int64_t bestValue = -1;
        for (size_t i = 0; i < candidates.size(); ++i) {
            auto line = taps;
            line.push_back(candidates[i].tap);
            auto game = replay(record, seed, smart, line);
            // With a depth of 2, a line is judged after three moves: the candidate and two greedy
            // replies.
            for (int32_t d = 0; d < LOOK_AHEAD_DEPTH && !game->over(); ++d) {
                const auto next = game->options();
                if (next.empty()) break;
                game->play(next[greedyPick(next)]);
            }
            if (const int64_t value = outcomeValue(*game); value > bestValue) {
                bestValue = value;
                best = i;
            }
        }
        taps.push_back(candidates[best].tap);
        if (taps.size() >= static_cast<size_t>(LevelGame::MAX_MOVES))
            return replay(record, seed, smart, taps)->result();
    }
}

}  // namespace

GameResult playGame(const nlohmann::json& record, PlayerKind kind, uint64_t seed, int32_t smart) {
    if (kind == PlayerKind::LookAhead) return playLookAhead(record, seed, smart);
    LevelGame game(record, seed, smart);
    // The random player draws from its own generator, so its choices do not consume numbers from
    // the field's stream. The unsigned product wraps by definition; seed 0 gives 1.
    std::mt19937_64 choices(seed * 0x9E3779B97F4A7C15ULL + 1);
    while (!game.over()) {
        const auto options = game.options();
        if (options.empty()) break;
        const size_t pick = kind == PlayerKind::Greedy
                                ? greedyPick(options)
                                : std::uniform_int_distribution<size_t>(0, options.size() - 1)(choices);
        game.play(options[pick]);
    }
    return game.result();
}

}  // namespace nestora::levelcheck

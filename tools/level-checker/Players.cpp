#include "tools/level-checker/Players.h"

#include <random>

namespace nestora::levelcheck {

namespace {

constexpr int64_t POINTS_FOR_NESTLING = 1000;

int64_t greedyValue(const MoveOption& option) {
    return option.points + option.nestlingsAbove * POINTS_FOR_NESTLING;
}

}  // namespace

std::string playerName(PlayerKind kind) {
    return kind == PlayerKind::Greedy ? "greedy" : "random";
}

size_t greedyPick(const std::vector<MoveOption>& options) {
    size_t best = 0;
    for (size_t i = 1; i < options.size(); ++i)
        if (greedyValue(options[i]) > greedyValue(options[best])) best = i;
    return best;
}

GameResult playGame(const nlohmann::json& record, PlayerKind kind, uint64_t seed, int32_t smart) {
    LevelGame game(record, seed, smart);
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

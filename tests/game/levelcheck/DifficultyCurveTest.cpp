// The difficulty curve the checker demands of a location: the greedy player's win rate falls.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tools/level-checker/DifficultyCurve.h"

namespace nestora::levelcheck {
namespace {

// A played level of location 2 whose greedy player won `wins` of `games`.
LevelFigures played(int32_t level, int32_t wins, int32_t games = 4) {
    // Builds the figures by hand, so no level is actually played.
    LevelFigures figures;
    figures.location = 2;
    figures.level = level;
    PlayerFigures greedy{PlayerKind::Greedy, {}};
    // The first games are the won ones: 3 wins of 4 make a rate of 0.75. The other values are the
    // same in each game, so levels differ in their wins alone.
    for (int32_t g = 0; g < games; ++g) greedy.games.push_back({g < wins, 100, 1, 10, 0, "", {}});
    figures.players = {greedy};
    return figures;
}

// A location from the greedy wins (of 4) on its 15 levels.
std::vector<LevelFigures> location(const std::vector<int32_t>& wins) {
    std::vector<LevelFigures> levels;
    for (size_t n = 0; n < wins.size(); ++n) levels.push_back(played(static_cast<int32_t>(n) + 1, wins[n]));
    return levels;
}

TEST(DifficultyCurve, TheMeansOfTheFirstMiddleAndLastFiveLevelsAreTaken) {
    // In groups of five: 4+4+4+4+3 = 19, 3+3+2+3+3 = 14 and 2+2+1+2+1 = 8 wins of 20 games each.
    // Level 15 alone has 1 of 4, or 0.25.
    const auto curves = locationCurves(location({4, 4, 4, 4, 3, 3, 3, 2, 3, 3, 2, 2, 1, 2, 1}));
    ASSERT_EQ(curves.size(), 1u);
    EXPECT_EQ(curves[0].location, 2);
    EXPECT_DOUBLE_EQ(curves[0].first, 19.0 / 20);
    EXPECT_DOUBLE_EQ(curves[0].middle, 14.0 / 20);
    EXPECT_DOUBLE_EQ(curves[0].last, 8.0 / 20);
    EXPECT_DOUBLE_EQ(curves[0].fifteenth, 0.25);
    EXPECT_TRUE(curveFaults(curves[0]).empty());
}

TEST(DifficultyCurve, ALocationThatDoesNotFallFailsWithItsName) {
    struct Case {
        const char* what;
        std::vector<int32_t> wins;
        size_t faults;
        const char* fault;  // a part of one of them
    };
    // Two comparisons with the first five can fail: the last five together, and level 15 alone.
    // Equality already fails, so the flat row breaks both. In the third row level 15 is at 75 %,
    // below 95 %, which leaves one fault. In the fourth the last five won 8 of 20, so level 15 is
    // the one at fault. The rising row's middle, 50 % after 25 %, adds no fault of its own.
    const std::vector<Case> cases{
        {"flat", {3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3}, 2, "as often as the first five"},
        {"rising", {1, 1, 1, 1, 1, 2, 2, 2, 2, 2, 4, 4, 4, 4, 4}, 2, "the last five levels (100 %)"},
        {"last five as easy as the first",
         {4, 4, 4, 4, 3, 2, 2, 2, 2, 2, 4, 4, 4, 4, 3},
         1,
         "the last five levels (95 %) as often as the first five (95 %)"},
        {"easy last level", {4, 4, 4, 4, 3, 2, 2, 2, 2, 2, 1, 1, 1, 1, 4}, 1, "level 15 (100 %)"},
        {"last level as easy as the first five",
         {2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 1, 1, 1, 1, 2},
         1,
         "level 15 (50 %)"},
    };
    for (const auto& c : cases) {
        const auto curves = locationCurves(location(c.wins));
        ASSERT_EQ(curves.size(), 1u) << c.what;
        const auto faults = curveFaults(curves[0]);
        // Stops the test on a wrong count, so faults[0] below exists.
        ASSERT_EQ(faults.size(), c.faults) << c.what;
        bool named = false;
        for (const auto& f : faults) {
            // A match at position 0 means the message starts with the location's name.
            EXPECT_EQ(f.rfind("location-2: ", 0), 0u) << f;
            named = named || f.find(c.fault) != std::string::npos;
        }
        EXPECT_TRUE(named) << c.what << ": " << faults[0];
    }
}

TEST(DifficultyCurve, OnlyLocationsPlayedWholeByTheGreedyPlayerAreJudged) {
    // Fourteen levels, the test location, and a location without greedy games give no curve.
    auto partial = location({4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4});
    auto test = location({4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4});
    for (auto& l : test) l.location = 0;
    auto randomOnly = location({4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4});
    for (auto& l : randomOnly) {
        l.location = 3;
        // These levels still have games and wins, but none by the greedy player.
        l.players[0].kind = PlayerKind::Random;
    }
    std::vector<LevelFigures> all = partial;
    all.insert(all.end(), test.begin(), test.end());
    all.insert(all.end(), randomOnly.begin(), randomOnly.end());
    EXPECT_TRUE(locationCurves(all).empty());
}

}  // namespace
}  // namespace nestora::levelcheck

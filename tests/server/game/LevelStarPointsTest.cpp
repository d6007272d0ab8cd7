/*
 * Writes small level files into a temporary folder, loads them with LevelStarPoints::load and
 * checks which ones yield thresholds and how many stars a score earns. A rejected file costs one
 * line through the callback and leaves only its own level without an answer. For such a level
 * starsFor gives an empty optional, which is not the same as zero stars.
 */
#include "server/game/LevelStarPoints.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "tests/support/TempDir.h"

namespace nestora::server {
namespace {

namespace fs = std::filesystem;

// Builds the path the loader looks for, such as levels/location_1/location-1-level-2.json. The
// stream is a temporary, so the file is flushed and closed at the end of the statement, before any
// load reads it.
void writeLevel(const fs::path& levels, int loc, int level, const std::string& text) {
    const fs::path folder = levels / ("location_" + std::to_string(loc));
    fs::create_directories(folder);
    std::ofstream(folder / ("location-" + std::to_string(loc) + "-level-" + std::to_string(level) + ".json"))
        << text;
}

TEST(LevelStarPoints, OnlyThreeFallingPositivePointsAreTakenAndEveryBadFileIsOneLine) {
    nestora::test::TempDir tmp;
    const fs::path levels = tmp / "levels";
    struct Case {
        const char* what;
        std::string text;
        bool taken;
    };
    // The too-large case holds valid points and can fail by size only: its padding alone is
    // kMaxLevelFileBytes long, and the text around it pushes the file over the limit.
    const std::vector<Case> cases = {
        {"three falling points", R"({"type": "blue", "starPoints": [3000, 2000, 1000]})", true},
        {"two equal thresholds", R"({"starPoints": [3000, 1000, 1000]})", true},
        {"rising points", R"({"starPoints": [1000, 2000, 3000]})", false},
        {"two points", R"({"starPoints": [3000, 2000]})", false},
        {"four points", R"({"starPoints": [4000, 3000, 2000, 1000]})", false},
        {"a zero", R"({"starPoints": [3000, 2000, 0]})", false},
        {"a text", R"({"starPoints": [3000, "2000", 1000]})", false},
        {"a fraction", R"({"starPoints": [3000, 2000.5, 1000]})", false},
        {"beyond the highest score", R"({"starPoints": [100000001, 2000, 1000]})", false},
        {"no star points", R"({"type": "blue"})", false},
        {"no JSON", "{starPoints", false},
        {"a list, no record", "[3000, 2000, 1000]", false},
        {"too large",
         R"({"starPoints": [3000, 2000, 1000], "pad": ")" +
             std::string(LevelStarPoints::kMaxLevelFileBytes, 'x') + "\"}",
         false},
    };
    // Case i becomes level i + 1 of location 1, so the thirteen cases fill levels 1 to 13 and stay
    // within the limit of 15 given to load.
    for (size_t i = 0; i < cases.size(); ++i) writeLevel(levels, 1, static_cast<int>(i) + 1, cases[i].text);
    writeLevel(levels, 3, 2, R"({"starPoints": [30, 20, 10]})");
    writeLevel(levels, 14, 1, R"({"starPoints": [30, 20, 10]})");  // past the last location
    writeLevel(levels, 1, 16, R"({"starPoints": [30, 20, 10]})");  // past the last level
    std::vector<std::string> lines;
    const auto stars =
        LevelStarPoints::load(levels, 13, 15, [&](const std::string& line) { lines.push_back(line); });
    size_t bad = 0;
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].what);
        EXPECT_EQ(stars.starsFor(1, static_cast<int>(i) + 1, 3000).has_value(), cases[i].taken);
        bad += !cases[i].taken;
    }
    // Exactly one line for each rejected file. Files past the limits and levels without a file add
    // none.
    EXPECT_EQ(lines.size(), bad);
    for (const auto& line : lines) EXPECT_NE(line.find("its stars go unchecked"), std::string::npos) << line;
    EXPECT_TRUE(stars.starsFor(3, 2, 10).has_value()) << "a later location is read too";
    EXPECT_FALSE(stars.starsFor(14, 1, 10).has_value());
    EXPECT_FALSE(stars.starsFor(1, 16, 10).has_value());
    EXPECT_FALSE(stars.starsFor(2, 1, 10).has_value()) << "a level the content lacks";
    // The two accepted cases of location 1 plus level 2 of location 3.
    EXPECT_EQ(stars.size(), 3u);
}

TEST(LevelStarPoints, AScoreEarnsTheStarsOfTheHighestPointsItReaches) {
    nestora::test::TempDir tmp;
    writeLevel(tmp / "levels", 1, 1, R"({"starPoints": [3000, 2000, 1000]})");
    const auto stars = LevelStarPoints::load(tmp / "levels", 13, 15, {});
    // Thresholds are inclusive: 999 earns nothing, 1000 earns one star. The list falls, so its
    // first entry is the three-star one.
    const std::vector<std::pair<std::int64_t, int>> cases = {{0, 0},    {999, 0},  {1000, 1}, {1999, 1},
                                                             {2000, 2}, {2999, 2}, {3000, 3}, {90000000, 3}};
    for (const auto& [score, expected] : cases) EXPECT_EQ(stars.starsFor(1, 1, score), expected) << score;
}

}  // namespace
}  // namespace nestora::server

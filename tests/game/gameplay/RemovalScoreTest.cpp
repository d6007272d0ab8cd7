// The points of one reported removal: group powers by multiplier, booster and frog points,
// ruby and bomb, the sound and praise thresholds, and totals that never wrap.

#include <gtest/gtest.h>

#include <limits>

#include "game/gameplay/score/RemovalScore.h"

namespace nestora::test {
namespace {

// Checks how a removal report turns into points, a stone count, a sound and a praise word. A table
// row pairs a JSON report with the result it must give, and one parameterised test scores the
// report and compares the four values. A separate test works near the top of the int32 range.
struct ScoreCase {
    // Also becomes the test's suffix, so it must be unique and use only letters, digits or
    // underscores.
    const char* name;
    nlohmann::json report;
    int32_t points;
    int32_t counted;
    const char* sound;
    const char* praise;
};

void PrintTo(const ScoreCase& c, std::ostream* os) {
    *os << c.name;
}

// Ruby and bomb stay false so that the group rule applies. The keys inside a colour are
// multipliers written as text.
nlohmann::json group(nlohmann::json colors, bool booster = false, int irons = 0) {
    return {{"colors", std::move(colors)},
            {"isBomb", false},
            {"isBooster", booster},
            {"isRuby", false},
            {"irons", irons}};
}

class RemovalPoints : public ::testing::TestWithParam<ScoreCase> {};

TEST_P(RemovalPoints, FollowTheGroupRule) {
    const ScoreCase& c = GetParam();
    const RemovalScore score = RemovalScore::of(c.report);
    EXPECT_EQ(score.points, c.points);
    EXPECT_EQ(score.counted, c.counted);
    EXPECT_EQ(score.sound, c.sound);
    EXPECT_EQ(score.praise, c.praise);
}

// Plain stones score their count squared times 10; key 2 scores the fourth power times 20, key 3
// times 40. Keys and colours are worked out apart: 3 plain and 2 doubled give 90 + 320 = 410. A
// booster pays 20 a stone and 20 per iron: 240 + 40 = 280. The sound follows the points, not the
// count: 3 doubled stones reach 1620 and play jelly_many.
INSTANTIATE_TEST_SUITE_P(
    Cases, RemovalPoints,
    ::testing::Values(
        ScoreCase{"twoPlain", group({{"RED", {{"1", 2}}}}), 40, 2, "collect", ""},
        ScoreCase{"tenPlain", group({{"RED", {{"1", 10}}}}), 1000, 10, "jelly_many", ""},
        ScoreCase{"seventeenNoPraise", group({{"BLUE", {{"1", 17}}}}), 2890, 17, "jelly_many", ""},
        ScoreCase{"eighteenAmazing", group({{"BLUE", {{"1", 18}}}}), 3240, 18, "jelly_many", "AMAZING"},
        ScoreCase{"twentyBrilliant", group({{"GREEN", {{"1", 20}}}}), 4000, 20, "jelly_many", "BRILLIANT"},
        ScoreCase{"threeDoubled", group({{"PINK", {{"2", 3}}}}), 1620, 3, "jelly_many", ""},
        ScoreCase{"twoTripled", group({{"PINK", {{"3", 2}}}}), 640, 2, "collect", ""},
        ScoreCase{"plainAndPaintedApart", group({{"RED", {{"1", 3}, {"2", 2}}}}), 410, 5, "collect", ""},
        ScoreCase{"twoColoursEachSquared", group({{"RED", {{"1", 2}}}, {"BLUE", {{"1", 3}}}}), 130, 5,
                  "collect", ""},
        ScoreCase{"boosterWithFrogs", group({{"RED", {{"1", 12}}}}, true, 2), 280, 12, "collect", ""},
        ScoreCase{"boosterOfFifty", group({{"RED", {{"1", 30}}}, {"BLUE", {{"2", 20}}}}, true), 1000, 50,
                  "jelly_many", ""},
        ScoreCase{"many", group({{"MANY", {{"1", 4}}}}), 160, 4, "collect", ""},
        ScoreCase{"ruby", {{"isRuby", true}, {"colors", {{"RED", {{"1", 9}}}}}}, 1000, 0, "", ""},
        ScoreCase{"bomb", {{"isBomb", true}}, 300, 0, "", ""},
        ScoreCase{"negativeAndTextCountsAreBadInput", group({{"RED", {{"1", -5}, {"2", "x"}}}}), 0, 0,
                  "collect", ""},
        ScoreCase{"notAnObject", nlohmann::json::array(), 0, 0, "", ""}),
    [](const ::testing::TestParamInfo<ScoreCase>& p) { return std::string(p.param.name); });

TEST(RemovalScore, AWindowOfTripledStonesStaysPositiveAndTwoOfThemSaturate) {
    const RemovalScore one = RemovalScore::of(group({{"RED", {{"3", 81}}}}));
    EXPECT_EQ(one.points, 1721868840);  // 81^4 x 40
    // The plain sum would be 3443737680, above the int32 maximum of 2147483647.
    const int32_t two = RemovalScore::saturatedSum(one.points, one.points);
    EXPECT_EQ(two, std::numeric_limits<int32_t>::max());
    EXPECT_EQ(RemovalScore::saturatedSum(two, one.points), std::numeric_limits<int32_t>::max());
}

}  // namespace
}  // namespace nestora::test

// The level checker: removal points, games on the real field, the checks and the proposals.

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/game/gameplay/GameplayFixture.h"
#include "tests/support/TempDir.h"
#include "tools/level-checker/LevelChecker.h"
#include "tools/level-checker/LevelGame.h"
#include "tools/level-checker/LevelReport.h"
#include "vexel/runtime/TestReset.h"

namespace nestora::levelcheck {
namespace {

using nlohmann::json;
using test::levelOf;

// Rows of a window with no two equal neighbours, four colours on diagonals.
std::vector<std::string> noPairs() {
    const std::string colours = "RBYG";
    std::vector<std::string> rows;
    for (int r = 0; r < 9; ++r) {
        std::string row;
        for (int c = 0; c < 9; ++c) row += colours[static_cast<size_t>((r % 2 == 0 ? r + c : r + c + 2) % 4)];
        rows.push_back(row);
    }
    return rows;
}

// Eight empty rows over the given bottom row.
std::vector<std::string> bottomRow(const std::string& row) {
    std::vector<std::string> rows(8, ".........");
    rows.push_back(row);
    return rows;
}

json green(const std::vector<std::string>& rows, int percent, json stars = {300, 200, 100}) {
    auto record = levelOf(rows, "green");
    record["blocksPercent"] = percent;
    record["starPoints"] = stars;
    return record;
}

class LevelCheckerTest : public ::testing::Test {
protected:
    void TearDown() override { vexel::resetEverything(); }
};

TEST_F(LevelCheckerTest, AGameOffersEachGroupOnceAndPlaysItThroughTheField) {
    LevelGame game(green(bottomRow("RRRBB...."), 100), 1, 0);
    auto options = game.options();
    ASSERT_EQ(options.size(), 2u);
    EXPECT_EQ(options[0].group, (std::vector<int32_t>{72, 73, 74}));
    EXPECT_EQ(options[0].points, 90);
    EXPECT_EQ(options[1].points, 40);
    EXPECT_EQ(options[0].tap.col, 0);
    EXPECT_EQ(options[0].tap.row, 8);

    game.play(options[0]);
    ASSERT_FALSE(game.over());
    options = game.options();
    ASSERT_EQ(options.size(), 1u);
    game.play(options[0]);
    ASSERT_TRUE(game.over());
    const auto result = game.result();
    EXPECT_TRUE(result.won) << result.end;
    EXPECT_EQ(result.end, "hasNotCombinations");
    EXPECT_EQ(result.score, 130);
    EXPECT_EQ(result.stars, 1);
    EXPECT_EQ(result.moves, 2);
    EXPECT_EQ(result.percent, 100);
}

TEST_F(LevelCheckerTest, AGameShortOfItsGoalIsLost) {
    // Two stones stay behind: 60 % cleared of a 70 % goal.
    LevelGame game(green(bottomRow("RRRYB...."), 70, {30, 20, 10}), 1, 0);
    game.play(game.options()[0]);
    ASSERT_TRUE(game.over());
    EXPECT_FALSE(game.result().won);
    EXPECT_FALSE(game.result().goalMet);
    EXPECT_EQ(game.result().percent, 60);
}

TEST_F(LevelCheckerTest, AGameThatClearsItsShareShortOfOneStarMetTheGoalButIsLost) {
    // 100 % cleared for 130 points, one star at 150: the goal is reached, the win is not.
    LevelGame game(green(bottomRow("RRRBB...."), 70, {300, 200, 150}), 1, 0);
    while (!game.over()) game.play(game.options()[0]);
    const auto result = game.result();
    EXPECT_EQ(result.score, 130);
    EXPECT_TRUE(result.goalMet);
    EXPECT_FALSE(result.won);
    // The score the rule object holds is left as it was.
    EXPECT_EQ(game.level().realPoints, 130);
}

TEST_F(LevelCheckerTest, TheSameSeedDealsAndPlaysTheSameGame) {
    auto record = levelOf(noPairs(), "blue");
    record["fieldData"][76] = test::cellRecord('G');  // one pair: the refill takes it from there
    record["starPoints"] = {30, 20, 10};
    record["steps"] = 6;
    record["eggsCount"] = 0;
    const auto a = playGame(record, PlayerKind::Random, 3, 50);
    const auto b = playGame(record, PlayerKind::Random, 3, 50);
    ASSERT_EQ(a.taps.size(), b.taps.size());
    for (size_t i = 0; i < a.taps.size(); ++i) {
        EXPECT_EQ(a.taps[i].col, b.taps[i].col);
        EXPECT_EQ(a.taps[i].row, b.taps[i].row);
    }
    EXPECT_EQ(a.score, b.score);
    EXPECT_EQ(a.end, b.end);
}

TEST_F(LevelCheckerTest, TheLookAheadPlayerFindsTheMoveThatJoinsTwoGroups) {
    // Greedy takes the first pair (all four score 40) and ends with 160; removing the blue pair
    // first joins four reds (160 at once) and ends with 240.
    const auto record = green(bottomRow("RRBBRRGRR"), 50, {230, 200, 150});
    const auto greedy = playGame(record, PlayerKind::Greedy, 1, 50);
    const auto ahead = playGame(record, PlayerKind::LookAhead, 1, 50);
    EXPECT_EQ(greedy.score, 160);
    EXPECT_EQ(greedy.stars, 1);
    EXPECT_EQ(ahead.score, 240);
    EXPECT_EQ(ahead.stars, 3);
    ASSERT_FALSE(ahead.taps.empty());
    EXPECT_EQ(ahead.taps.front().col, 2);
}

TEST_F(LevelCheckerTest, AFieldWithNoPairAndNoRefillFailsTheCheck) {
    const auto figures = checkLevel("location-2-level-6", green(noPairs(), 10), {2, 1, true, std::nullopt});
    ASSERT_FALSE(figures.faults.empty());
    EXPECT_EQ(figures.faults.front(), "no player wins it in any of 2 seeds");
    EXPECT_EQ(figures.bestWinRate(), 0);
    EXPECT_EQ(figures.fullLevel, 21);
}

TEST_F(LevelCheckerTest, ABadRecordIsRejectedWithOneLineAndNotPlayed) {
    struct Case {
        std::string name;
        json record;
        std::string fault;
    };
    auto increasing = green(bottomRow("RR......."), 50, {1, 2, 3});
    auto blueNoMoves = levelOf(bottomRow("RR......."), "blue");
    blueNoMoves["starPoints"] = {3, 2, 1};
    blueNoMoves["steps"] = 0;
    blueNoMoves["eggsCount"] = 0;
    const Case cases[] = {
        {"location-1-level-2", increasing, "\"starPoints\" must be three whole numbers, highest first"},
        {"location-1-level-2", blueNoMoves,
         "the move limit \"steps\" of a blue level must be a whole number of at least 1"},
        {"location-1-level-2", json{{"type", "violet"}, {"starPoints", {3, 2, 1}}},
         "\"type\" \"violet\" is no level kind"},
        {"level-two", green(bottomRow("RR......."), 50), "the name is not \"location-L-level-n\""},
    };
    for (const auto& c : cases) {
        const auto figures = checkLevel(c.name, c.record, {1, 1, false, std::nullopt});
        ASSERT_EQ(figures.faults.size(), 1u) << c.fault;
        EXPECT_EQ(figures.faults.front(), c.fault);
        EXPECT_TRUE(figures.players.empty());
    }
}

TEST_F(LevelCheckerTest, TheFirstLevelNeedsAGreenGroupOfExactlyFourteen) {
    // A green group along the bottom of `size` stones, red above it.
    auto level = [](int size) {
        std::vector<std::string> rows(7, "RBYRBYRBY");
        std::string a(9, 'Y'), b(9, 'Y');
        for (int i = 0; i < size; ++i) (i < 9 ? b : a)[static_cast<size_t>(i < 9 ? i : i - 9)] = 'G';
        rows.push_back(a);
        rows.push_back(b);
        return green(rows, 10, {30, 20, 10});
    };
    struct Case {
        int size;
        bool framed;
    };
    for (const Case c : {Case{14, true}, Case{13, false}, Case{15, false}}) {
        const auto figures = checkLevel("location-1-level-1", level(c.size), {1, 1, false, std::nullopt});
        bool missing = false;
        for (const auto& f : figures.faults)
            missing = missing || f.find("groups of exactly 14") != std::string::npos;
        EXPECT_EQ(missing, !c.framed) << c.size;
    }
}

TEST_F(LevelCheckerTest, TheSugarNetLevelNeedsFiveGridsInItsWindowRow) {
    // Level 16 frames window blocks 38 to 42 and five blocks under a grid.
    struct Case {
        int grids;
        int rows;  // full rows of stones from the bottom
        bool gridFault;
        bool windowFault;
    };
    for (const Case c : {Case{5, 9, false, false}, Case{4, 9, true, false}, Case{5, 4, false, true}}) {
        std::vector<std::string> rows(9, ".........");
        for (int r = 9 - c.rows; r < 9; ++r) rows[static_cast<size_t>(r)] = r % 2 ? "RRBBYYGGR" : "BBYYGGRRB";
        auto record = green(rows, 10, {30, 20, 10});
        for (int g = 0; g < c.grids; ++g)
            record["fieldData"][static_cast<size_t>(72 + g)]["states"] = {"grid"};
        const auto figures = checkLevel("location-2-level-1", record, {1, 1, false, std::nullopt});
        bool gridFault = false, windowFault = false;
        for (const auto& f : figures.faults) {
            gridFault = gridFault || f.find("blocks under a grid") != std::string::npos;
            windowFault = windowFault || f.find("window block 42") != std::string::npos;
        }
        EXPECT_EQ(gridFault, c.gridFault) << c.grids << " grids, " << c.rows << " rows";
        EXPECT_EQ(windowFault, c.windowFault) << c.grids << " grids, " << c.rows << " rows";
    }
}

TEST_F(LevelCheckerTest, ANestlingGoalIsPlayedAndDemandedLikeAnyOther) {
    // A bird on the bottom row is saved at the start; the pair gives the points.
    auto record = levelOf(bottomRow("RRN......"), "pink");
    record["fieldData"][74] = json{{"type", "nestling"}};
    record["eggsCount"] = 1;
    record["starPoints"] = {30, 20, 10};
    const auto won = checkLevel("location-1-level-6", record, {1, 1, false, std::nullopt});
    EXPECT_TRUE(won.faults.empty()) << won.faults.front();
    EXPECT_TRUE(won.pending.empty());
    // The saved bird's 1000 points join the score before the win is asked, as on the level
    // screen: a threshold only they reach is won.
    record["starPoints"] = {1030, 1020, 1010};
    const auto withBird = checkLevel("location-1-level-6", record, {1, 1, false, std::nullopt});
    EXPECT_TRUE(withBird.faults.empty()) << withBird.faults.front();
    ASSERT_FALSE(withBird.players.empty());
    ASSERT_FALSE(withBird.players.front().games.empty());
    EXPECT_EQ(withBird.players.front().games.front().saved, 1);
    // Out of reach: the win is demanded, so the level fails.
    record["starPoints"] = {3000, 2000, 1500};
    const auto lost = checkLevel("location-1-level-6", record, {1, 1, false, std::nullopt});
    ASSERT_FALSE(lost.faults.empty());
    EXPECT_NE(lost.faults.front().find("no player wins it"), std::string::npos) << lost.faults.front();
}

TEST(ProposeStars, OneStarForMostGreedyGamesThreeOnlyForTheBestPlay) {
    LevelFigures figures;
    PlayerFigures greedy{PlayerKind::Greedy, {}};
    for (int32_t score : {500, 120, 400, 300, 200, 450, 350, 250, 150, 480})
        greedy.games.push_back({true, score, 1, 10, 0, "", {}});
    PlayerFigures random{PlayerKind::Random, {}};
    for (int32_t score : {50, 1000}) random.games.push_back({false, score, 0, 10, 0, "", {}});
    figures.players = {greedy, random};
    const auto stars = proposeStars(figures);
    ASSERT_TRUE(stars);
    const auto [three, two, one] = *stars;
    EXPECT_GT(three, two);
    EXPECT_GT(two, one);
    // Nine of the ten greedy games reach one star; no greedy game reaches three.
    int reached = 0;
    for (const auto& g : greedy.games) reached += g.score >= one;
    EXPECT_EQ(reached, 9);
    EXPECT_GT(three, 500);
    EXPECT_LE(three, 1000);

    // Games without points still give three thresholds, highest first.
    for (auto& g : figures.players[0].games) g.score = 0;
    for (auto& g : figures.players[1].games) g.score = 0;
    const auto low = proposeStars(figures);
    ASSERT_TRUE(low);
    EXPECT_GT((*low)[0], (*low)[1]);
    EXPECT_GT((*low)[1], (*low)[2]);
    EXPECT_GT((*low)[2], 0);
}

TEST(ProposeStars, OneStarFollowsTheGamesThatReachTheGoal) {
    // Ten greedy games reach the goal on few points (a frog landed early); ten play on to a
    // dead field, score more and miss it. One star must not sit above the goal's games.
    auto game = [](bool goal, int32_t score) {
        GameResult g{false, score, 0, 12, 0, "", {}};
        g.goalMet = goal;
        return g;
    };
    LevelFigures figures;
    PlayerFigures greedy{PlayerKind::Greedy, {}};
    for (int32_t n = 0; n < 10; ++n) {
        greedy.games.push_back(game(false, 6000 + 100 * n));
        greedy.games.push_back(game(true, 1900 - 100 * n));
    }
    figures.players = {greedy};
    auto stars = proposeStars(figures);
    ASSERT_TRUE(stars);
    auto reaching = [&figures](int32_t oneStar) {
        int n = 0;
        for (const auto& g : figures.players[0].games) n += g.goalMet && g.score >= oneStar;
        return n;
    };
    EXPECT_EQ(reaching((*stars)[2]), 9);
    EXPECT_DOUBLE_EQ(figures.players[0].goalRate(), 0.5);

    // The test command's seeds (the first two games) reach the goal only on the fewest points:
    // one star comes down to them so the replayed seeds still prove the level winnable.
    figures.players[0].games[1].score = 950;
    stars = proposeStars(figures);
    ASSERT_TRUE(stars);
    EXPECT_LE((*stars)[2], 950);
    EXPECT_EQ(reaching((*stars)[2]), 10);
}

TEST(ProposeStars, OnTheLearningLocationEveryGameThatReachesTheGoalWins) {
    // A fixed field: every greedy game clears it on the same 6610 points; a clumsy random game
    // clears it on 4200, another does not clear it.
    auto game = [](bool goal, int32_t score) {
        GameResult g{goal, score, goal ? 1 : 0, 14, 0, "", {}};
        g.goalMet = goal;
        return g;
    };
    struct Case {
        int32_t location;
        bool clumsyWins;
    };
    for (const Case c : {Case{LEARNING_LOCATION, true}, Case{LEARNING_LOCATION + 1, false}}) {
        SCOPED_TRACE(c.location);
        LevelFigures figures;
        figures.location = c.location;
        PlayerFigures greedy{PlayerKind::Greedy, {}};
        for (int n = 0; n < 10; ++n) greedy.games.push_back(game(true, 6610));
        PlayerFigures random{PlayerKind::Random, {game(false, 3000), game(false, 2500), game(true, 4200)}};
        figures.players = {greedy, random};
        const auto stars = proposeStars(figures);
        ASSERT_TRUE(stars);
        EXPECT_EQ(4200 >= (*stars)[2], c.clumsyWins) << (*stars)[2];
        EXPECT_LE((*stars)[0], 6610);
    }
}

TEST(ProposeStars, ThreeStarsStayWithinTheBestScoreAndTheThresholdsDecrease) {
    struct Case {
        int32_t oneStar;
        int32_t best;
    };
    for (const Case c :
         {Case{3880, 3890}, Case{1830, 1850}, Case{5000, 100000}, Case{4260, 4640}, Case{95, 100}}) {
        const auto [three, two, one] = starsFrom(c.oneStar, c.best);
        EXPECT_LE(three, c.best) << c.oneStar << " " << c.best;
        EXPECT_GT(three, two) << c.oneStar << " " << c.best;
        EXPECT_GT(two, one) << c.oneStar << " " << c.best;
        EXPECT_LE(one, c.oneStar) << c.oneStar << " " << c.best;
        EXPECT_EQ(one % 10, 0);
        EXPECT_LE(one * 5, three * 4) << c.oneStar << " " << c.best;
    }
    EXPECT_EQ(starsFrom(5000, 100000)[0], 95000);
}

TEST(LevelFiles, AreReadInLevelOrderAndBoundedAndWrittenBackAlike) {
    test::TempDir dir;
    auto record = green(bottomRow("RRB......"), 50);
    for (const char* name : {"location-1-level-10", "location-1-level-2", "location-1-level-1"})
        std::ofstream(dir / (std::string(name) + ".json")) << levelFileText(record);
    std::ofstream(dir / "location-2-level-1.json") << "[not json";
    std::ofstream(dir / "location-3-level-1.json") << std::string(MAX_LEVEL_FILE + 1, ' ');
    const auto files = readLevelFiles({dir.path()});
    ASSERT_EQ(files.size(), 5u);
    const std::vector<std::string> order = {"location-1-level-1", "location-1-level-2", "location-1-level-10",
                                            "location-2-level-1", "location-3-level-1"};
    for (size_t i = 0; i < order.size(); ++i) EXPECT_EQ(files[i].name, order[i]);
    EXPECT_EQ(files[0].record, record);
    EXPECT_EQ(files[3].error, "is not a JSON object");
    EXPECT_EQ(files[4].error, "is larger than 1 MiB");
    EXPECT_THROW(readLevelFiles({dir / "missing"}), std::runtime_error);

    // Nine cells a line: the field's rows stay readable in the file.
    const std::string text = levelFileText(record);
    EXPECT_NE(
        text.find("\n    {\"color\":\"red\",\"type\":\"stone\"}, {\"color\":\"red\",\"type\":\"stone\"}, "
                  "{\"color\":\"blue\",\"type\":\"stone\"}, null"),
        std::string::npos)
        << text;
}

}  // namespace
}  // namespace nestora::levelcheck

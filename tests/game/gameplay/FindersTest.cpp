// The special finders: which cells a bomb, a spring, a key, the nippers, a ball, a booster's aim
// and a many-colour stone reach, in their order.

#include <gtest/gtest.h>

#include "game/gameplay/algorithms/Finding/FindingForAllVisibleAlgorithm.h"
#include "game/gameplay/algorithms/Finding/FindingForBallAlgorithm.h"
#include "game/gameplay/algorithms/Finding/FindingForBombAlgorithm.h"
#include "game/gameplay/algorithms/Finding/FindingForKeyAlgorithm.h"
#include "game/gameplay/algorithms/Finding/FindingForManyColorsBlockAlgorithm.h"
#include "game/gameplay/algorithms/Finding/FindingForNippersAlgorithm.h"
#include "game/gameplay/algorithms/Finding/FindingForSpringAlgorithm.h"
#include "game/gameplay/algorithms/Finding/FindingForVerticalSpringAlgorithm.h"
#include "game/gameplay/blocks/BlockFactory.h"
#include "tests/game/gameplay/BonusBlockFixture.h"

namespace nestora::test {
namespace {

using Finders = GameplayTest;
using Cells = std::vector<int32_t>;

Cells cellsOf(const FindingAlgorithm::Result& list) {
    Cells out;
    if (list)
        for (const auto& d : *list) out.push_back(d.blocksIndex);
    return out;
}

TEST_F(Finders, TheBombsRingStaysInsideTheWindowAndItsRows) {
    // Empty neighbours are listed too.
    std::vector<std::string> rows(10, "R.R.R.R.R");
    auto field = fieldOf(levelOf(rows));
    struct Case {
        int32_t bomb;
        Cells ring;
    };
    const std::vector<Case> cases = {
        {0, {1, 9, 10}},                         // top-left corner: right, down, down-right
        {8, {7, 17, 16}},                        // top-right corner: left, down, down-left
        {72, {73, 63, 64}},                      // bottom-left corner of the window
        {80, {79, 71, 70}},                      // bottom-right corner of the window
        {36, {37, 27, 45, 28, 46}},              // column 0: nothing wraps to the row above
        {44, {43, 35, 53, 34, 52}},              // column 8: nothing wraps to the row below
        {40, {39, 41, 31, 49, 30, 32, 48, 50}},  // the full ring, in its order
    };
    for (const auto& c : cases) {
        auto found = FindingForBombAlgorithm().execute(c.bomb);
        EXPECT_EQ(cellsOf(found), c.ring) << c.bomb;
        for (const auto& d : *found) EXPECT_EQ(d.whoDeleting, "bomb");
    }
    // A window scrolled down one row: the ring never reaches the row above it.
    field->setCurrentBeginRow(1);
    EXPECT_EQ(cellsOf(FindingForBombAlgorithm().execute(9)), (Cells{10, 18, 19}));
}

TEST_F(Finders, TheHorizontalSpringSpreadsFromTheMiddleOfItsRow) {
    auto field = fieldOf(levelOf(std::vector<std::string>(9, "RRRRRRRRR")));
    struct Case {
        int32_t spring, step;
        Cells cells;
    };
    const std::vector<Case> cases = {
        {9, -1, {10, 11, 12, 13, 14, 15, 16, 17}},
        {9, 0, {13}},
        {9, 2, {11, 12, 13, 14, 15}},
        {9, 4, {10, 11, 12, 13, 14, 15, 16, 17}},
        {13, -1, {9, 10, 11, 12, 14, 15, 16, 17}},
        {13, 0, {}},  // the target stands on the middle column itself
        {13, 1, {12, 14}},
        {13, 3, {10, 11, 12, 14, 15, 16}},
        {16, -1, {9, 10, 11, 12, 13, 14, 15, 17}},
        {16, 1, {12, 13, 14}},
        {16, 3, {10, 11, 12, 13, 14, 15}},
        {16, 4, {9, 10, 11, 12, 13, 14, 15, 17}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(cellsOf(FindingForSpringAlgorithm().execute(c.spring, c.step)), c.cells)
            << c.spring << " step " << c.step;
    // Gaps are skipped; another deleter name goes into every entry.
    field->aGameField()[12] = nullptr;
    auto found = FindingForSpringAlgorithm().execute(13, 1, "rocket");
    EXPECT_EQ(cellsOf(found), (Cells{14}));
    EXPECT_EQ((*found)[0].whoDeleting, "rocket");
}

TEST_F(Finders, TheVerticalSpringListsItsColumnInsideTheWindowItselfIncluded) {
    std::vector<std::string> rows(10, "RRRRRRRRR");
    rows[0][5] = rows[1][5] = '.';  // the window's top cell of column 5 is empty
    auto field = fieldOf(levelOf(rows));
    field->setCurrentBeginRow(1);
    ASSERT_EQ(field->begin(), 9);
    // Column 3 holds a block above the window too: it is not listed.
    EXPECT_EQ(cellsOf(FindingForVerticalSpringAlgorithm().execute(30)),
              (Cells{12, 21, 30, 39, 48, 57, 66, 75, 84}));
    EXPECT_EQ(cellsOf(FindingForVerticalSpringAlgorithm().execute(32, 2)),
              (Cells{23, 32, 41, 50, 59, 68, 77, 86}));
}

TEST_F(Finders, KeyAndNippersListTheirIndexFirstThenEveryVisibleTarget) {
    auto field = fieldOf(levelOf({"........."}));
    placeRows(*field, {"C.g.q....", "..C.g...."});
    // A chain under a grid reads "grid": the nippers reach it, the key does not.
    EXPECT_EQ(cellsOf(FindingForKeyAlgorithm().execute(-1)), (Cells{0, 11}));
    EXPECT_EQ(cellsOf(FindingForKeyAlgorithm().execute(5)), (Cells{5, 0, 11}));
    EXPECT_EQ(cellsOf(FindingForNippersAlgorithm().execute(-1)), (Cells{2, 4, 13}));
    EXPECT_EQ(cellsOf(FindingForNippersAlgorithm().execute(4)), (Cells{4, 2, 4, 13}));
    // A covered chain stays where it was made: its grid does not make it fall.
    EXPECT_EQ(field->blockAt(4)->realType(), "chain");
    const auto nippers = FindingForNippersAlgorithm().execute(-1);
    for (const auto& d : *nippers) EXPECT_EQ(d.whoDeleting, "nippers");
    const auto keys = FindingForKeyAlgorithm().execute(-1);
    for (const auto& d : *keys) EXPECT_EQ(d.whoDeleting, "key");
}

TEST_F(Finders, TheBallReachesEveryVisibleUsualBlockOfItsColourStatesIgnored) {
    //            0    5    10   15
    auto field = fieldOf(levelOf({"........."}));
    placeRows(*field, {"RBoEmgu.Y", "RRBBo...."});
    // From a red stone: red stones, the red egg, the red-holding many-colour stone and the
    // grid-covered red stone; neither red ball.
    EXPECT_EQ(cellsOf(FindingForBallAlgorithm().execute(0)), (Cells{0, 3, 4, 5, 9, 10}));
    // From the red ball: the same cells, the ball itself not among them.
    EXPECT_EQ(cellsOf(FindingForBallAlgorithm().execute(2)), (Cells{0, 3, 4, 5, 9, 10}));
    // From the blue ball: the blue stones and the many-colour stone.
    EXPECT_EQ(cellsOf(FindingForBallAlgorithm().execute(6)), (Cells{1, 4, 11, 12}));
    // An empty cell and a block without colours give nothing.
    EXPECT_EQ(cellsOf(FindingForBallAlgorithm().execute(7)), Cells{});
    auto frog = nlohmann::json{{"type", "iron"}};
    field->aGameField()[8] = BlockFactory::create(&frog, 8);
    auto answer = FindingForBallAlgorithm().execute(8);
    ASSERT_TRUE(answer);
    EXPECT_TRUE(answer->empty());
}

TEST_F(Finders, TheBoostersAimSkipsStaticsBallsAndWhatRefusesTheBooster) {
    auto field = fieldOf(levelOf({"........."}));
    placeRows(*field, {"RSoCgfL.X", "........."});
    // "pick": the stone and the grid-covered stone (its grid allows the pick). A bomb active
    // from its record was never activated, so "pick" was never added to its list.
    EXPECT_EQ(cellsOf(FindingForAllVisibleAlgorithm().execute(-1, -1, "pick")), (Cells{0, 4}));
    // "nippers" is refused by every block, allowed by the grid.
    EXPECT_EQ(cellsOf(FindingForAllVisibleAlgorithm().execute(-1, -1, "nippers")), (Cells{4}));
    // "key": only the chain accepts it.
    EXPECT_EQ(cellsOf(FindingForAllVisibleAlgorithm().execute(-1, -1, "key")), (Cells{3}));
    EXPECT_EQ(cellsOf(FindingForAllVisibleAlgorithm().execute(-1, -1, "")), Cells{});
    (void)field;
}

TEST_F(Finders, AManyColourStoneGathersOneGroupPerColourSharingOneVisitedList) {
    struct Case {
        std::vector<std::string> rows;
        int32_t stone;
        std::optional<Cells> found;
    };
    const std::vector<Case> cases = {
        {{"GmG", "Y.Y"}, 1, std::nullopt},        // alone among other colours: a miss
        {{"GmB", "Y.Y"}, 1, Cells{2}},            // one blue neighbour
        {{"BRm.", "...."}, 2, Cells{1}},          // the blue stone is only reachable through red
        {{"RmB", "R.B"}, 1, Cells{0, 9, 2, 11}},  // red group first, then blue, depth first
        {{"Rmm", "..B"}, 1, Cells{0, 2}},         // a second many-colour stone is taken with red, not crossed
        {{"RgmB"}, 2, Cells{3}},                  // a grid-covered stone is not a member
    };
    for (const auto& c : cases) {
        placeRows(*fieldOf(levelOf({"........."})), c.rows);
        auto found = FindingForManyColorsBlockAlgorithm().execute(c.stone);
        ASSERT_EQ(found.has_value(), c.found.has_value()) << c.rows[0];
        if (!found) continue;
        EXPECT_EQ(cellsOf(found), *c.found) << c.rows[0];
        for (const auto& d : *found) EXPECT_EQ(d.whoDeleting, "stone_many_colors");
    }
}

}  // namespace
}  // namespace nestora::test

// The mould: the groups a tap removes, the stones it may spread to, and its growth over a stone.

#include <gtest/gtest.h>

#include "game/gameplay/algorithms/Finding/FindingForChestnutAlgorithm.h"
#include "game/gameplay/algorithms/Finding/FindingForChestnutInfectionAlgorithm.h"
#include "game/gameplay/blocks/Mould.h"
#include "tests/game/gameplay/BonusBlockFixture.h"
#include "tests/game/gameplay/MoveFixture.h"

namespace nestora::test {
namespace {

using Moulds = GameplayTest;
using Cells = std::vector<int32_t>;

// Turns a finding's list into bare cell indices in their order. A null list, meaning a miss,
// becomes nullopt and so stays distinct from an empty one; each entry must also name "chestnut" as
// its deleter.
std::optional<Cells> cellsOf(const FindingAlgorithm::Result& list) {
    if (!list) return std::nullopt;
    Cells out;
    for (const auto& d : *list) {
        EXPECT_EQ(d.whoDeleting, "chestnut");
        out.push_back(d.blocksIndex);
    }
    return out;
}

// The tapped cell itself is not in the expected group: a tap on 40 in the L gives 41, its right
// neighbour, then 50 below that. A mould with no mould beside it gives a null list, not an empty
// one.
TEST_F(Moulds, ATapRemovesTheTouchingMouldsDepthFirstAndALoneMouldIsAMiss) {
    struct Case {
        const char* name;
        std::vector<std::string> rows;
        int begin;  // the window's first row
        int tapped;
        std::optional<Cells> group;
    };
    const std::vector<Case> cases = {
        {"an L", {"", "", "", "", "....MM", ".....M"}, 0, 40, Cells{41, 50}},
        {"a line, each before what it reaches", {"MMM"}, 0, 0, Cells{1, 2}},
        {"a lone mould", {"", "", "", "", "RMR"}, 0, 37, std::nullopt},
        {"a grid-covered stone between", {"MgM"}, 0, 0, std::nullopt},
        {"nothing above the window", {"M", "M", "", "", "", "", "", "", "", ""}, 1, 9, std::nullopt},
    };
    for (const auto& c : cases) {
        auto field = fieldOf(levelOf(noPairs(std::max<int>(9, static_cast<int>(c.rows.size())))));
        placeRows(*field, c.rows);
        // In the last case the window begins at row 1, so the mould in cell 0 lies just above it
        // and the one tapped in cell 9 counts as alone.
        field->setCurrentBeginRow(c.begin);
        EXPECT_EQ(cellsOf(FindingForChestnutAlgorithm().execute(c.tapped)), c.group) << c.name;
        resetGameplay();
    }
}

// The diagonals of cell i are i - 10, i - 8, i + 8 and i + 10, listed in that order. At the side
// columns two of them would land on the far edge: for 36 these are 26 and 44, both in column 8, so
// only 28 and 46 may remain.
TEST_F(Moulds, TheInfectionCandidatesAreTheDiagonalStonesInsideTheWindow) {
    struct Case {
        const char* name;
        std::vector<std::string> rows;
        int mould;
        Cells candidates;
    };
    const std::vector<Case> cases = {
        {"all four, in order", {"", "", "", "RRRRR", "RRRMR", "RRRRR"}, 39, {29, 31, 47, 49}},
        {"column 0 never wraps", {"", "", "", "RRRRRRRRR", "MRRRRRRRR", "RRRRRRRRR"}, 36, {28, 46}},
        {"column 8 never wraps", {"", "", "", "RRRRRRRRR", "RRRRRRRRM", "RRRRRRRRR"}, 44, {34, 52}},
        {"the top row", {"RRRRMRRRR", "RRRRRRRRR"}, 4, {12, 14}},
        {"the top-right corner", {"RRRRRRRRM", "RRRRRRRRR"}, 8, {16}},
        {"eggs, balls, grids and moulds never; a many-colour stone may",
         {"", "", "", "E.o", "RMRRR", "gMmRR"},
         37,
         {47}},
        {"nothing below the window", {"", "", "", "", "", "", "", "RRRRR", "RMRRR", "RRRRR"}, 73, {63, 65}},
    };
    for (const auto& c : cases) {
        auto field = fieldOf(levelOf(noPairs(std::max<int>(9, static_cast<int>(c.rows.size())))));
        placeRows(*field, c.rows);
        EXPECT_EQ(cellsOf(FindingForChestnutInfectionAlgorithm().execute(c.mould)), c.candidates) << c.name;
        resetGameplay();
    }
}

// Cell 38 is 28 + 10 and also 30 + 8. The lists are joined without removing duplicates, because
// the repeated entry is what is being checked.
TEST_F(Moulds, AStoneDiagonalToTwoMouldsStandsInBothLists) {
    auto field = fieldOf(levelOf(noPairs()));
    placeRows(*field, {".........", "", "", ".M.M", "..R", "", "", "", ""});
    Cells listed;
    for (int32_t m : {28, 30})
        for (const auto& d :
             std::dynamic_pointer_cast<Mould>(Field::instance()->blockAt(m))->getBlocksForInfection())
            listed.push_back(d.blocksIndex);
    EXPECT_EQ(listed, (Cells{38, 38})) << "the field's draw takes it twice as likely, here for sure";
}

// A suite of its own, since these tests need MoveTest's taps, frames and put, while Moulds runs on
// the plain GameplayTest.
class MouldSpread : public MoveTest {};

TEST_F(MouldSpread, ALoneMouldTurnsOneDiagonalStonePerMoveAndASpringTakesBothWhileItGrows) {
    auto field = startedField(noPairs());
    placeRows(*field, {"RBYMRBYGR"}, 36);  // a lone mould in cell 39
    placeRows(*field, {"PPGRBYGRB"}, 72);  // a pair to tap, far from the mould
    // Makes every block of the window a child of the field's container, the newly placed rows
    // included, as put does for a single block.
    for (int32_t i = 0; i < 81; ++i)
        if (auto b = field->blockAt(i)) field->container()->addChild(b);
    auto mouldsOnField = [&] {
        int n = 0;
        for (const auto& b : field->aGameField())
            if (dynamic_cast<Mould*>(b.get())) ++n;
        return n;
    };
    EXPECT_EQ(mouldsOnField(), 1);
    // The pair lies in columns 0 and 1, so the falls after it leave the mould in column 3 and its
    // diagonals in columns 2 and 4 where they are.
    tap(72);
    // Stops at the first frame that shows a second mould. The cap of ten frames lets a missing
    // spread fail at the count below instead of looping on.
    for (int i = 0; i < 10 && mouldsOnField() == 1; ++i) playFrames(1);
    ASSERT_TRUE(settleAll());
    ASSERT_EQ(mouldsOnField(), 2) << "one stone turned";
    std::shared_ptr<Mould> grown;
    for (int32_t cell : {29, 31, 47, 49})
        if (auto m = std::dynamic_pointer_cast<Mould>(field->blockAt(cell))) grown = m;
    ASSERT_TRUE(grown) << "a diagonal of the mould";
    ASSERT_TRUE(grown->needDilite) << "still growing over its stone";
    // Copied before destroy, which empties userChange; without this pointer the stone could not be
    // looked at afterwards.
    auto stone = grown->userChange;
    ASSERT_TRUE(stone);
    EXPECT_TRUE(grown->destroy("spring"));
    EXPECT_FALSE(stone->parent()) << "the stone it grew over goes";
    EXPECT_FALSE(grown->parent()) << "the growing mould goes at once";
    EXPECT_FALSE(field->blockAt(grown->index()));
    EXPECT_FALSE(grown->userChange);
}

// The growing state is built by hand: a stone in userChange, then a redraw, with needDilite
// confirming it. A refused destroy returns false and must leave the mould, its cell and the stone
// alone.
TEST_F(MouldSpread, ARefusedDeleterLeavesAGrowingMouldAndItsStone) {
    auto field = startedField(noPairs());
    auto mould = put(40, std::make_shared<Mould>(nlohmann::json::object()));
    auto stone = put(41, BlockFactory::create(nlohmann::json{{"type", "stone"}, {"color", "red"}}, 41));
    mould->userChange = stone;
    mould->redraw();
    ASSERT_TRUE(mould->needDilite);
    for (const char* who : {"stone", "ball", "key", "rainbow", "nippers"})
        EXPECT_FALSE(mould->destroy(who)) << who;
    EXPECT_TRUE(mould->parent());
    EXPECT_TRUE(stone->parent());
    EXPECT_EQ(field->blockAt(40), mould);
}

}  // namespace
}  // namespace nestora::test

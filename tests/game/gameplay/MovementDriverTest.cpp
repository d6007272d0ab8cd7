// Falls, slides and the settle step of the movement driver.

#include <gtest/gtest.h>

#include <map>

#include "game/events/EngineEvents.h"
#include "game/gameplay/algorithms/MovingDown/MovingBottomAlgorithm.h"
#include "game/gameplay/movement/FieldMovementLogic.h"
#include "tests/game/gameplay/GameplayFixture.h"

namespace nestora::test {
namespace {

using MovementDriver = GameplayTest;

// Rows of a nine-row field, the top row first.
std::vector<std::string> field9(std::vector<std::string> rows) {
    while (rows.size() < 9) rows.insert(rows.begin(), ".........");
    // Missing rows are added empty on top, so the given ones always end at row 8: two given rows
    // become rows 7 and 8.
    return rows;
}

// The static block in row 3 splits the column. R and B above it drop one row into the gap at row
// 2, G below it drops from row 4 to row 6, and rows 4 and 5 stay empty because nothing passes the
// static block.
TEST_F(MovementDriver, AStaticBlockHoldsItsColumnAndTheGapsUnderItStay) {
    auto field = startedField(field9({"R........",  //
                                      "B........",  //
                                      ".........",  //
                                      "S........",  //
                                      "G........",  //
                                      ".........",  //
                                      ".........",  //
                                      "Y........",  //
                                      "P........"}));
    ASSERT_TRUE(settle());
    EXPECT_EQ(rows(), field9({".........", "R........", "B........", "S........", ".........", ".........",
                              "G........", "Y........", "P........"}));
}

// With plain stones both gaps close: R falls two rows, B one. With the stopper in row 5 each side
// closes on its own: R goes from 3 to 4, B from 6 to 7, and the gap this opens in row 6 stays.
TEST_F(MovementDriver, GapsSplitByStonesAreClosedFromTheLowestGapAndGapsSplitByAStopperEachOnce) {
    auto field = startedField(field9({"R........", ".........", "B........", ".........", "G........"}));
    ASSERT_TRUE(settle());
    EXPECT_EQ(rows(), field9({"R........", "B........", "G........"}));

    resetGameplay();
    auto stopped =
        startedField(field9({"R........", ".........", "L........", "B........", ".........", "G........"}));
    ASSERT_TRUE(settle());
    EXPECT_EQ(rows(), field9({".........", "R........", "L........", ".........", "B........", "G........"}));
}

TEST_F(MovementDriver, AStackFallsWithRowDelaysAndOnlyItsLowestRowPlaysTheLandingSound) {
    // Stones in rows 5, 4 and 3 of column 0 over the empty rows 6 and 7.
    auto field = fieldOf(
        levelOf(field9({"R........", "B........", "G........", ".........", ".........", "Y........"})));
    std::map<int32_t, double> landed;  // source row -> time of landing
    double now = 0;
    auto listener = VexelGlobalEventDispatcher::instance().addEventListener(
        EngineEvents::SINGLE_BLOCK_DOWN, [&](const GameEvent& e) {
            if (auto b = Block::fromPayload(e.data)) landed[b->oldIndex() / 9] = now;
        });
    auto stoneAt = [&](int32_t row) { return field->blockAt(row * 9); };
    // init has moved them already: rows 5, 4, 3 now stand in 7, 6, 5, each two rows lower.
    for (int32_t row : {5, 6, 7}) ASSERT_TRUE(stoneAt(row)) << row;
    EXPECT_TRUE(stoneAt(7)->jellyMusic);
    EXPECT_FALSE(stoneAt(6)->jellyMusic);
    EXPECT_FALSE(stoneAt(5)->jellyMusic);
    for (int i = 0; i < 100; ++i) {
        // The clock is raised before the animations advance, so a landing is stamped with the end
        // of its 5 ms step; hence the tolerance of 5 in the checks.
        now += 5;
        vexel::Animator::shared().advanceTime(5);
    }
    // Checked before the lookups, as operator[] on the map would add a zero for a row that never
    // landed. Y on the bottom does not move and so must not appear.
    ASSERT_EQ(landed.size(), 3u);
    EXPECT_NEAR(landed[5], 190, 5);  // 0.05 s delay + 2 rows x 0.07 s
    // Each row higher starts 0.05 s later over the same distance: 0.10 + 0.14 = 0.24 s here and
    // 0.15 + 0.14 = 0.29 s for the next.
    EXPECT_NEAR(landed[4], 240, 5);
    EXPECT_NEAR(landed[3], 290, 5);
    EXPECT_DOUBLE_EQ(stoneAt(7)->y(), 490);
}

TEST_F(MovementDriver, AStackCrossesTwoEmptyColumnsInTwoPasses) {
    int passes = 0;
    // Subscribed before the field starts, so that no pass of the start is missed.
    auto listener = VexelGlobalEventDispatcher::instance().addEventListener(
        EngineEvents::ALL_BLOCKS_LEFT, [&](const GameEvent&) { ++passes; });
    auto field = startedField(field9({"Y..P.....", "R..B.....", "G..RGB..."}));
    ASSERT_TRUE(settle());
    EXPECT_EQ(rows(), field9({"YP.......", "RB.......", "GRGB....."}));
    // A pass shifts the stack by one column, so column 3 goes to 2 and then to 1, and no further
    // pass is reported once nothing can slide.
    EXPECT_EQ(passes, 2);
}

TEST_F(MovementDriver, AStoneSlidesOffAStaticBlockBesideAGapButNotOffAStone) {
    // Column 2 is empty, so G and B of the bottom row each move one column left, and the red stone
    // on G travels with its column from 3 to 2.
    auto field = startedField(field9({".R.R.....", "SS.GB...."}));
    ASSERT_TRUE(settle());
    // The red stone on the static block slides onto the static block beside it; the one
    // resting on a stone stays, though the cell on its left is empty.
    EXPECT_EQ(rows()[7], "R.R......");
    EXPECT_EQ(rows()[8], "SSGB.....");
}

TEST_F(MovementDriver, StoppingMidFallAndStartingAgainSettlesAndChecksTheEnd) {
    auto field = startedField(field9({"R........", "B........", ".........", ".........", "G........"}));
    frames(2);
    field->stop();
    frames(30);
    // Read after the idle frames, so only checks made since the restart can raise the number.
    const int checks = LevelCompleteSystem::checks();
    field->start();
    ASSERT_TRUE(settle());
    EXPECT_GT(LevelCompleteSystem::checks(), checks);
    EXPECT_EQ(rows(), field9({"R........", "B........", "G........"}));
    // Cells 54, 63 and 72 are rows 6 to 8 of column 0, where the stack ends; a flag left over from
    // the interrupted fall would show here.
    for (int32_t i : {54, 63, 72}) EXPECT_FALSE(field->blockAt(i)->isMoving) << i;
}

// The static block has an empty row beneath it and still must not enter either mover's list, as a
// registered block would keep the field from being settled.
TEST_F(MovementDriver, AFallPassOverNothingMovableRegistersNothing) {
    auto field = startedField(field9({"S........", "........."}));
    field->movementLogic()->moveAllDown();
    field->movementLogic()->moveAllLeft();
    EXPECT_TRUE(BlocksMoverDown::isEmpty());
    EXPECT_TRUE(BlocksMoverLeft::isEmpty());
    EXPECT_TRUE(field->isSettled());
}

// A block that falls but has no fall animation never reports the end of its move.
class SilentFaller : public Block {
public:
    // The falling algorithm is enough for a fall pass to register the block, which the test
    // confirms before it lets time run.
    SilentFaller() { movingBottom = std::make_unique<MovingBottomAlgorithm>(); }
};

TEST_F(MovementDriver, ABlockThatNeverEndsItsMoveIsLetGoAfterASecond) {
    auto field = startedField(field9({"........."}));
    auto silent = std::make_shared<SilentFaller>();
    silent->setIndex(0);
    field->aGameField()[0] = silent;
    field->movementLogic()->moveAllDown();
    ASSERT_FALSE(BlocksMoverDown::isEmpty());
    advanceMs(2000);
    EXPECT_TRUE(BlocksMoverDown::isEmpty());
    // The log names the cell the fall leads to, 0 + 8 x 9 = 72, not the one it began in.
    EXPECT_TRUE(logged("[BlocksMover] forced end of cell 72"));
    EXPECT_EQ(field->blockAt(72).get(), silent.get());
}

}  // namespace
}  // namespace nestora::test

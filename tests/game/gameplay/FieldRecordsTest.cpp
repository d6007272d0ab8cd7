// The records that travel between the field, the blocks and the factory.

#include <gtest/gtest.h>

#include "game/gameplay/blocks/BlockFactory.h"
#include "game/gameplay/data/AnimationInfo.h"
#include "game/gameplay/data/BlockInfo.h"
#include "game/gameplay/states/StateBase.h"
#include "tests/game/gameplay/GameplayFixture.h"

namespace nestora::test {
namespace {

using FieldRecords = GameplayTest;

// The time argument overrides a "time" already in the params, so 9 becomes 0.14 while "y" passes
// through untouched. With no params given, the record still gets an object holding just the time.
TEST_F(FieldRecords, TheGivenTimeAlwaysReplacesTheRecordsTime) {
    const AnimationInfo withTime("down", 0.14, nlohmann::json{{"time", 9}, {"y", 70}});
    EXPECT_DOUBLE_EQ(withTime.params["time"].get<double>(), 0.14);
    EXPECT_EQ(withTime.params["y"], 70);
    const AnimationInfo bare("left", 0.1);
    EXPECT_EQ(bare.params, (nlohmann::json{{"time", 0.1}}));
    EXPECT_EQ(bare.toString(), "Type: left");
}

// A one-row level lands on the bottom row of the window, so its first cell is 8 * 9 = 72 and the
// static block beside it is 73. Whole records are compared, so an extra key fails the test as
// surely as a missing one.
TEST_F(FieldRecords, ARecordOfALiveBlockHoldsOnlyWhatTheBlockHas) {
    auto field = fieldOf(levelOf({"RS......."}));
    const auto stone = BlockInfo::createFromBlock(*field->blockAt(72));
    EXPECT_EQ(stone, (nlohmann::json{{"color", "RED"},
                                     {"colors", {"RED"}},
                                     {"type", "stone"},
                                     {"multiply", 1},
                                     {"index", 72},
                                     {"oldIndex", 0}}));
    // A static block has no colour, so "color", "colors" and "multiply" must be absent rather than
    // null or empty.
    const auto fixed = BlockInfo::createFromBlock(*field->blockAt(73));
    EXPECT_EQ(fixed, (nlohmann::json{{"type", "static"}, {"index", 73}, {"oldIndex", 0}}));
}

TEST_F(FieldRecords, ASnapshotTakenBeforeAPeelRebuildsAFreshGrid) {
    auto field = fieldOf(levelOf({"........."}));
    auto covered =
        BlockFactory::create(nlohmann::json{{"type", "stone"}, {"color", "blue"}, {"states", {"grid"}}}, 4);
    field->aGameField()[4] = covered;
    const auto original = covered->currentState();
    // Must be taken before destroy, which uses up the grid. The record keeps the state by its
    // name, so it outlives the state object.
    const nlohmann::json snapshot = BlockInfo::createFromBlock(*covered);
    EXPECT_FALSE(covered->destroy("stone"));  // peeled
    EXPECT_FALSE(covered->currentState());
    EXPECT_EQ(snapshot["currentState"], "grid");

    // The name "grid" makes create build a new state object instead of sharing the old one. While
    // covered, type() answers for the grid and realType() for the stone beneath.
    auto restored = BlockFactory::create(snapshot, 4);
    ASSERT_TRUE(restored->currentState());
    EXPECT_NE(restored->currentState().get(), original.get());
    EXPECT_EQ(restored->type(), "grid");
    EXPECT_EQ(restored->realType(), "stone");
}

// With both keys present, "colors" is redrawn and "color" keeps its PINK; a record with neither
// key comes back unchanged.
TEST_F(FieldRecords, SmartColoursChangeColoursFirstAndDrawAColourForTheCellToTheRight) {
    nlohmann::json both = {{"colors", {"RED", "RED"}}, {"color", "PINK"}};
    BlockInfo::setRandomColorAsSmart(both, 10);
    EXPECT_EQ(both["color"], "PINK");
    nlohmann::json neither = {{"type", "stone"}};
    EXPECT_EQ(BlockInfo::setRandomColorAsSmart(neither, 10), (nlohmann::json{{"type", "stone"}}));

    // The last cell of a row draws for the next row's first cell, whose neighbours are green;
    // its own neighbours are blue.
    auto field = fieldOf(levelOf({"GBBBBBBB.", "GGGGGGGGB", "GGGGGGGGG"}));
    Config::UNIQUE_BLOCK_CHANCE = -1;  // always a neighbour's colour
    for (int i = 0; i < 20; ++i) {
        nlohmann::json record = {{"color", "RED"}};
        // Three level rows fill window rows 6 to 8, so the first of them starts at 6 * 9 = 54 and
        // its last cell is 62. The colour is drawn for cell 63, and twenty draws make a stray blue
        // very likely to show.
        BlockInfo::setRandomColorAsSmart(record, 8 + 54);
        EXPECT_EQ(record["color"], "GREEN");
    }
}

}  // namespace
}  // namespace nestora::test

// The field's cell vector, its visible window, drawing order, scrolling and lifecycle.

#include <gtest/gtest.h>

#include "game/events/EngineEvents.h"
#include "game/figures/levels/LevelDataRepair.h"
#include "game/gameplay/blocks/BlockFactory.h"
#include "game/gameplay/data/BlockInfo.h"
#include "game/gameplay/data/DeleteObject.h"
#include "tests/game/gameplay/GameplayFixture.h"

namespace nestora::test {
namespace {

using FieldModel = GameplayTest;

TEST_F(FieldModel, AShortLevelIsPaddedToNineRowsAtTheTop) {
    // Five rows hold 45 blocks, so the other 81 - 45 = 36 cells are the padding, cells 0 to 35,
    // and the first given row starts at cell 36.
    auto field = fieldOf(levelOf({"RRRRRRRRR", "BBBBBBBBB", "GGGGGGGGG", "YYYYYYYYY", "PPPPPPPPP"}));
    ASSERT_EQ(field->aGameField().size(), 81u);
    int empty = 0;
    for (int i = 0; i < 81; ++i) empty += field->blockAt(i) ? 0 : 1;
    EXPECT_EQ(empty, 36);
    for (int i = 0; i < 36; ++i) EXPECT_FALSE(field->blockAt(i)) << i;
    EXPECT_EQ(field->begin(), 0);
    EXPECT_EQ(field->end(), 81);
    EXPECT_EQ(field->blockAt(36)->index(), 36);
    // A cell is 70 units wide and high. Cell 40 is row 4, column 4, so both coordinates are 4 * 70
    // = 280, counted with the padding rows.
    EXPECT_DOUBLE_EQ(field->blockAt(40)->x(), 280);
    EXPECT_DOUBLE_EQ(field->blockAt(40)->y(), 280);
}

TEST_F(FieldModel, ALevelWithoutFieldDataIsFullOfRandomStones) {
    // The record has a height of 5 but no cells. The random fill covers all nine rows, so no blank
    // padding is left at the top here.
    auto field = fieldOf({{"type", "green"}, {"height", 5}});
    ASSERT_EQ(field->aGameField().size(), 81u);
    for (int i = 0; i < 81; ++i) {
        auto* stone = dynamic_cast<Stone*>(field->blockAt(i).get());
        ASSERT_TRUE(stone) << i;
        EXPECT_FALSE(stone->color().empty());
    }
}

// Fifteen rows leave 15 - 9 = 6 below the window. Each leading row without a playable block takes
// one off: "........." and "SSSS.LLLL" together give 6 - 2 = 4, and the container then stands at
// -70 * 4 = -280. The single R in "SSSS.SSSR" is enough to keep the full 6.
TEST_F(FieldModel, ATallLevelPreScrollsItsRowsBelowTheWindowLessItsLeadingBlankRows) {
    struct Case {
        std::vector<std::string> top;  // rows before the full ones
        int32_t scroll;
    };
    const std::vector<Case> cases = {
        {{}, 6},
        {{"........."}, 5},
        {{".........", "SSSS.LLLL"}, 4},
        {{"SSSS.SSSR"}, 6},  // a stone in the row: it holds a playable block
    };
    for (const auto& c : cases) {
        resetGameplay();
        std::vector<std::string> rows = c.top;
        while (rows.size() < 15) rows.push_back("RBGYPRBGY");
        auto field = fieldOf(levelOf(rows));
        // The pre-scroll shifts the container only; the window's end in the cell vector is still
        // 81.
        EXPECT_EQ(field->end(), 81);
        EXPECT_EQ(field->calcRowScroll(), c.scroll) << rows.front();
        EXPECT_DOUBLE_EQ(field->container()->y(), -70.0 * c.scroll) << rows.front();
    }
}

TEST_F(FieldModel, TheWindowNeverEndsPastTheCells) {
    std::vector<std::string> rows(15, "RBGYPRBGY");
    auto field = fieldOf(levelOf(rows));
    // Row 6 is the last that fits: 6 * 9 = 54 and 54 + 81 = 135, which is all 15 rows. From row 7
    // the end would be 144, so it is held at 135 and the window covers fewer than 81 cells.
    field->setCurrentBeginRow(6);
    EXPECT_EQ(field->begin(), 54);
    EXPECT_EQ(field->end(), 135);
    field->setCurrentBeginRow(7);
    EXPECT_EQ(field->end(), 135);
}

// The argument is the neighbour's index, not the block's own. One step left of cell 9 is 8, the
// end of the row above, and one step right of cell 8 is 9, the start of the row below; both mean
// that the step left the row. Index 0 is no wrap to the right, as no cell comes before it.
TEST_F(FieldModel, RowWrapTestsOfNeighbourIndexes) {
    EXPECT_TRUE(Field::isAnotherLeftRow(8));
    EXPECT_TRUE(Field::isAnotherLeftRow(17));
    EXPECT_FALSE(Field::isAnotherLeftRow(0));
    EXPECT_FALSE(Field::isAnotherLeftRow(9));
    EXPECT_TRUE(Field::isAnotherRightRow(9));
    EXPECT_FALSE(Field::isAnotherRightRow(0));
    EXPECT_FALSE(Field::isAnotherRightRow(10));
}

TEST_F(FieldModel, OnYellowLevelsRowsAboveTheWindowStayVisible) {
    for (const std::string type : {"yellow", "green"}) {
        resetGameplay();
        std::vector<std::string> rows(8, "RBGYPRBGY");
        auto field = fieldOf(levelOf(rows, type));
        // Two blank rows (18 cells) go in on top before the begin row is set to 2, so that there
        // are rows above the window. The window then starts at cell 18, with cell 5 above it and
        // cell 30 inside.
        field->setAGameField([&] {
            auto cells = field->aGameField();
            cells.insert(cells.begin(), 18, nullptr);
            return cells;
        }());
        field->setCurrentBeginRow(2);
        // Cell 5 is one of the inserted null cells, so visibility is judged by index alone and
        // needs no block there.
        EXPECT_EQ(field->isBlockVisible(5), type == "yellow") << type;
        EXPECT_TRUE(field->isBlockVisible(30)) << type;
        // The end is exclusive: it is the first index below the window, hidden on both level
        // types.
        EXPECT_FALSE(field->isBlockVisible(field->end())) << type;
    }
}

// Later children are drawn over earlier ones, so the order runs from the largest x + y to the
// smallest. Here cell 73 (630) comes first and cell 63 (490) last. Cells 64 and 72 tie at 560,
// which is why equal sums are accepted.
TEST_F(FieldModel, BlocksNearerTheTopLeftAreDrawnOverTheirNeighbours) {
    auto field = fieldOf(levelOf({"RB.......", "GY......."}));
    const auto& children = field->container()->children();
    ASSERT_EQ(children.size(), 4u);
    for (size_t i = 1; i < children.size(); ++i)
        EXPECT_GE(children[i - 1]->x() + children[i - 1]->y(), children[i]->x() + children[i]->y());
    EXPECT_EQ(children.back().get(), field->blockAt(63).get());
}

TEST_F(FieldModel, QueuedScrollsRunOneAfterAnotherWithOneMoveFieldNotice) {
    auto field = fieldOf(levelOf(std::vector<std::string>(9, "RBGYPRBGY")));
    int moveField = 0, completed = 0;
    auto& bus = VexelGlobalEventDispatcher::instance();
    auto a = bus.addEventListener(EngineEvents::AFTER_MOVE_FIELD, [&](const GameEvent&) { ++moveField; });
    auto b =
        bus.addEventListener(EngineEvents::COMPLETE_ANIMATION_FIELD, [&](const GameEvent&) { ++completed; });
    const double y0 = field->container()->y();
    // The first scroll is already running when the other two are asked for, so they have to queue
    // rather than restart or merge with it.
    field->moveFieldAnimation(1);
    advanceMs(100);
    field->moveFieldAnimation(1);
    field->moveFieldAnimation(1);
    EXPECT_TRUE(field->isPlayFieldUpAnimation());
    // At 2600 ms two scrolls are done and the third still runs; by 2710 ms it is done too. That
    // puts one scroll at about 900 ms, run end to end.
    advanceMs(2500);
    EXPECT_EQ(completed, 2);
    EXPECT_TRUE(field->isPlayFieldUpAnimation());
    advanceMs(110);
    EXPECT_EQ(completed, 3);
    EXPECT_FALSE(field->isPlayFieldUpAnimation());
    // Three rows of 70 units make 210, so none of the queued scrolls was lost. The completion
    // notice comes once per scroll, but the move notice once for the whole run.
    EXPECT_DOUBLE_EQ(field->container()->y(), y0 - 210);
    EXPECT_EQ(moveField, 1);
}

TEST_F(FieldModel, StartAndStopToggleInputAndTheAddRowClockOfYellowLevels) {
    std::vector<bool> plays;
    // The listener goes in before the field is built because the build already sends a timer
    // notice, the first false in the expected list; start and stop send the other two.
    auto listener = VexelGlobalEventDispatcher::instance().addEventListener(
        EngineEvents::CHANGE_TIMER,
        [&](const GameEvent& e) { plays.push_back(e.data.data->value("play", false)); });
    auto field = fieldOf(levelOf(std::vector<std::string>(8, "RBGYPRBGY"), "yellow"));
    ASSERT_TRUE(field->timer());
    // A freshly built field is paused and its clock stands still until start() is called.
    EXPECT_TRUE(field->pause());
    EXPECT_FALSE(field->timer()->running());
    field->start();
    EXPECT_FALSE(field->pause());
    EXPECT_TRUE(field->container()->touchable());
    EXPECT_TRUE(field->timer()->running());
    field->stop();
    EXPECT_FALSE(field->timer()->running());
    EXPECT_EQ(plays, (std::vector<bool>{false, true, false}));
    EXPECT_TRUE(logged("Field.start()"));
    EXPECT_TRUE(logged("Field.stop()"));
}

TEST_F(FieldModel, OnlyTheBlocksOfTheInitialFieldCountAmongTheLevelsBlocks) {
    auto field = fieldOf(levelOf({"RBGYPRBGY", "SSSSSSSSS"}));
    const int32_t counted = field->levelInfo()->blockCount();
    // The level has 18 blocks but only the nine coloured stones count; the row of static blocks
    // adds nothing.
    EXPECT_EQ(counted, 9);
    // The new stone is kept alive in a variable while the count is read again, so an unchanged
    // count cannot come from its having been freed already.
    auto later = BlockFactory::create(nlohmann::json{{"type", "stone"}, {"color", "red"}}, 0);
    EXPECT_EQ(field->levelInfo()->blockCount(), counted);
}

TEST_F(FieldModel, DestroyLeavesNoLiveBlockAndNoField) {
    // The baseline is taken before the field exists, and the inner scope ends this test's own hold
    // on the field, which would otherwise keep nodes alive and spoil the comparison.
    const auto before = vexel::DisplayNode::liveCount();
    {
        auto field = startedField({"RRB......", "R.B......", "GGG......"});
        // Destroying while blocks are falling is the hard case: the mover still has entries for
        // them, and must be empty afterwards.
        frames(3);  // mid-fall
        field->destroy();
    }
    EXPECT_TRUE(logged("FIELD LEVEL_INFO DESTROY"));
    EXPECT_FALSE(Field::instance());
    EXPECT_TRUE(BlocksMoverDown::isEmpty());
    // Frames keep running after the destruction, so work still scheduled has its chance to run
    // before the nodes are counted.
    frames(30);
    EXPECT_EQ(vexel::DisplayNode::liveCount(), before);
}

TEST_F(FieldModel, AReadNeverMakesAFieldAndANewLevelGetsAFreshOne) {
    // Reading must give null here; code that asks for the field before one is made has to cope
    // with that. Each create() then replaces what instance() returns.
    EXPECT_FALSE(Field::instance());
    auto first = Field::create();
    auto second = Field::create();
    EXPECT_NE(first.get(), second.get());
    EXPECT_EQ(Field::instance().get(), second.get());
}

TEST_F(FieldModel, EachBadCellCostsOneLogLineAndLeavesAPlayableStone) {
    // The bottom row "RRBG": cell 75 is spoilt; the level is one row high, padded to nine.
    struct Case {
        const char* what;
        std::function<void(nlohmann::json&)> spoil;
        std::string line;
    };
    // Entry 3 of the level data becomes cell 75, as the eight padding rows put 72 cells before it,
    // and the log names the padded index.
    const std::vector<Case> cases = {
        {"a number as its type", [](nlohmann::json& r) { r["fieldData"][3]["type"] = 7; },
         "[BlockFactory] cell 75: block type 7 is unknown: a stone in its place"},
        {"null as its type", [](nlohmann::json& r) { r["fieldData"][3]["type"] = nullptr; },
         "[BlockFactory] cell 75: block type null is unknown"},
        {"an unknown type", [](nlohmann::json& r) { r["fieldData"][3]["type"] = "ghost"; },
         "[BlockFactory] cell 75: block type \"ghost\" is unknown"},
        {"an unknown colour", [](nlohmann::json& r) { r["fieldData"][3]["color"] = "purple"; },
         "[BlockFactory] cell 75: colour \"purple\" is none of the stones' colours"},
        {"a colour that is no text", [](nlohmann::json& r) { r["fieldData"][3]["color"] = 42; },
         "[BlockFactory] cell 75: colour 42 is none of the stones' colours"},
        {"a huge height", [](nlohmann::json& r) { r["height"] = 1e9; },
         "[LevelInfo] level height 1000000000 cut to 100"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // All cases share one test, so the field, the repair state and the captured log are
        // cleared each time; otherwise lines of an earlier case would be counted in this one.
        resetGameplay();
        LevelDataRepair::resetForTests();
        log_.clear();
        auto record = levelOf({"RRBG....."});
        // The level's own colours limit what a replacement stone may be, which is why only these
        // three are accepted further down.
        record["colors"] = {"red", "blue", "green"};
        c.spoil(record);
        auto field = fieldOf(record);
        size_t repairs = 0;
        for (const auto& l : log_)
            repairs +=
                l.find("[BlockFactory]") != std::string::npos || l.find("[LevelInfo] ") != std::string::npos;
        // Exactly one line per bad value: a repair that logs twice, or a second repair set off by
        // the first, fails here.
        EXPECT_EQ(repairs, 1u);
        EXPECT_TRUE(logged(c.line));
        // Only the huge height gets here. It is cut to 100 rows, or 100 * 9 = 900 cells, and the
        // checks on cell 75 do not apply to it.
        if (field->levelInfo()->realHeight > 9) {
            // The drop and end rules read the level's height: cut there too, not only in the cells.
            EXPECT_EQ(field->levelInfo()->height, 100);
            EXPECT_EQ(field->levelInfo()->realHeight, 100);
            EXPECT_EQ(field->aGameField().size(), 900u);
            continue;
        }
        const auto stone = field->blockAt(75);
        ASSERT_TRUE(stone);
        EXPECT_EQ(stone->realType(), "stone");
        const std::string colour = BlockInfo::createFromBlock(*stone).value("color", "");
        EXPECT_TRUE(colour == "RED" || colour == "BLUE" || colour == "GREEN") << colour;
        // Still a field to play: the red pair goes and the row settles with two blocks left.
        field->start();
        // Cells 72 and 73 are the two red stones. The blue stone and the repaired one remain, so a
        // count of two also shows that nothing was refilled.
        field->removeStones(std::vector<DeleteObject>{{72, "stone"}, {73, "stone"}}, "stone");
        EXPECT_TRUE(settle());
        EXPECT_EQ(std::count_if(field->aGameField().begin(), field->aGameField().end(),
                                [](const auto& b) { return b != nullptr; }),
                  2);
    }
}

TEST_F(FieldModel, BadLevelDataCostsALogLineNotAHugeField) {
    nlohmann::json record = levelOf({"RBG......"});
    record["height"] = 100000;
    // With the height cut to 100 rows the level needs no padding, so entry 3 is cell 3 itself. An
    // entry that is no record leaves the cell empty, unlike a record with a bad type, which
    // becomes a stone.
    record["fieldData"][3] = "stone";
    auto field = fieldOf(record);
    EXPECT_EQ(field->aGameField().size(), 900u);
    EXPECT_TRUE(logged("[LevelInfo] level height 100000 cut to 100"));
    EXPECT_TRUE(logged("[Field] 1 cells of the level data are not block records"));
    EXPECT_FALSE(field->blockAt(3));
}

TEST_F(FieldModel, ARandomSpecialBlockOfNoKnownTypeRefillsAsAStoneNotAHole) {
    std::vector<std::string> rows(9, "RBGRBGRBG");
    // The bottom row starts with a red pair, giving the removal below something to take, and all
    // nine rows are full, so a hole found later can only come from the removal and its refill.
    rows[8] = "RRGRBGRBG";
    auto record = levelOf(rows, "blue");
    record["steps"] = 10;
    record["eggsCount"] = 0;
    record["colors"] = {"red", "blue", "green"};
    record["useSpecialBlock"] = true;
    // Both percentages are at 100 so that the refill is driven to the unknown type instead of
    // missing it by chance.
    record["pracentSpecialBlock"] = 100;
    record["randomBlock"] = {{{"chance", 100}, {"data", {{"type", "ghost"}}}}};
    auto field = fieldOf(record);
    EXPECT_TRUE(logged("[LevelInfo] random block {\"type\":\"ghost\"} is no block the field can build"));
    field->start();
    field->removeStones(std::vector<DeleteObject>{{72, "stone"}, {73, "stone"}}, "stone");
    // The cells are checked only once the falls have ended, as the window may have gaps while
    // blocks are still moving.
    ASSERT_TRUE(settle());
    for (int32_t i = field->begin(); i < field->end(); ++i)
        EXPECT_TRUE(field->blockAt(i)) << "a hole at " << i;
}

}  // namespace
}  // namespace nestora::test

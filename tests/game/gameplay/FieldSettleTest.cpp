// Settling after a move: the blue refill and its nestlings, hatched nestlings, rows rising on
// yellow levels and the top row dropped as lost.

#include <cmath>

#include "game/gameplay/blocks/Nestling.h"
#include "tests/game/gameplay/MoveFixture.h"
#include "vexel/runtime/FrameLoop.h"

namespace nestora::test {
namespace {

bool isNestling(const std::shared_ptr<Block>& b) {
    return b && b->realType() == "nestling";
}

void empty(Field& field, int32_t cell) {
    if (auto b = field.blockAt(cell)) b->removeFromParent();
    field.aGameField()[static_cast<size_t>(cell)] = nullptr;
}

TEST_F(MoveTest, TheFirstBlueRefillAlwaysBringsANestlingNoneWhileOneStandsThreeInFourAfter) {
    auto level = levelOf(noPairs(), "blue");
    level["fieldData"][0] = nullptr;
    auto field = fieldOf(level);
    field->start();
    ASSERT_TRUE(settleAll());
    EXPECT_TRUE(isNestling(field->blockAt(0))) << "chance 1 on the first refill";

    empty(*field, 8);
    field->fillEmptyCells();
    ASSERT_TRUE(field->blockAt(8));
    EXPECT_EQ(field->blockAt(8)->realType(), "stone") << "never while a nestling stands";

    // Once the nestling has gone, three refills in four bring one.
    int withNestling = 0;
    const int trials = 60;
    ASSERT_TRUE(settleAll());
    for (int seed = 0; seed < trials; ++seed) {
        GameRandom::setRunSeed(static_cast<uint64_t>(seed));
        empty(*field, 0);
        empty(*field, 8);
        field->fillEmptyCells();  // the nestling left: chance 0.75 for the two cells
        if (isNestling(field->blockAt(0)) || isNestling(field->blockAt(8))) ++withNestling;
        ASSERT_TRUE(settleAll());
        // Back to "a nestling stood at the last refill" for the next trial.
        empty(*field, 0);
        empty(*field, 8);
        field->aGameField()[0] = BlockFactory::create(nlohmann::json{{"type", "nestling"}}, 0);
        field->fillEmptyCells();
        ASSERT_TRUE(settleAll());
    }
    EXPECT_GT(withNestling, trials / 2);
    EXPECT_LT(withNestling, trials - 3);
}

TEST_F(MoveTest, TwoEmptyRightColumnsAreRefilledOneAPass) {
    auto field = fieldOf(levelOf(noPairs(9, "78"), "blue"));
    field->start();
    for (int32_t r = 0; r < 9; ++r) {
        EXPECT_TRUE(field->blockAt(r * 9 + 7)) << "column 7, row " << r;
        EXPECT_FALSE(field->blockAt(r * 9 + 8)) << "column 8 waits, row " << r;
    }
    ASSERT_TRUE(settleAll());
    for (int32_t r = 0; r < 9; ++r) EXPECT_TRUE(field->blockAt(r * 9 + 8)) << "column 8, row " << r;
}

TEST_F(MoveTest, AHatchedNestlingLandsInItsOwnCellOrAboveTheBlocksThatFellIntoIt) {
    struct Case {
        int32_t egg;
        int32_t nestling;
    };
    // The top row's egg keeps its cell; an egg under a column gets the cell the column left.
    for (const auto& c : std::vector<Case>{{4, 4}, {40, 4}}) {
        restart();
        auto field = startedField(noPairs());
        VexelGlobalEventDispatcher::instance().dispatchEventWith(EngineEvents::ADD_ANIMAL, false,
                                                                 nlohmann::json{{"index", c.egg}});
        field->removeStones(std::vector<DeleteObject>{{c.egg, "bomb"}}, "bomb");
        ASSERT_TRUE(settleAll());
        EXPECT_TRUE(isNestling(field->blockAt(c.nestling))) << "egg in cell " << c.egg;
        EXPECT_TRUE(field->waitingAnimalsToAdd().empty());
    }
}

TEST_F(MoveTest, ANestlingWithNoFreeCellIsNotPlacedAndTheLogSaysSo) {
    auto field = startedField(noPairs());
    field->waitingAnimalsToAdd().push_back(40);
    field->addAnimals();
    EXPECT_EQ(field->blockAt(40)->realType(), "stone");
    EXPECT_TRUE(logged("[Field] no free cell for the nestling hatched in cell 40"));
}

TEST_F(MoveTest, YellowRowsRiseEveryFiveTicksAndAManualRowRestartsTheCount) {
    useVirtualClock();
    auto field = fieldOf(levelOf({"RBYGRBYGR", "BYGRBYGRB"}, "yellow"));
    field->start();
    auto rowsAdded = [&] { return static_cast<int>(field->aGameField().size() / 9) - 9; };
    std::vector<int> seen;
    for (int s = 1; s <= 15; ++s) {
        vexel::FrameLoop::instance().advance(1000);
        seen.push_back(rowsAdded());
    }
    EXPECT_EQ(seen, (std::vector<int>{0, 0, 0, 0, 1, 1, 1, 1, 1, 2, 2, 2, 2, 2, 3}));
    vexel::FrameLoop::instance().advance(2000);  // the clock stands at 17 ticks
    vexel::Touch t;
    t.phase = vexel::TouchPhase::Ended;
    vexel::TouchEvent up({t});
    field->addRowManual(up);
    EXPECT_EQ(rowsAdded(), 4);
    vexel::FrameLoop::instance().advance(4000);
    EXPECT_EQ(rowsAdded(), 4) << "the count starts again from 0";
    vexel::FrameLoop::instance().advance(1000);
    EXPECT_EQ(rowsAdded(), 5);
}

TEST_F(MoveTest, ADroppedTopRowCountsItsNestlingsAndStones) {
    auto field = startedField(noPairs());
    field->aGameField()[0] = BlockFactory::create(nlohmann::json{{"type", "nestling"}}, 0);
    field->aGameField()[1] = BlockFactory::create(nlohmann::json{{"type", "nestling"}}, 1);
    field->aGameField()[2] = BlockFactory::create(nlohmann::json{{"type", "bomb"}}, 2);
    for (int32_t cell = 6; cell < 9; ++cell) empty(*field, cell);
    field->move();
    EXPECT_EQ(field->lostNestlings(), 2);
    EXPECT_EQ(field->lostBlocks(), 3);
    EXPECT_EQ(field->currentBeginRow(), 1);
}

TEST_F(MoveTest, TheBlocksLostNoticeOpensOnlyWhenItWasNeverShown) {
    // A green level of 12 rows loses stones with its top row; the notice waits for
    // "blockLostContinue" once, and is skipped once the stored flag says it was shown.
    for (bool shownBefore : {false, true}) {
        restart();
        Config::isMenuBocksLostShow = shownBefore;
        std::vector<std::string> rows = noPairs();
        rows.insert(rows.begin(), {"RBYGRBYGR", "GRBYGRBYG", "BYGRBYGRB"});
        auto field = fieldOf(levelOf(rows));
        field->container()->setY(0);
        field->start();
        field->move();
        ASSERT_TRUE(settleAll());
        EXPECT_TRUE(Config::isMenuBocksLostShow);
        const int checksBefore = LevelCompleteSystem::checks();
        VexelGlobalEventDispatcher::instance().dispatchEventWith(EngineEvents::BLOCK_LOST_CONTINUE);
        EXPECT_EQ(LevelCompleteSystem::checks() > checksBefore, !shownBefore)
            << "the field settles on the notice's close only when it waited for it";
    }
}

TEST_F(MoveTest, ATapSettlesWithItsLongestFallUnlessTheFieldIsDeadAndDropsItsRows) {
    // Twelve rows of four colours on diagonals and a red L of eight stones (the window's bottom
    // row from column 0 to 4 and column 4 up to row 5): the tap lets column 4 fall four rows.
    // Without a pair left (a pink one in the top row) the field is dead after the move: it drops
    // its top row, one 0.9 s scroll each, until nine rows remain and the level ends.
    constexpr int ROWS = 12;
    const double longestFallS =
        Config::DOWN_PAUSE_FIRST_S + 4 * Config::DOWN_PAUSE_S + 4 * Config::ANIMATION_SPEED;
    const int fallFrames = static_cast<int>(std::ceil(longestFallS * 30)) + 1;  // + the removal clip's frame
    const int dropFrames = 27;                                                  // 0.9 s at 30 frames a second
    for (bool pairLeft : {true, false}) {
        restart();
        const std::string colours = "BGYP";
        std::vector<std::string> rows;
        for (int r = 0; r < ROWS; ++r) {
            std::string row;
            for (int c = 0; c < 9; ++c) {
                const bool red = (r == 8 && c <= 4) || (c == 4 && r >= 5 && r <= 8);
                const bool pink = pairLeft && r == 0 && c == 8;  // next to the pink of column 7
                row += red ? 'R' : pink ? 'P' : colours[static_cast<size_t>((r + c) % 4)];
            }
            rows.push_back(row);
        }
        auto field = startedField(rows);
        ASSERT_TRUE(field->isSettled());
        tap(72);
        int frames = 0;
        while (!field->isSettled() && frames < 600) {
            playFrames(1);
            ++frames;
        }
        const int drops = pairLeft ? 0 : ROWS - 9;
        EXPECT_EQ(field->currentBeginRow(), drops) << (pairLeft ? "a pair left" : "dead");
        EXPECT_GE(frames, drops * dropFrames) << (pairLeft ? "a pair left" : "dead");
        EXPECT_LE(frames, fallFrames + drops * dropFrames + 1) << (pairLeft ? "a pair left" : "dead");
    }
}

}  // namespace
}  // namespace nestora::test

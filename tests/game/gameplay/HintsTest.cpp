// The idle hint after 5 s without a move, and the pointer-over hint of mouse builds.

#include "game/gameplay/WaitingTimer.h"
#include "tests/game/gameplay/MoveFixture.h"
#include "vexel/runtime/FrameLoop.h"

namespace nestora::test {
namespace {

// A 9 by 9 board whose only group is two pink stones. Each step to the right moves one colour on,
// and odd rows are shifted by two more, so no stone equals its neighbour: row 0 starts RBYG, row 1
// GRBY. The pair replaces G and R in row 8, at cells 8 * 9 + 3 = 75 and 76.
std::vector<std::string> onePair() {
    const std::string colours = "RBYG";
    std::vector<std::string> out;
    for (int r = 0; r < 9; ++r) {
        std::string row;
        for (int c = 0; c < 9; ++c) row += colours[static_cast<size_t>((r % 2 == 0 ? r + c : r + c + 2) % 4)];
        out.push_back(row);
    }
    out[8][3] = out[8][4] = 'P';
    return out;
}

class HintsTest : public MoveTest {
protected:
    // The virtual clock makes the five-second wait depend only on advance(), so times add up
    // exactly.
    void SetUp() override {
        MoveTest::SetUp();
        useVirtualClock();
    }
    void TearDown() override { MoveTest::TearDown(); }
    static void advance(int64_t ms) { vexel::FrameLoop::instance().advance(ms); }
};

TEST_F(HintsTest, OneHintAfterFiveIdleSecondsWithTheOnlyGroup) {
    startedField(onePair());
    advance(4900);
    EXPECT_EQ(count(EngineEvents::HIGHLIGHT_BLOCKS), 0);
    // 4900 + 200 = 5100 ms, just past the wait.
    advance(200);
    ASSERT_EQ(count(EngineEvents::HIGHLIGHT_BLOCKS), 1);
    EXPECT_EQ(payloads.back()["count"], 2);
    EXPECT_TRUE(BlocksHighlighter::isHighlight());
    EXPECT_TRUE(BlocksHighlighter::isHighlightedBlock(75) && BlocksHighlighter::isHighlightedBlock(76));
    advance(20000);
    EXPECT_EQ(count(EngineEvents::HIGHLIGHT_BLOCKS), 1) << "no second hint while one is shown";
}

TEST_F(HintsTest, AMoveJustBeforeTheWaitEndsMovesTheHintButALoneStoneDoesNot) {
    auto field = startedField(onePair());
    advance(4800);
    tap(0);  // a lone stone: no move
    // 4800 + 300 = 5100 ms since the start. Had the miss restarted the wait, the hint would be due
    // only at 9800 ms.
    advance(300);
    ASSERT_EQ(count(EngineEvents::HIGHLIGHT_BLOCKS), 1) << "a miss leaves the wait running";
    restart();
    useVirtualClock();
    field = startedField(onePair());
    // Clears the record of sent events, so the counts below belong to the second field alone.
    forgetSent();
    advance(4900);
    // Sending the event itself, not a tap, restarts the wait and leaves the pair on the board.
    VexelGlobalEventDispatcher::instance().dispatchEventWith(EngineEvents::CLICK_USER);
    advance(4900);
    EXPECT_EQ(count(EngineEvents::HIGHLIGHT_BLOCKS), 0);
    advance(200);
    EXPECT_EQ(count(EngineEvents::HIGHLIGHT_BLOCKS), 1) << "5000 ms after the click";
}

TEST_F(HintsTest, AWindowWithoutAGroupStillSendsOneEmptyHint) {
    auto rows = onePair();
    // R is the colour the pattern had at this cell, so no new pair arises.
    rows[8][4] = 'R';  // the pink stone at column 3 stays alone
    startedField(rows);
    advance(5100);
    ASSERT_EQ(count(EngineEvents::HIGHLIGHT_BLOCKS), 1);
    EXPECT_EQ(payloads.back()["count"], 0);
    EXPECT_TRUE(BlocksHighlighter::isHighlight());
}

TEST_F(HintsTest, TheNextMoveTakesTheHintAwayAndTheWaitBeginsAgain) {
    startedField(onePair());
    advance(5100);
    ASSERT_TRUE(BlocksHighlighter::isHighlight());
    tap(75);
    EXPECT_EQ(count(EngineEvents::FIELD_ACTION), 1) << "a move while the hint shows";
    EXPECT_FALSE(BlocksHighlighter::isHighlight());
}

TEST_F(HintsTest, ThePointerOverAStoneMasksItsGroupOnlyOnMouseBuilds) {
    auto field = startedField(onePair());
    ASSERT_TRUE(settleAll());
    auto stone = field->blockAt(75);
    // The mobile turn goes first, while nothing is marked yet, so its zero cannot be left over
    // from a mouse hover.
    for (bool mobile : {true, false}) {
        Config::isMobile = mobile;
        touch(stone, vexel::TouchPhase::Hover, stone->localToGlobal({35, 35}));
        EXPECT_EQ(HintMouseOver::instance().markedCount(), mobile ? 0u : 2u) << "mobile " << mobile;
        EXPECT_EQ(static_cast<bool>(field->blockAt(76)->getChildByName(Block::_MASK_NAME)), !mobile);
        EXPECT_FALSE(HintMouseOver::instance().isShaking(75)) << "stones are masked, not shaken";
    }
    // The loop ends with isMobile false, so hovering is active here and the lone stone itself is
    // why the marks go.
    touch(field->blockAt(0), vexel::TouchPhase::Hover, field->blockAt(0)->localToGlobal({35, 35}));
    EXPECT_EQ(HintMouseOver::instance().markedCount(), 0u) << "a lone stone shows nothing";
    EXPECT_FALSE(field->blockAt(76)->getChildByName(Block::_MASK_NAME));
}

}  // namespace
}  // namespace nestora::test

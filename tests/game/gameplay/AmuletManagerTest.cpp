// The amulets in play: the visibility preview (its movement, hold, speed-up, row streaming and
// end) and the prosperity marks.

#include <gtest/gtest.h>

#include "game/events/EngineEvents.h"
#include "game/gameplay/AmuletManager.h"
#include "game/gameplay/blocks/Stone.h"
#include "tests/game/gameplay/BoosterFixture.h"
#include "vexel/animation/Animator.h"
#include "vexel/animation/Tween.h"

namespace nestora::test {
namespace {

// Runs the amulet code on a started field and reads the results off the field itself: the
// container's y, the rows attached to it, and the stones' multipliers. A tap on the slot is handed
// straight to the touch handler; the tests then step frames, 30 to the second, while the container
// slides down to the last row, holds for two seconds and slides back. AmuletManager keeps its
// lock, tap layer and use count in static state, so they outlive a field and have to be cleared by
// destroy(). The field is stopped and untouchable as long as a preview runs, and both are undone
// when the lock is released.
class AmuletManagerTest : public BoosterTest {
protected:
    void SetUp() override {
        BoosterTest::SetUp();
        // The listener captures this fixture, so the subscription is a member that TearDown drops
        // before the base class takes the game apart.
        previewsGranted = VexelGlobalEventDispatcher::instance().addEventListener(
            EngineEvents::CHANGE_AMULET_OF_VISIBILITY_COUNT, [this](const GameEvent&) { ++granted; });
    }
    void TearDown() override {
        previewsGranted.reset();
        // Clears the static use count and lock, which would otherwise carry over and make the next
        // test's tap be refused.
        AmuletManager::destroy();
        BoosterTest::TearDown();
    }

    /// A started field of `rows` rows, its blocks in a holder at the field's place, the window
    /// starting at `beginRow` (the container at −70 per row above it, as the level screen keeps it).
    std::shared_ptr<Field> tallField(int rows, int beginRow = 0) {
        // A pair in the window's top row keeps the field alive.
        auto codes = noPairs(rows);
        codes[0][1] = codes[0][0];
        auto field = boosterField(codes);
        holder = std::make_shared<vexel::DisplayGroup>();
        holder->setPosition(FIELD_X, FIELD_Y);
        stage->addChild(holder);
        holder->addChild(field->container());
        if (beginRow) {
            field->setCurrentBeginRow(beginRow);
            field->drawField();
        }
        // Rows are 70 high, so beginRow 1 puts the container at −70 and the window's first row at
        // the holder's top edge.
        field->container()->setPosition(0, -70.0 * beginRow);
        // As the intro scroll leaves it: only the window and the rows next to it are drawn.
        field->container()->removeChildren(0, -1, false);
        field->drawField();
        return field;
    }
    // Builds the last phase of a one-finger tap. tapSlot gives it to the handler directly, so no
    // hit test or slot button takes part.
    static vexel::TouchEvent ended() {
        vexel::Touch t;
        t.phase = vexel::TouchPhase::Ended;
        t.tapCount = 1;
        return vexel::TouchEvent({t});
    }
    static void tapSlot() { AmuletManager::onAmuletTouch(ended()); }
    /// The rows whose blocks are on the display now.
    std::set<int> shownRows() const {
        // A row counts as shown as soon as one of its blocks hangs in the field's container. Cells
        // are numbered row by row, nine to a row, so block 100 belongs to row 100 / 9 = 11. Empty
        // cells are skipped.
        std::set<int> rows;
        auto field = Field::instance();
        for (const auto& block : field->aGameField())
            if (block && block->parent() == field->container().get()) rows.insert(block->index() / 9);
        return rows;
    }
    // Both ends are included: range(0, 9) is ten rows.
    static std::set<int> range(int from, int to) {
        std::set<int> out;
        for (int r = from; r <= to; ++r) out.insert(r);
        return out;
    }
    double y() const { return Field::instance()->container()->y(); }
    /// Frames until the preview has let the field go (at most `limit`).
    int framesUntilDone(int limit = 1000) {
        int n = 0;
        // The limit ends the loop if the lock is never released; the caller's check on the frame
        // count then fails instead of the test hanging. With no preview running the result is 0.
        while (AmuletManager::lockAmuletVisibility && n < limit) {
            frame();
            ++n;
        }
        return n;
    }

    std::shared_ptr<vexel::DisplayGroup> holder;
    int granted = 0;
    vexel::Subscription previewsGranted;
};

TEST_F(AmuletManagerTest, ATenRowLevelMovesAtOnceHoldsTwoSecondsAndReturns) {
    auto field = tallField(10);
    AmuletManager::init();
    tapSlot();
    EXPECT_EQ(AmuletManager::countVisibility, 1);
    EXPECT_EQ(granted, 1);
    EXPECT_TRUE(AmuletManager::lockAmuletVisibility);
    EXPECT_TRUE(field->stopped());
    EXPECT_FALSE(field->container()->touchable());
    // The window shows nine rows, so a ten-row level has one row below it and the preview's far
    // end is −1 × 70 = −70.
    EXPECT_DOUBLE_EQ(y(), -70) << "one row below: the move takes no time";
    ASSERT_TRUE(AmuletManager::tapLayer());
    EXPECT_EQ(AmuletManager::tapLayer()->parent(), stage.get());
    frame(59);  // 1.97 s
    EXPECT_DOUBLE_EQ(y(), -70) << "held";
    EXPECT_TRUE(AmuletManager::lockAmuletVisibility);
    // 61 frames make 2.03 s, just past the hold. The return also takes no time, so position, lock,
    // touch and layer are all back within these two frames.
    frame(2);
    EXPECT_DOUBLE_EQ(y(), 0);
    EXPECT_FALSE(AmuletManager::lockAmuletVisibility);
    EXPECT_FALSE(field->stopped());
    EXPECT_TRUE(field->container()->touchable());
    EXPECT_FALSE(AmuletManager::tapLayer());
    EXPECT_EQ(shownRows(), range(0, 9)) << "the window and the row below it";
}

// The window already starts at row 1 of ten, so the far end equals the current −70. Nothing moves,
// yet the use is counted and the field is held for 2 s × 30 = 60 frames.
TEST_F(AmuletManagerTest, WithNoRowBelowTheWindowATapStillUsesAPreview) {
    auto field = tallField(10, 1);
    tapSlot();
    EXPECT_EQ(AmuletManager::countVisibility, 1);
    EXPECT_DOUBLE_EQ(y(), -70);
    const int frames = framesUntilDone();
    EXPECT_NEAR(frames, 60, 1) << "the 2 s hold alone";
    EXPECT_DOUBLE_EQ(y(), -70);
    EXPECT_FALSE(field->stopped());
}

// What decides is the level's height, not how far it has scrolled: nine rows are refused, while
// the test above shows a ten-row level granted even at its bottom. The limit is checked before
// counting, so 2 used becomes 3, and 3 used stays 3.
TEST_F(AmuletManagerTest, TapsAreRefusedWhenLockedOnShortLevelsAndAfterTheThirdPreview) {
    struct Case {
        std::string what;
        int rows;
        bool locked;
        int used;
        bool grants;
    };
    const std::vector<Case> cases = {
        {"a tall level", 12, false, 0, true},
        {"the third", 12, false, 2, true},
        {"the fourth", 12, false, 3, false},
        {"nine rows", 9, false, 0, false},
        {"the intro scroll holds the lock", 12, true, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        restart();
        granted = 0;
        previewsGranted = VexelGlobalEventDispatcher::instance().addEventListener(
            EngineEvents::CHANGE_AMULET_OF_VISIBILITY_COUNT, [this](const GameEvent&) { ++granted; });
        tallField(c.rows);
        // Count and lock are forced after the field is built and right before the tap, so that
        // each case meets exactly the state it names.
        AmuletManager::countVisibility = c.used;
        AmuletManager::lockAmuletVisibility = c.locked;
        tapSlot();
        EXPECT_EQ(AmuletManager::countVisibility, c.used + (c.grants ? 1 : 0));
        EXPECT_EQ(granted, c.grants ? 1 : 0);
        // A refused tap must leave no layer behind, since the layer would take touches meant for
        // the field.
        EXPECT_EQ(static_cast<bool>(AmuletManager::tapLayer()), c.grants);
        AmuletManager::destroy();
    }
}

TEST_F(AmuletManagerTest, ThreePreviewsALevelThenTheSlotDoesNothing) {
    tallField(10);
    for (int i = 0; i < 4; ++i) {
        tapSlot();
        // A tap during a preview is refused by the lock, so each one has to run out before the
        // next tap. The fourth tap starts nothing and this returns at once.
        framesUntilDone();
    }
    EXPECT_EQ(AmuletManager::countVisibility, 3);
    EXPECT_EQ(granted, 3);
    AmuletManager::destroy();
    EXPECT_EQ(AmuletManager::countVisibility, 0);
}

TEST_F(AmuletManagerTest, ATapOnTheFieldDoublesTheSpeedAndASecondFindsNoLayer) {
    // 20 rows: 11 below the window, 7 s each way, 16 s in all.
    tallField(20);
    tapSlot();
    frame(30);
    auto layer = AmuletManager::tapLayer();
    ASSERT_TRUE(layer);
    // Touches are given in stage coordinates, so the layer's bounds are taken relative to the
    // stage; 10 in from the corner is inside it.
    const vexel::Rect area = layer->getBounds(stage.get());
    stage->touchProcessor().touchBegan(1, area.x + 10, area.y + 10);
    stage->touchProcessor().advanceTime(50);
    stage->touchProcessor().touchEnded(1, area.x + 10, area.y + 10);
    EXPECT_FALSE(AmuletManager::tapLayer());
    EXPECT_EQ(layer->parent(), nullptr);
    EXPECT_DOUBLE_EQ(AmuletManager::previewAnimation()->speed(), 2);
    stage->touchProcessor().advanceTime(500);
    // Cell 85 is row 9, column 4. The layer is gone, so this touch cannot raise the speed again.
    tap(9 * 9 + 4);  // the field is stopped: nothing happens
    EXPECT_DOUBLE_EQ(AmuletManager::previewAnimation()->speed(), 2);
    // 1 s ran at speed 1; the other 15 s take 7.5 s.
    EXPECT_NEAR(framesUntilDone(), 225, 2);
}

TEST_F(AmuletManagerTest, RowsStreamInAndOutAsThePreviewPassesThem) {
    tallField(20);
    EXPECT_EQ(shownRows(), range(0, 9));
    tapSlot();
    int farEnd = 0;
    // The far end is 11 rows × 70 = 770 up. At 7 s the trip takes about 210 frames, so the cap of
    // 400 only matters if the movement stalls.
    while (y() > -770 && farEnd < 400) {
        frame();
        ++farEnd;
    }
    EXPECT_EQ(shownRows(), range(10, 19)) << "rows 11 to 19 shown, the one above kept, 0 to 9 gone";
    // At the far end this counter equals the level's full row count.
    EXPECT_EQ(AmuletManager::remainingRows(), 20);
    framesUntilDone();
    EXPECT_EQ(shownRows(), range(0, 9)) << "the normal window again";
}

TEST_F(AmuletManagerTest, AnArmedBoosterIsDisarmedWhenAPreviewStarts) {
    // Twelve rows make sure the tap is granted; on a nine-row level it would be refused and prove
    // nothing about the booster.
    tallField(12);
    arm("nippers");
    tapSlot();
    EXPECT_FALSE(BoosterManager::activeBooster());
}

TEST_F(AmuletManagerTest, ALevelEndMidPreviewStopsOnlyThePreviewAndLeavesNoLayer) {
    tallField(20);
    auto other = std::make_shared<vexel::DisplayGroup>();
    stage->addChild(other);
    // This tween shares the Animator with the preview and lasts 5 s, longer than the 2 s the test
    // runs, so it must still be there at the end. Clearing the whole Animator to stop the preview
    // would be caught here.
    auto unrelated = vexel::Animator::shared().tween(other, 5000);
    unrelated->animate("x", 500);
    tapSlot();
    frame(30);
    const double stoppedAt = y();
    VexelGlobalEventDispatcher::instance().dispatchEventWith(EngineEvents::LOOSE_GAME_END);
    frame(30);
    EXPECT_DOUBLE_EQ(y(), stoppedAt);
    EXPECT_FALSE(AmuletManager::tapLayer());
    // The end of the level stops the movement where it is but keeps the lock, so no further
    // preview can start; destroy() releases it.
    EXPECT_TRUE(AmuletManager::lockAmuletVisibility) << "held until the level's teardown";
    EXPECT_TRUE(vexel::Animator::shared().contains(unrelated.get()));
    EXPECT_GT(other->x(), 0);
    AmuletManager::destroy();
    EXPECT_FALSE(AmuletManager::lockAmuletVisibility);
    EXPECT_EQ(AmuletManager::countVisibility, 0);
    EXPECT_TRUE(vexel::Animator::shared().contains(unrelated.get()));
}

TEST_F(AmuletManagerTest, DestroyMidPreviewRemovesTheLayerAndStopsTheMovement) {
    tallField(20);
    tapSlot();
    frame(10);
    AmuletManager::destroy();
    // Read after destroy(), so what is checked is that nothing moves any more, not that the
    // container returns to the top.
    const double at = y();
    frame(10);
    EXPECT_DOUBLE_EQ(y(), at);
    EXPECT_FALSE(AmuletManager::tapLayer());
    EXPECT_FALSE(AmuletManager::lockAmuletVisibility);
}

TEST_F(AmuletManagerTest, ProsperityMarksEveryStoneOfTheFieldWithThree) {
    AmuletManager::calcMultiply();  // no field: nothing to do
    auto field = tallField(12);
    auto stoneAt = [&](int cell) { return std::dynamic_pointer_cast<Stone>(field->blockAt(cell)); };
    // Cell 100 lies in row 11, beyond the rows drawn at the start, so the marks must reach stones
    // that are not on the display.
    ASSERT_TRUE(stoneAt(0) && stoneAt(100));
    stoneAt(0)->setMultiply(2);
    // amuletOfProsperity raises stones that already stand at 2 and leaves a 1 alone; calcMultiply
    // below sets every stone to 3 whatever it had.
    AmuletManager::amuletOfProsperity();
    EXPECT_EQ(stoneAt(0)->multiply(), 3);
    EXPECT_EQ(stoneAt(1)->multiply(), 1) << "only twos become threes";
    AmuletManager::calcMultiply();
    for (const auto& block : field->aGameField()) {
        if (auto stone = std::dynamic_pointer_cast<Stone>(block)) {
            EXPECT_EQ(stone->multiply(), 3) << block->index();
        }
    }
}

}  // namespace
}  // namespace nestora::test

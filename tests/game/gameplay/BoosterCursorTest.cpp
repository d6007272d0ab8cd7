// The browser edition's booster pointer: hidden until hovered, swapped for the aiming clip over
// the field, one at a time, made and removed with the armed booster; none on phones.

#include <gtest/gtest.h>

#include "game/gui/game/boosters/BoosterCursor.h"
#include "tests/game/gameplay/BoosterFixture.h"

namespace nestora::test {
namespace {

// Drives the pointer picture through the stage and reads back its place, visibility and number.
// Set-up builds the stage and then a nine-row field, because a cursor measures itself against that
// field. A cursor appears either by a direct create or by arming a booster through BoosterManager,
// and hover events sent through the stage's touch processor then move it. VersionGame::MOBILE is
// shared state that the fixture sets to true, so a case that needs the browser edition must switch
// it before arming and put it back at its end.
class BoosterCursorTest : public BoosterTest {
protected:
    void SetUp() override {
        BoosterTest::SetUp();
        boosterField(noPairs(9));
    }
    void TearDown() override {
        BoosterCursor::destroy();
        BoosterTest::TearDown();
    }
    void hover(double x, double y) { stage->touchProcessor().hover(1, x, y); }
    int cursorsOnStage() const {
        int n = 0;
        for (const auto& child : stage->children())
            if (dynamic_cast<const BoosterCursor*>(child.get())) ++n;
        return n;
    }
};

TEST_F(BoosterCursorTest, TheFieldRectangleIsTheWindowAtTheLayersPlace) {
    BoosterCursor::create("petard");
    const auto& rect = BoosterCursor::current()->fieldRect();
    // The layer stands at FIELD_X, FIELD_Y (69, 197), and nine cells of 70 pixels give 630 both
    // ways.
    EXPECT_DOUBLE_EQ(rect.x, FIELD_X);
    EXPECT_DOUBLE_EQ(rect.y, FIELD_Y);
    EXPECT_DOUBLE_EQ(rect.width, 630);
    EXPECT_DOUBLE_EQ(rect.height, 630);
}

TEST_F(BoosterCursorTest, HiddenUntilHoveredThenSwappedWithTheAimingClipAcrossTheFieldsEdge) {
    // Must come before arm, since the manager makes no cursor while the flag is true.
    VersionGame::MOBILE = false;
    arm("petard");
    auto cursor = BoosterCursor::current();
    ASSERT_TRUE(cursor && cursor->picture());
    EXPECT_TRUE(cursor->hideOverField());
    EXPECT_FALSE(cursor->visible()) << "before the pointer first moves";
    EXPECT_FALSE(cursor->touchable());
    EXPECT_DOUBLE_EQ(cursor->picture()->y(), 50) << "a cloud hangs below the pointer";
    auto aiming = BoosterManager::currentAnimationPlaying();
    ASSERT_TRUE(aiming && aiming->displayObject());
    struct Step {
        double x, y;
        bool outside;
    };
    // The field spans x 69 to 699 and y 197 to 827, so 20,100 and 740,400 lie outside it, while
    // 300,400 and 100,500 lie inside. The order crosses the edge in both directions.
    for (const Step& s :
         {Step{20, 100, true}, Step{300, 400, false}, Step{740, 400, true}, Step{100, 500, false}}) {
        hover(s.x, s.y);
        EXPECT_EQ(cursor->visible(), s.outside) << s.x << "," << s.y;
        EXPECT_EQ(aiming->displayObject()->visible(), !s.outside) << s.x << "," << s.y;
        EXPECT_DOUBLE_EQ(cursor->x(), s.x);
        EXPECT_DOUBLE_EQ(cursor->y(), s.y);
    }
    // Presses and drags move nothing.
    stage->touchProcessor().touchBegan(2, 30, 30);
    stage->touchProcessor().touchMoved(2, 40, 40);
    // 100 is the x of the last hover step; touch 2 went to 30 and 40 without taking the cursor
    // along.
    EXPECT_DOUBLE_EQ(cursor->x(), 100);
    stage->touchProcessor().touchEnded(2, 40, 40);
    BoosterManager::setSavedBooster(std::nullopt);
    EXPECT_FALSE(BoosterCursor::current());
    VersionGame::MOBILE = true;
}

TEST_F(BoosterCursorTest, TheStepCancelHasNoPictureAndIsSimplyShown) {
    BoosterCursor::create("stepCancel");
    auto cursor = BoosterCursor::current();
    EXPECT_FALSE(cursor->picture());
    EXPECT_FALSE(cursor->hideOverField());
    hover(20, 100);
    EXPECT_TRUE(cursor->visible());
}

TEST_F(BoosterCursorTest, ArmingTwiceLeavesOneCursorAndDestroyRemovesIt) {
    BoosterCursor::create("petard");
    BoosterCursor::create("spring");
    EXPECT_EQ(cursorsOnStage(), 1);
    EXPECT_EQ(BoosterCursor::current()->boosterName(), "spring");
    BoosterCursor::destroy();
    EXPECT_EQ(cursorsOnStage(), 0);
    EXPECT_FALSE(BoosterCursor::current());
    hover(10, 10);  // no listener is left behind
}

TEST_F(BoosterCursorTest, TheBoosterManagerMakesOneOnlyOutsideThePhoneBuild) {
    // The phone round runs first, so the browser round also shows that the earlier arming left
    // nothing behind.
    for (bool mobile : {true, false}) {
        SCOPED_TRACE(mobile);
        VersionGame::MOBILE = mobile;
        arm("nippers");
        EXPECT_EQ(cursorsOnStage(), mobile ? 0 : 1);
        BoosterManager::setSavedBooster(std::nullopt);
        EXPECT_EQ(cursorsOnStage(), 0);
        frame(2);
    }
    VersionGame::MOBILE = true;
}

}  // namespace
}  // namespace nestora::test

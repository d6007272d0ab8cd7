// The booster carousel: its step, arrows, drags and flicks, taps, lock, the tutorial scroll and teardown.

#include <gtest/gtest.h>

#include "game/config/LevelType.h"
#include "game/figures/User.h"
#include "game/figures/UserBoosters.h"
#include "game/figures/levels/LevelInfo.h"
#include "game/gameplay/BoosterManager.h"
#include "game/gameplay/Field.h"
#include "game/gameplay/blocks/Stone.h"
#include "game/gui/buttons/BtnIngameBooster.h"
#include "game/gui/buttons/BtnMenuBooster.h"
#include "game/gui/dialogs/boosterPanel/IngameBoosterPanel.h"
#include "game/gui/dialogs/boosterPanel/MenuBoosterPanel.h"
#include "tests/game/gui/EveryBoosterOpen.h"
#include "tests/game/gui/ScreenFixture.h"

namespace nestora::test {
namespace {

using NodePtr = std::shared_ptr<vexel::DisplayNode>;

// Drives a real booster panel with simulated touches and single frames, then reads its shift,
// arrows and the types handed to touchBooster. A shift of 0 is the start of the strip, and it
// grows negative as later buttons come into view.
class BoosterCarouselTest : public ScreenFixture {
protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        BoosterManager::resetForTests();
        // The callback is static and captures this fixture, so each set-up replaces the one from
        // the test before.
        BaseBoosterPanel::touchBooster = [this](const std::string& type) { touched.push_back(type); };
        // Every booster of the strip open from the first level, to a player at level 1.
        Config::iam = std::make_shared<User>();
        openEveryBoosterFromLevelOne();
        Config::isIngame = false;
        for (const char* name :
             {"REDMASK", "MASK", "BTN_ARROW_BLUE_LEFT", "BTN_ARROW_BLUE_RIGHT", "GUI_BUSTER", "A1"})
            pictures[name] = "gui";
        // The button: a 60 x 60 picture.
        for (const char* key : {"BTN_GUI_BUSTER2_V", "BTN_GUI_BUSTER_V"})
            addLayout(key, layoutOf(1, {{at("GUI_BUSTER", 0, 0, {{"XS", 150}, {"YS", 300}})}}));
        // Part names carry a number, as in BTN_GUI_BUSTER2__8, so the name is cut at the double
        // underscore. A name without one stays whole, as substr then runs to the end.
        ScreenSources::get().elementsCreatorGet = [](const std::string& name, const std::string&) -> NodePtr {
            const std::string head = name.substr(0, name.find("__"));
            if (head == "BTN_GUI_BUSTER2") return std::make_shared<BtnIngameBooster>();
            if (head == "BTN_GUI_BUSTER") return std::make_shared<BtnMenuBooster>();
            return nullptr;
        };
        ingameLayout(390 + 7);
    }
    // The flag is global and one test switches it on, so it is cleared here for every test.
    void TearDown() override {
        Config::isIngame = false;
        ScreenFixture::TearDown();
    }
    /// The boosters the taps handed on, in order.
    std::vector<std::string> touched;
    // A window `windowWidth` wide (80 high) at the origin, eight buttons from its start at the
    // step pitch, the two arrows and a decoration.
    void ingameLayout(double windowWidth, const std::string& key = "INGAME_BOOSTER_PANEL_V",
                      const std::string& button = "BTN_GUI_BUSTER2", const std::string& window = "REDMASK",
                      int onScreen = 6, double cut = 7) {
        // For the default window this is (397 - 7) / 6 = 65. The cut is the part of the window's
        // width that the panel does not count as its strip.
        const double step = std::round((windowWidth - cut) / onScreen);
        std::vector<Json> parts = {at("BTN_ARROW_BLUE_LEFT", -260), at("BTN_ARROW_BLUE_RIGHT", 260)};
        // With a step of 65 the first button's centre lies at -195 + 32.5 = -162.5 and the sixth
        // at 162.5. The seventh, at 227.5, starts outside the window, whose edge is at 198.5.
        for (int n = 1; n <= 8; ++n)
            parts.push_back(
                at(button + "__" + std::to_string(n), -(windowWidth - cut) / 2 + step / 2 + step * (n - 1)));
        // Scales are percentages of a 40 by 20 picture, so a width of 397 needs 992.5 and a height
        // of 80 needs 400.
        parts.push_back(at(window, 0, 0, {{"XS", windowWidth / 40 * 100}, {"YS", 400}}));
        parts.push_back(at("A1", 0, -40));
        addLayout(key, layoutOf(3, same(3, parts), {{"finish", 3}}));
    }
    // Puts a new panel on the stage and runs four frames, enough for the three-frame layouts here
    // to reach their finish frame before a test touches anything.
    template <class T>
    std::shared_ptr<T> shown() {
        auto panel = onStage(std::make_shared<T>());
        frame(4);
        return panel;
    }
    // Takes the middle of the bounds as seen from the given space, so the point stays right after
    // the strip has moved.
    static vexel::Point centre(const NodePtr& node, const vexel::DisplayNode& space) {
        auto b = node->getBounds(&space);
        return {b.x + b.width / 2, b.y + b.height / 2};
    }
    void tapButton(const BaseBoosterPanel& panel, const std::string& type) {
        auto p = panel.getButtonByBoosterType(type);
        // A failed ASSERT leaves only this helper; the calling test goes on, so its later checks
        // may fail as well.
        ASSERT_TRUE(p) << type;
        auto c = centre(p, *stage);
        stage->touchProcessor().advanceTime(500);
        tap(c.x, c.y);
    }
    // Taps half a second apart, so that none counts as a double tap.
    void tapArrow(const BaseBoosterPanel& panel, const std::string& arrow) {
        stage->touchProcessor().advanceTime(500);
        auto c = centre(panel.part(arrow), *stage);
        tap(c.x, c.y);
    }
    // A drag over the button of `type`, moving `dx` per touch event.
    void drag(const BaseBoosterPanel& panel, const std::string& type, const std::vector<double>& moves) {
        auto c = centre(panel.getButtonByBoosterType(type), *stage);
        auto& touches = stage->touchProcessor();
        touches.advanceTime(500);
        touches.touchBegan(1, c.x, c.y);
        double x = c.x;
        // Moves are differences, not positions: {4, -5, 5, 3} puts the finger at +4, -1, +4 and +7
        // from where it began.
        for (double dx : moves) {
            touches.advanceTime(16);
            x += dx;
            touches.touchMoved(1, x, c.y);
        }
        touches.touchEnded(1, x, c.y);
    }
    // Runs frames while the panel moves and returns how many it took, including the one in which
    // it stops. The limit ends the loop for a panel that does not come to rest; a result of 200
    // means it was reached.
    int framesUntilStill(BaseBoosterPanel& panel, int limit = 200) {
        int frames = 0;
        while (panel.isMoving() && frames < limit) {
            frame();
            ++frames;
        }
        return frames;
    }
    bool arrowShown(const BaseBoosterPanel& panel, const std::string& arrow) {
        return panel.part(arrow)->visible();
    }
};

TEST_F(BoosterCarouselTest, SixButtonsInA390WindowStepBy65AndOneArrowTapTakes13Frames) {
    auto panel = shown<IngameBoosterPanel>();
    ASSERT_TRUE(panel->isSetUp());
    EXPECT_DOUBLE_EQ(panel->maskRect().width, 390);
    EXPECT_DOUBLE_EQ(panel->step(), 65);
    // The strip is 8 * 65 = 520 long and 390 of it is visible, so it can move by 130 at most.
    EXPECT_DOUBLE_EQ(panel->buttonsMaxShift(), -130);
    tapArrow(*panel, "BTN_ARROW_BLUE_RIGHT");
    EXPECT_EQ(framesUntilStill(*panel), 14) << "13 frames of 5, then the frame that stops";
    EXPECT_DOUBLE_EQ(panel->buttonsCurrentShift(), -65);
    // Three more taps ask for 195 beyond -65, which would be -260; the end of the strip cuts that
    // to -130.
    for (int i = 0; i < 3; ++i) tapArrow(*panel, "BTN_ARROW_BLUE_RIGHT");
    framesUntilStill(*panel);
    EXPECT_DOUBLE_EQ(panel->buttonsCurrentShift(), -130) << "kept at the end";
}

TEST_F(BoosterCarouselTest, AStepOf67MovesTheStrip65PerTapAndTapsAddUp) {
    // The step becomes 67, which is not a multiple of the 5 units moved per frame: 13 whole frames
    // give 65.
    ingameLayout(6 * 67 + 7);
    auto panel = shown<IngameBoosterPanel>();
    EXPECT_DOUBLE_EQ(panel->step(), 67);
    tapArrow(*panel, "BTN_ARROW_BLUE_RIGHT");
    framesUntilStill(*panel);
    EXPECT_DOUBLE_EQ(panel->buttonsCurrentShift(), -65) << "the remainder of 2 is dropped";
    tapArrow(*panel, "BTN_ARROW_BLUE_LEFT");
    framesUntilStill(*panel);
    tapArrow(*panel, "BTN_ARROW_BLUE_RIGHT");
    frame();
    // The second tap comes while the strip is still moving and has to add to the first. The end
    // lies at 402 - 536 = -134, so -130 is the sum of two taps and not the limit.
    tapArrow(*panel, "BTN_ARROW_BLUE_RIGHT");
    framesUntilStill(*panel);
    EXPECT_DOUBLE_EQ(panel->buttonsCurrentShift(), -130);
}

TEST_F(BoosterCarouselTest, ArrowsHideNearTheirEnds) {
    auto panel = shown<IngameBoosterPanel>();
    EXPECT_FALSE(arrowShown(*panel, "BTN_ARROW_BLUE_LEFT"));
    EXPECT_TRUE(arrowShown(*panel, "BTN_ARROW_BLUE_RIGHT"));
    struct Case {
        int tweenFrames;  // frames of 5 units to the right
        bool left, right;
    };
    // int(65 / 4) = 16: hidden within 16 of an end.
    int done = 0;
    // The pairs sit on both sides of each threshold. On the left, 15 units hide the arrow and 20
    // show it; on the right, a shift of -110 leaves 20 to the end and shows it, while -115 leaves
    // 15 and hides it.
    for (const Case& c : {Case{3, false, true}, Case{4, true, true}, Case{22, true, true},
                          Case{23, true, false}, Case{26, true, false}}) {
        // One more tap per case keeps the strip supplied with distance, since a single tap lasts
        // only 13 frames.
        tapArrow(*panel, "BTN_ARROW_BLUE_RIGHT");
        // The counter runs on across the cases, so tweenFrames is a total since the start: the
        // second case adds one frame, not four.
        for (; done < c.tweenFrames; ++done) frame();
        const double shift = panel->buttonsCurrentShift();
        EXPECT_EQ(arrowShown(*panel, "BTN_ARROW_BLUE_LEFT"), c.left) << shift;
        EXPECT_EQ(arrowShown(*panel, "BTN_ARROW_BLUE_RIGHT"), c.right) << shift;
    }
}

TEST_F(BoosterCarouselTest, SmallMovesAreATapAndARealDragNeverArms) {
    auto panel = shown<IngameBoosterPanel>();
    // Each move is judged by itself: none exceeds 5, and the release counts as a tap although the
    // finger ends 7 units away. The single move of 6 below is already a drag.
    drag(*panel, "ball", {4, -5, 5, 3});
    EXPECT_DOUBLE_EQ(panel->buttonsCurrentShift(), 0);
    EXPECT_EQ(touched, std::vector<std::string>{"ball"}) << "the release counts as a tap";
    drag(*panel, "ball", {-6});
    EXPECT_EQ(touched.size(), 1u) << "a release after a drag arms nothing";
    framesUntilStill(*panel);
    EXPECT_LT(panel->buttonsCurrentShift(), 0);
}

// A drag of one move and the glide expected from it. The frames leave out the final one that
// stops, and the distance is counted from a shift of 0, so it includes what the drag itself moved.
struct FlickCase {
    double lastMove;
    int frames;
    double distance;
};

TEST_F(BoosterCarouselTest, AFlickGlidesByInertiaAndStopsAtTheEnd) {
    // The end is 1200 - 1600 = -400, beyond the longer glide of 382.5, so inertia alone decides
    // where both cases stop.
    ingameLayout(6 * 200 + 7);  // a long strip: step 200, ends at -400
    for (const FlickCase& c : {FlickCase{-20, 61, 382.5}, FlickCase{-6, 37, 102.3}}) {
        auto panel = shown<IngameBoosterPanel>();
        drag(*panel, "nippers", {c.lastMove});
        const int frames = framesUntilStill(*panel);
        EXPECT_EQ(frames, c.frames + 1) << c.lastMove;
        EXPECT_NEAR(-panel->buttonsCurrentShift(), c.distance, 0.5) << c.lastMove;
        panel->removeFromParent(true);
    }
    // Back to the short strip, where the same move of -20 would carry far past the end and has to
    // stop at -130.
    ingameLayout(390 + 7);
    auto panel = shown<IngameBoosterPanel>();
    drag(*panel, "nippers", {-20});
    framesUntilStill(*panel);
    EXPECT_DOUBLE_EQ(panel->buttonsCurrentShift(), -130) << "stopped at the end of the strip";
}

TEST_F(BoosterCarouselTest, InALevelATapWaitsForASettledField) {
    // The wait applies only while this flag is on; the start dialog test below taps over an
    // equally empty field without it.
    Config::isIngame = true;
    auto field = Field::create();
    field->setLevelInfo(LevelInfo::create({{"type", LevelType::BLUE}, {"height", 9}, {"steps", 5}}));
    std::vector<std::shared_ptr<Block>> cells(81);
    field->setAGameField(cells);  // an empty top row waits to be refilled
    auto panel = shown<IngameBoosterPanel>();
    tapButton(*panel, "nippers");
    EXPECT_TRUE(touched.empty());
    // Each cell gets a stone of its own, and the full board is then handed to the field again
    // before the second tap.
    for (auto& c : cells) c = std::make_shared<Stone>(nlohmann::json{{"type", "stone"}, {"color", "RED"}});
    field->setAGameField(cells);
    tapButton(*panel, "nippers");
    EXPECT_EQ(touched, std::vector<std::string>{"nippers"});
}

TEST_F(BoosterCarouselTest, DisabledButtonsAndALockedPanelIgnoreTaps) {
    auto panel = shown<IngameBoosterPanel>();
    auto part = panel->getButtonByBoosterType("key");
    // The cast to a reference throws if the part holds something other than a booster button, so a
    // wrong layout cannot pass unnoticed.
    dynamic_cast<BaseBtnBooster&>(*part->object()).setEnabled(false);
    tapButton(*panel, "key");
    EXPECT_TRUE(touched.empty());
    panel->setLocked(true);
    // Tap, arrow and drag are all tried, as the lock has to stop each of them. If nothing moves,
    // framesUntilStill returns at once.
    tapButton(*panel, "pick");
    tapArrow(*panel, "BTN_ARROW_BLUE_RIGHT");
    drag(*panel, "ball", {-20});
    framesUntilStill(*panel);
    EXPECT_TRUE(touched.empty());
    EXPECT_DOUBLE_EQ(panel->buttonsCurrentShift(), 0);
    panel->setLocked(false);
    // The tap made during the lock is not kept for later: the list ends up with a single "pick".
    tapButton(*panel, "pick");
    EXPECT_EQ(touched, std::vector<std::string>{"pick"});
}

TEST_F(BoosterCarouselTest, OnlyButtonsWhoseMiddleLiesInTheWindowTakeTouches) {
    auto panel = shown<IngameBoosterPanel>();
    std::vector<bool> touchable;
    // The flags follow the order of boosterTypes, which is also the order on the strip, so the
    // last two belong to the buttons past the window.
    for (const auto& type : BaseBoosterPanel::boosterTypes)
        touchable.push_back(panel->getButtonByBoosterType(type)->touchable());
    EXPECT_EQ(touchable, (std::vector<bool>{true, true, true, true, true, true, false, false}));
    // 35 units on, button 7 is cut by the window but its middle overlaps: touchable; 8 is not.
    for (int i = 0; i < 7; ++i) {
        tapArrow(*panel, "BTN_ARROW_BLUE_RIGHT");
    }
    // Seven frames of 5 units give the 35; the number of taps only has to ask for at least that
    // much. Button 7 then covers 162.5 to 222.5, across the window's edge at 198.5, while button 8
    // begins at 227.5.
    for (int i = 0; i < 7; ++i) frame();
    EXPECT_DOUBLE_EQ(panel->buttonsCurrentShift(), -35);
    EXPECT_TRUE(panel->getButtonByBoosterType("stepCancel")->touchable());
    EXPECT_FALSE(panel->getButtonByBoosterType("rainbow")->touchable());
    EXPECT_TRUE(panel->getButtonByBoosterType("pick")->touchable()) << "its middle still overlaps";
}

TEST_F(BoosterCarouselTest, TheTutorialScrollCallsBackOnceAndASecondCallReplacesTheFirst) {
    auto panel = shown<IngameBoosterPanel>();
    std::vector<std::string> calls;
    panel->movePanelForTutorial([&] { calls.push_back("first"); });
    frame(3);
    // Called three frames into the first scroll, so the first callback is still waiting and gets
    // dropped rather than run early.
    panel->movePanelForTutorial([&] { calls.push_back("second"); });
    framesUntilStill(*panel);
    EXPECT_EQ(calls, std::vector<std::string>{"second"});
    EXPECT_DOUBLE_EQ(panel->buttonsCurrentShift(), -130);
    ASSERT_TRUE(panel->getButtonByBoosterType("rainbow"));
    EXPECT_TRUE(panel->getButtonByBoosterType("rainbow")->touchable()) << "the last two are revealed";
    // Already at the end: no move, the callback after the two steps have counted down.
    panel->movePanelForTutorial([&] { calls.push_back("at the end"); });
    // Two steps of 65 at 5 units per frame take 26 frames, plus the one that stops. The wait is
    // the same although the strip cannot move, so the callback does not come at once.
    EXPECT_EQ(framesUntilStill(*panel), 27);
    EXPECT_EQ(calls, (std::vector<std::string>{"second", "at the end"}));
    EXPECT_DOUBLE_EQ(panel->buttonsCurrentShift(), -130);
}

TEST_F(BoosterCarouselTest, TheWheelScrollsOnlyWhileThePointerHoversThePanel) {
    auto panel = shown<IngameBoosterPanel>();
    auto c = centre(panel->getButtonByBoosterType("petard"), *stage);
    auto& touches = stage->touchProcessor();
    touches.mouseWheel(c.x, c.y, -1);
    framesUntilStill(*panel);
    EXPECT_DOUBLE_EQ(panel->buttonsCurrentShift(), 0) << "not hovered yet";
    // Hovering sets validMouseWell, which the wheel depends on; the same wheel call that did
    // nothing before now moves the strip one step.
    touches.hover(2, c.x, c.y);
    EXPECT_TRUE(panel->validMouseWell);
    touches.mouseWheel(c.x, c.y, -1);
    framesUntilStill(*panel);
    EXPECT_DOUBLE_EQ(panel->buttonsCurrentShift(), -65);
    touches.mouseWheel(c.x, c.y, 2);
    framesUntilStill(*panel);
    EXPECT_DOUBLE_EQ(panel->buttonsCurrentShift(), 0) << "a delta above 0 goes back one step";
}

TEST_F(BoosterCarouselTest, ButtonsShowTheBoostersInOrderAndGoWithThePanel) {
    auto panel = shown<IngameBoosterPanel>();
    // A type that is not on the strip gives null rather than a neighbouring button.
    EXPECT_FALSE(panel->getButtonByBoosterType("bomb"));
    auto rainbow = panel->getButtonByBoosterType("rainbow");
    ASSERT_TRUE(rainbow);
    EXPECT_EQ(rainbow->name(), "BTN_GUI_BUSTER2__8");
    EXPECT_EQ(rainbow->parent(), panel->pixelMask().get()) << "in the clipped strip";
    EXPECT_TRUE(rainbow->visible());
    EXPECT_EQ(panel->staticLayer()->numChildren(), 1) << "the decoration is in the static layer";
    panel->removeFromParent(true);
    // The local pointer keeps the panel object alive after its removal, so it can still be asked
    // and has to answer null.
    EXPECT_FALSE(panel->getButtonByBoosterType("rainbow"));
    // The list is shared by all constructors, so it is empty only if the panel and its eight
    // buttons have all left it.
    EXPECT_TRUE(BaseConstructor::dialogsList().empty()) << "the buttons were destroyed too";
}

TEST_F(BoosterCarouselTest, InTheStartDialogFiveButtonsShowAndATapNeedsNoSettledField) {
    // Five buttons share the full 325, with no cut, so the step is again 65. More of the strip is
    // hidden than in the level, and the end moves to 325 - 520 = -195.
    ingameLayout(325, "MENU_BOOSTER_PANEL_V", "BTN_GUI_BUSTER", "MASK", 5, 0);
    Config::isIngame = false;
    auto field = Field::create();
    field->setLevelInfo(LevelInfo::create({{"type", LevelType::BLUE}, {"height", 9}, {"steps", 5}}));
    // All 81 cells are null, the same state that held back the tap in the level test.
    field->setAGameField(std::vector<std::shared_ptr<Block>>(81));
    auto panel = shown<MenuBoosterPanel>();
    EXPECT_DOUBLE_EQ(panel->step(), 65);
    EXPECT_DOUBLE_EQ(panel->buttonsMaxShift(), -195);
    tapButton(*panel, "petard");
    EXPECT_EQ(touched, std::vector<std::string>{"petard"});
}

}  // namespace
}  // namespace nestora::test

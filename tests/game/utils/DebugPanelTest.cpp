// The debug panel and the cheat panel: when they exist, where their buttons stand, what a
// click does and that nothing of it reaches the game beneath.

#include "game/utils/DebugPanel.h"

#include <gtest/gtest.h>

#include "game/events/EngineEvents.h"
#include "game/events/VexelGlobalEventDispatcher.h"
#include "game/figures/UserBoosters.h"
#include "game/gui/buttons/DebugButton.h"
#include "game/gui/map/Map.h"
#include "game/mobile/Config.h"
#include "game/mobile/PreloaderMobile.h"
#include "game/mobile/StartupHooks.h"
#include "game/mobile/VexelMain.h"
#include "game/utils/OpenLevel.h"
#include "game/utils/Stats.h"
#include "game/utils/StoppingPropagationManager.h"
#include "tests/game/mobile/StartupFixture.h"
#include "vexel/animation/Animator.h"
#include "vexel/native/NativeCheckBox.h"
#include "vexel/native/NativeLabel.h"
#include "vexel/native/NativeShape.h"
#include "vexel/native/NativeStage.h"
#include "vexel/native/NativeTextField.h"
#include "vexel/runtime/TestReset.h"

namespace nestora {
namespace {

// ---- When the panel exists ----

struct PresenceCase {
    const char* name;
    bool debug;
    bool moderator;
    // Expected result: true as soon as either of the two flags is set.
    bool panel;
};

class DebugPanelPresenceTest : public test::StartupFixture,
                               public ::testing::WithParamInterface<PresenceCase> {};

TEST_P(DebugPanelPresenceTest, OnlyAFlagSetAtDisplaySetupMakesThePanel) {
    Config::DEBUG_MODE = GetParam().debug;
    Config::MODERATOR_MODE = GetParam().moderator;
    auto splash = PreloaderMobile::start(native, stage);
    step();
    ASSERT_NE(MobileMain::current(), nullptr);
    const auto& panel = MobileMain::current()->vexelMain()->debugPanel();
    EXPECT_EQ(bool(panel), GetParam().panel);
    // The owner's pointer and the child on the stage are checked separately, as a panel could
    // exist without being shown.
    EXPECT_EQ(bool(native->childByName("DebugPanel")), GetParam().panel);
    if (panel) {
        EXPECT_TRUE(StoppingPropagationManager::isRegistered(panel.get()));
    }
    // A moderator reply that comes later never makes one.
    Config::applyReplyKey("moderators", nlohmann::json::object());
    Config::MODERATOR_MODE = true;
    step();
    EXPECT_EQ(bool(native->childByName("DebugPanel")), GetParam().panel);
}

// The case name becomes the end of the test's name, so it must be unique here and hold only
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Flags, DebugPanelPresenceTest,
                         ::testing::Values(PresenceCase{"release", false, false, false},
                                           PresenceCase{"debug", true, false, true},
                                           PresenceCase{"moderator", false, true, true},
                                           PresenceCase{"both", true, true, true}),
                         [](const auto& p) { return std::string(p.param.name); });

// ---- The panel itself ----

class DebugPanelTest : public test::StartupFixture {
protected:
    // Builds the panel directly, without the start sequence of the app. The Config values come
    // first so that the panel's constructor already finds them. The two hooks stand in for the
    // game: inLevel is read anew at each call, so a test can enter or leave a level at any moment,
    // and played records the levels asked for.
    void SetUp() override {
        test::StartupFixture::SetUp();
        Config::isMobile = true;
        Config::my_scale = 1;
        Config::scaleFactor = 1;
        Config::stage = native;
        Config::stageWidth = native->width();
        Config::stageHeight = native->height();
        panel = std::make_shared<DebugPanel>(native->width(), native->height());
        native->addChild(panel);
        panel->addedToStage();
        StartupHooks::instance().playWindowShown = [this] { return inLevel; };
        StartupHooks::instance().addPlayWindow = [this](int32_t loc, int32_t level) {
            played.emplace_back(loc, level);
        };
    }
    // The order matters: the panel goes first, then the hooks that captured this fixture, and the
    // base class tears down its own part last. Map::IS_BLOCKED is static, so a value left by one
    // test would be seen by the next.
    void TearDown() override {
        panel.reset();
        Map::IS_BLOCKED = false;
        vexel::resetEverything();  // now, while the hooks that capture the fixture are valid
        test::StartupFixture::TearDown();
    }
    /// Press and release at a stage point; true when the game beneath did not get the press
    /// (releases travel on, and a release without its press does nothing there).
    bool click(double x, double y) {
        // Only the result of the press counts. It is kept before the release is sent, because the
        // release may run an action that moves the panel.
        const bool down = native->handlePointer({vexel::NativePointerKind::Down, x, y});
        native->handlePointer({vexel::NativePointerKind::Up, x, y});
        return down;
    }
    /// The stage point at the middle of a button.
    vexel::Point middleOf(const std::string& name) {
        // Includes the panel's own offset, so the point is on the screen only while the drawer is
        // open (x is 0); for a closed one it lies beyond the right edge. The size is multiplied by
        // the button's scale because localBounds() is unscaled.
        auto b = panel->button(name);
        const vexel::Rect box = b->localBounds();
        return {panel->x + b->x + box.width * b->scaleX / 2, panel->y + b->y + box.height * b->scaleY / 2};
    }
    std::shared_ptr<DebugPanel> panel;
    bool inLevel = false;
    std::vector<std::pair<int32_t, int32_t>> played;
};

TEST_F(DebugPanelTest, ButtonsStandRowByRowAtTheCellCentresAndALongListLosesItsTail) {
    EXPECT_EQ(DebugPanel::sizeTile(), 150);
    // 1024 / 150 is 6.83 and becomes 7 rows; 768 / 150 is 5.12 and becomes 5 columns. Fourteen
    // buttons therefore fill two rows and four cells of the third.
    ASSERT_EQ(panel->grid().size(), 7u);     // round(1024 / 150)
    ASSERT_EQ(panel->grid()[0].size(), 5u);  // round(768 / 150)
    const auto names = DebugPanel::buttonsList();
    ASSERT_EQ(names.size(), 14u) << "the mobile build has no stopWheel";
    for (size_t i = 0; i < names.size(); ++i) {
        auto b = panel->button(names[i]);
        ASSERT_TRUE(b) << names[i];
        // The remainder gives the column and the quotient the row. For i = 7 that is column 2 of
        // row 1, so x = 75 + 300 = 375 and y = 75 + 150 = 225.
        EXPECT_EQ(b->x, 75 + 150.0 * (i % 5)) << names[i];
        EXPECT_EQ(b->y, 75 + 150.0 * (i / 5)) << names[i];
        EXPECT_EQ(b->scaleX, 2);
    }
    // Four cells take only the first four names of the list. Win 1 is among them and Win 2 is not;
    // a name without a cell gets no button, and button() then returns null.
    DebugPanel small(300, 300);  // a grid of 2 x 2
    EXPECT_TRUE(small.button("Win 1"));
    EXPECT_FALSE(small.button("Win 2"));
}

TEST_F(DebugPanelTest, TheHandleAndTheBackgroundOpenAndCloseAndNothingReachesTheGame) {
    EXPECT_EQ(panel->x, native->width()) << "closed: off the screen";
    const auto& s = panel->slider();
    // The handle sticks out at the right edge.
    EXPECT_TRUE(click(native->width() - 10, s->y + 50));
    EXPECT_TRUE(panel->isShown());
    EXPECT_EQ(panel->x, 0);
    // At y = 1000 the click is well below the last row of buttons, whose centres are at 75 + 2 *
    // 150 = 375, so it hits the background alone.
    EXPECT_TRUE(click(300, 1000)) << "the dark background";
    EXPECT_FALSE(panel->isShown());
    // Where the closed panel does not reach, input goes on to the game.
    EXPECT_FALSE(click(300, 1000));
}

TEST_F(DebugPanelTest, AButtonDoesItsActionAndClosesTheDrawer) {
    std::vector<nlohmann::json> ends;
    auto l = VexelGlobalEventDispatcher::instance().addEventListener(
        EngineEvents::LOOSE_GAME_END, [&](const GameEvent& e) { ends.push_back(e.data.data); });
    panel->toggle();
    // Taken while the drawer is open. The same point serves for the second click too, because
    // opening puts the panel back at x = 0.
    const auto win2 = middleOf("Win 2");
    EXPECT_TRUE(click(win2.x, win2.y));
    EXPECT_TRUE(ends.empty()) << "no level screen: the drawer only closes";
    EXPECT_FALSE(panel->isShown());

    inLevel = true;
    panel->toggle();
    EXPECT_TRUE(click(win2.x, win2.y));
    ASSERT_EQ(ends.size(), 1u);
    // The digit in the button's name arrives as the star count, here 2 for Win 2.
    EXPECT_EQ(ends[0], (nlohmann::json{{"secretParam", true}, {"star", 2}}));
    EXPECT_FALSE(panel->isShown());
}

TEST_F(DebugPanelTest, TestPlaysTheTestLevelOnlyOutsideALevel) {
    panel->toggle();
    // Unlike Win 2, which closes the drawer even when it can do nothing, TEST is refused without
    // any effect: no level is played, the request flag stays down and the drawer stays open.
    inLevel = true;
    panel->press("TEST");
    EXPECT_TRUE(played.empty());
    EXPECT_TRUE(panel->isShown()) << "during a level the drawer stays open";
    EXPECT_FALSE(Config::TEST_LEVEL_REQUEST);
    inLevel = false;
    panel->press("TEST");
    // The hook gets location 1 and level 0, and the flag set beside it marks the request as one
    // for the test level.
    EXPECT_EQ(played, (std::vector<std::pair<int32_t, int32_t>>{{1, 0}}));
    EXPECT_TRUE(Config::TEST_LEVEL_REQUEST);
    EXPECT_FALSE(panel->isShown());
}

TEST_F(DebugPanelTest, BlockIdSwitchesTheFlagAndTheLabelButKeepsTheName) {
    auto b = panel->button("BlockID(off)");
    int changed = 0;
    StartupHooks::instance().changeDebugId = [&] { ++changed; };
    inLevel = true;
    // press() finds a button by its name and not by its label. That is why the second press still
    // says off although the label reads on by then; renaming the button along with its label would
    // break the lookup.
    panel->press("BlockID(off)");
    EXPECT_TRUE(Config::DEBUG_BLOCK);
    EXPECT_EQ(b->label().text(), "BlockID(on)");
    EXPECT_EQ(b->labelColor(), 0x00FF00u);
    EXPECT_EQ(b->name, "BlockID(off)");
    panel->press("BlockID(off)");
    EXPECT_FALSE(Config::DEBUG_BLOCK);
    EXPECT_EQ(b->label().text(), "BlockID(off)");
    EXPECT_EQ(b->labelColor(), 0xFF0000u);
    EXPECT_EQ(changed, 2) << "the running level's blocks follow at once";
}

struct SmartCase {
    double chance;
    const char* text;
    uint32_t colour;
};

class SmartLabelTest : public DebugPanelTest, public ::testing::WithParamInterface<SmartCase> {};

TEST_P(SmartLabelTest, TheDifficultyLabelFollowsTheChangesInItsColour) {
    // The label does not watch the value itself: it is redrawn on CHANGE_MY_LEVEL_SMART, so the
    // chance has to be set before the event is sent.
    Config::UNIQUE_BLOCK_CHANCE = GetParam().chance;
    VexelGlobalEventDispatcher::instance().dispatchEventWith(EngineEvents::CHANGE_MY_LEVEL_SMART);
    EXPECT_EQ(panel->smartLabel()->text(), GetParam().text);
    EXPECT_EQ(panel->smartLabel()->style().colour, GetParam().colour);
}

// The colour changes just above 50: 50 itself is still green and 50.5 is red. A whole number is
// printed without decimals, a fraction with them.
INSTANTIATE_TEST_SUITE_P(Values, SmartLabelTest,
                         ::testing::Values(SmartCase{17.5, "SMART: 17.5%", 0x69AB35},
                                           SmartCase{50, "SMART: 50%", 0x69AB35},
                                           SmartCase{50.5, "SMART: 50.5%", 0xC22313}));

TEST_F(DebugPanelTest, StatShowsANewOverlayAndRemovesIt) {
    panel->press("Stat");
    auto shown = std::dynamic_pointer_cast<Stats>(native->childByName("Stats"));
    ASSERT_TRUE(shown);
    EXPECT_TRUE(shown->working());
    EXPECT_EQ(shown->x, 0);
    EXPECT_EQ(shown->y, 512);
    EXPECT_EQ(shown->scaleX, 1.5);
    panel->press("Stat");
    EXPECT_FALSE(native->childByName("Stats"));
    // shown still owns the overlay after it has left the stage, so its state can be read here.
    // This also keeps its memory in use, so the next overlay cannot get the same address and the
    // comparison below is meaningful.
    EXPECT_FALSE(shown->working());
    panel->press("Stat");
    EXPECT_NE(native->childByName("Stats"), shown) << "each showing is a new overlay";
}

TEST_F(DebugPanelTest, OpenLvlOpensAndClosesTheCheatPanel) {
    panel->press("OpenLvl");
    EXPECT_TRUE(OpenLevel::getInstanse().isShowed);
    EXPECT_TRUE(native->childByName("OpenLevel"));
    panel->press("OpenLvl");
    EXPECT_FALSE(OpenLevel::getInstanse().isShowed);
    EXPECT_FALSE(native->childByName("OpenLevel"));
}

// ---- The cheat panel ----

struct GoCase {
    // Text typed into the field; it need not be a number.
    const char* entry;
    int32_t level;
};

class CheatGoTest : public DebugPanelTest, public ::testing::WithParamInterface<GoCase> {};

TEST_P(CheatGoTest, GoAsksForTheLevelClosesAndLiftsTheMapBlockLater) {
    std::vector<int32_t> asked;
    StartupHooks::instance().debugOpenLevel = [&](int32_t n) { asked.push_back(n); };
    // Set by hand, so that the lifting of the block can be seen after go().
    Map::IS_BLOCKED = true;
    auto& cheats = OpenLevel::getInstanse();
    cheats.show();
    cheats._textField->setText(GetParam().entry);
    cheats.go();
    EXPECT_EQ(asked, std::vector<int32_t>{GetParam().level});
    EXPECT_FALSE(cheats.isShowed);
    // The block outlives the panel: it still holds at 1900 and is gone by 2100 in total, so the
    // delayed call falls between these two points.
    vexel::FrameLoop::instance().advance(1900);
    EXPECT_TRUE(Map::IS_BLOCKED);
    vexel::FrameLoop::instance().advance(200);
    EXPECT_FALSE(Map::IS_BLOCKED);
}

// Text that is not wholly a number gives 0: 12x is not read as 12, and an empty field is no error.
// A negative number is passed on as it is, without a range check.
INSTANTIATE_TEST_SUITE_P(Entries, CheatGoTest,
                         ::testing::Values(GoCase{"16", 16}, GoCase{"30", 30}, GoCase{"", 0},
                                           GoCase{"abc", 0}, GoCase{"12x", 0}, GoCase{"-3", -3}));

struct SmartStepCase {
    bool mySmart;
    double chance;
    int step;
    double expected;
};

class CheatSmartTest : public DebugPanelTest, public ::testing::WithParamInterface<SmartStepCase> {};

// A step is either taken whole or not at all, and the event is sent only when the value has
// changed. The panel shows the flag in its check box, which is why show() comes after the flag is
// set.
TEST_P(CheatSmartTest, TheDifficultyStepsByFiveWithinItsLimitsOnlyWithMySmart) {
    const auto c = GetParam();
    Config::DISABLE_AUTOMATIC_SMART = c.mySmart;
    Config::UNIQUE_BLOCK_CHANCE = c.chance;
    int events = 0;
    auto l = VexelGlobalEventDispatcher::instance().addEventListener(EngineEvents::CHANGE_MY_LEVEL_SMART,
                                                                     [&](const GameEvent&) { ++events; });
    auto& cheats = OpenLevel::getInstanse();
    cheats.show();
    EXPECT_EQ(cheats.checkMySmart->checked(), c.mySmart);
    cheats.changeSmart(c.step);
    EXPECT_EQ(Config::UNIQUE_BLOCK_CHANCE, c.expected);
    EXPECT_EQ(events, c.expected != c.chance ? 1 : 0);
    EXPECT_TRUE(cheats.isShowed) << "the panel stays open";
}

// A step past a limit is refused and not cut down to the limit: 97 + 5 would be 102, so the value
// stays 97 and does not become 100. In the same way 15 - 5 stays 15. In the last case the flag is
// off and even a step within the limits does nothing.
INSTANTIATE_TEST_SUITE_P(Steps, CheatSmartTest,
                         ::testing::Values(SmartStepCase{true, 50, 5, 55}, SmartStepCase{true, 50, -5, 45},
                                           SmartStepCase{true, 100, 5, 100}, SmartStepCase{true, 15, -5, 15},
                                           SmartStepCase{true, 97, 5, 97}, SmartStepCase{false, 50, 5, 50}));

TEST_F(DebugPanelTest, MySmartInvertsTheFlagOnEachClick) {
    auto& cheats = OpenLevel::getInstanse();
    cheats.show();
    cheats.toggleMySmart();
    EXPECT_TRUE(Config::DISABLE_AUTOMATIC_SMART);
    EXPECT_TRUE(cheats.checkMySmart->checked());
    cheats.toggleMySmart();
    EXPECT_FALSE(Config::DISABLE_AUTOMATIC_SMART);
}

TEST_F(DebugPanelTest, BoosterButtonsSendTheBoosterIdAndTheValueOfTheirName) {
    // The catalogue turns the type in a button's name into the numeric id that is sent: pick
    // becomes 1 and food_apple becomes 101.
    UserBoosters::setDataBoosters(nlohmann::json::parse(R"({
        "1": {"id": "1", "name": "pick", "need": 4, "type": "booster"},
        "101": {"id": "101", "name": "food_apple", "need": 0, "type": "food"}})"));
    std::vector<std::pair<int32_t, std::string>> sent;
    StartupHooks::instance().cheatBooster = [&](int32_t id, const std::string& v) {
        sent.emplace_back(id, v);
    };
    auto& cheats = OpenLevel::getInstanse();
    cheats.show();
    cheats.toggleBoosters();
    ASSERT_TRUE(cheats._boostersPanel);
    // Type and value are set off by double underscores, since a type such as toy_skates holds
    // single ones itself. The button exists although this small catalogue lacks its type, so the
    // buttons do not depend on the catalogue.
    EXPECT_TRUE(cheats._boostersPanel->childByName("btn__toy_skates__10"));
    cheats.boosterPressed(OpenLevel::boosterButtonName("pick", 10));
    cheats.boosterPressed(OpenLevel::boosterButtonName("food_apple", 0));
    // A type the catalogue does not know sends nothing.
    cheats.boosterPressed(OpenLevel::boosterButtonName("rainbow", 1));
    EXPECT_EQ(sent, (std::vector<std::pair<int32_t, std::string>>{{1, "10"}, {101, "0"}}));
    // Hiding the cheat panel must take the open booster panel with it, both the member and the
    // child on the stage.
    cheats.hide();
    EXPECT_FALSE(cheats._boostersPanel);
    EXPECT_FALSE(native->childByName("boosters"));
}

}  // namespace
}  // namespace nestora

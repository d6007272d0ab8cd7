/*
 * Builds the lives, coin and leaderboard panels on small hand-written layouts and checks what they
 * show, what they open and what they leave behind. Changes made to the player have to reach the
 * labels and buttons of a standing panel, while the life countdown advances with the virtual clock
 * of the frame loop. Taps hit the stage at coordinates worked out from the layouts and end in a
 * list of dialog keys. The lives and coin tests create the player before the panel. The lives
 * timer is shared, so tests that build several lives panels reset it between cases.
 */
#include <gtest/gtest.h>

#include "game/events/EngineEvents.h"
#include "game/gui/dialogs/panels/LifePanel.h"
#include "game/gui/dialogs/panels/MapGamecenter.h"
#include "game/gui/dialogs/panels/MoneyPanel.h"
#include "game/tamagotchi/TamagotchiModel.h"
#include "tests/game/gui/LoopScreenFixture.h"
#include "vexel/display/TextLabel.h"

namespace nestora::test {
namespace {

// The panels stand at (200, 300) in the tap tests. With the offsets below, the add button at +100
// is hit at (300, 300) and the egg button at -100 at (100, 300).
class MapPanelsTest : public LoopScreenFixture {
protected:
    void SetUp() override {
        LoopScreenFixture::SetUp();
        for (const char* name : {"BTN_EGGS_ADD", "BTN_EGGS", "PANEL_LIVES_BODY", "OWL_GUI1",
                                 "BTN_EGGS_ADD_COINS", "BTN_GAMECENTER", "BTN_GOOGLEPLAY", "GAMECENTER_BODY"})
            pictures[name] = "gui";
        // Records the key instead of opening a dialog, so a test sees which taps got through and
        // in what order.
        ScreenSources::get().openDialog = [this](const std::string& key) { opened.push_back(key); };
        // A short opening: the parts come in on frame 1, the panel rests on frame 3.
        std::vector<Json> lives = {at("TEXT_LIVES", -60, 0),   at("TEXT_LIVES2", 60, 0),
                                   at("OWL_GUI1", 60, 0),      at("TEXT_LIVE_COUNTER", 0, 30),
                                   at("TEXT_MAX", 0, 30),      at("BTN_EGGS_ADD", 100, 0),
                                   at("BTN_EGGS__1", -100, 0), at("PANEL_LIVES_BODY", 0, 0)};
        // All three frames hold the same parts and "finish" lies on the last one, which is why the
        // tests run three loop frames before looking at a resting panel.
        addLayout("MAP_INDIKATORS_ADD1", layoutOf(3, same(3, lives), {{"finish", 3}}));
        std::vector<Json> money = {at("TEXT_MONEY", 0, 0), at("BTN_EGGS_ADD__1", 100, 0),
                                   at("BTN_EGGS__2", -100, 0)};
        addLayout("MAP_INDIKATORS_ADD2", layoutOf(3, same(3, money), {{"finish", 3}}));
        std::vector<Json> leader = {at("BTN_GAMECENTER", 0, 0), at("BTN_GOOGLEPLAY", 0, 0),
                                    at("GAMECENTER_BODY", 0, 0)};
        // The "close" label sits on frame 2 of 4, so a panel that still stands on 2 after four
        // frames has stopped at the label and not at the end of its timeline.
        addLayout("MAP_GAMECENTERS", layoutOf(4, same(4, leader), {{"close", 2}}));
    }

    template <class T>
    std::shared_ptr<T> panelAt(double x, double y) {
        auto panel = std::make_shared<T>();
        panel->setPosition(x, y);
        return onStage(panel);
    }

    static bool shown(const BaseConstructor& player, const std::string& partName) {
        auto part = player.part(partName);
        return part && part->visible();
    }
    // The part and the object drawn in it each carry a touch flag, and a tap needs both.
    static bool touchable(const BaseConstructor& player, const std::string& partName) {
        auto part = player.part(partName);
        return part && part->touchable() && part->object()->touchable();
    }

    std::vector<std::string> opened;
};

TEST_F(MapPanelsTest, LivesPanelFollowsFullAndNotFullLives) {
    struct Case {
        int life, maxLife;
        bool addButton, maxText, countdown, tapsOpen;
    };
    const std::vector<Case> cases = {
        {8, 8, false, true, false, false},  // full: the add button goes, "TEXT_MAX" replaces the time
        {5, 8, true, false, true, true},
        {0, 8, true, false, true, true},
        {10, 8, true, false, true, false},  // above the maximum: not full, yet nothing to refill
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.life);
        opened.clear();
        // Replaces the whole player, so each case starts with its own lives and maximum before its
        // panel is built.
        player(c.life, c.maxLife);
        auto panel = panelAt<LifePanel>(200, 300);
        loopFrames(3);
        ASSERT_FALSE(panel->isPlaying());
        EXPECT_EQ(shown(*panel, "BTN_EGGS_ADD"), c.addButton);
        EXPECT_EQ(touchable(*panel, "BTN_EGGS_ADD"), c.addButton);
        // At full lives this button stays visible but takes no touch, while the add button
        // disappears altogether.
        EXPECT_EQ(touchable(*panel, "BTN_EGGS__1"), c.addButton);
        EXPECT_TRUE(shown(*panel, "BTN_EGGS__1"));
        EXPECT_EQ(shown(*panel, "TEXT_MAX"), c.maxText);
        EXPECT_EQ(shown(*panel, "TEXT_LIVE_COUNTER"), c.countdown);
        tap(300, 300);  // BTN_EGGS_ADD
        tap(100, 300);  // BTN_EGGS__1
        // Both buttons are tapped once: two keys when lives are missing, none at 8 of 8 or 10 of
        // 8.
        EXPECT_EQ(opened.size(), c.tapsOpen ? 2u : 0u);
        for (const auto& key : opened) EXPECT_EQ(key, "showNoMoreLives");
        panel->removeFromParent();
        // The timer outlives the panel, so it is reset to keep one case from reaching into the
        // next.
        TimerLife::resetForTests();
    }
}

TEST_F(MapPanelsTest, OneLifeLostBringsTheAddButtonAndTheCountdownBackAtOnce) {
    player(8);
    auto panel = panelAt<LifePanel>(200, 300);
    loopFrames(3);
    ASSERT_FALSE(shown(*panel, "BTN_EGGS_ADD"));
    // No frame runs between this change and the checks, so the panel must react within the call.
    Config::iam->setLife(7);
    EXPECT_TRUE(shown(*panel, "BTN_EGGS_ADD"));
    EXPECT_TRUE(touchable(*panel, "BTN_EGGS__1"));
    EXPECT_TRUE(shown(*panel, "TEXT_LIVE_COUNTER"));
    EXPECT_FALSE(shown(*panel, "TEXT_MAX"));
    Config::iam->setLife(8);
    EXPECT_FALSE(shown(*panel, "BTN_EGGS_ADD"));
    EXPECT_TRUE(shown(*panel, "TEXT_MAX"));
}

TEST_F(MapPanelsTest, LivesTimerCountsDownIntoTheLabelsAndAddsTheLife) {
    auto& me = player(6);
    // That is 310 seconds, or 05:10. The first tick makes it 309, shown as 05:09, and one more
    // second gives 05:08.
    me.my_time = 5 * 60 + 10;
    auto panel = panelAt<LifePanel>(200, 300);
    EXPECT_EQ(textOf(*panel, "TEXT_LIVES"), "<no label>");  // nothing drawn before the first frame
    loopFrames(3);
    EXPECT_EQ(textOf(*panel, "TEXT_LIVES"), "6");
    // The ticker's first tick runs as the labels are handed over.
    EXPECT_EQ(textOf(*panel, "TEXT_LIVE_COUNTER"), "05:09");
    loopSeconds(1);
    EXPECT_EQ(textOf(*panel, "TEXT_LIVE_COUNTER"), "05:08");
    // With no time left the timer has to add a life by itself, taking the player from 6 to 7.
    me.my_time = 0;
    loopSeconds(2);
    EXPECT_EQ(me.life(), 7);
    EXPECT_EQ(textOf(*panel, "TEXT_LIVES"), "7");
    me.setLife(8);
    EXPECT_TRUE(shown(*panel, "TEXT_MAX"));
    EXPECT_EQ(textOf(*panel, "TEXT_LIVES"), "8");
}

TEST_F(MapPanelsTest, DestroyedLivesPanelWithdrawsItsLabelsFromTheTimer) {
    auto& me = player(5);
    me.my_time = 100;
    auto panel = panelAt<LifePanel>(200, 300);
    loopFrames(3);
    // Hold the labels past the panel, as a tween or a cache might.
    auto lives = std::dynamic_pointer_cast<vexel::TextLabel>(panel->part("TEXT_LIVES")->object());
    auto counter = std::dynamic_pointer_cast<vexel::TextLabel>(panel->part("TEXT_LIVE_COUNTER")->object());
    ASSERT_TRUE(lives && counter);
    ASSERT_EQ(lives->text(), "5");
    panel->removeFromParent();
    EXPECT_TRUE(panel->isDestroyed());
    // The player and the clock both move on, but the held labels must keep their last texts. The
    // counter stays at 01:39, which is 100 seconds less the first tick.
    me.setLife(3);
    loopSeconds(3);
    EXPECT_EQ(lives->text(), "5");
    EXPECT_EQ(counter->text(), "01:39");
    // A new panel gets the timer's texts as usual.
    auto again = panelAt<LifePanel>(200, 300);
    loopFrames(3);
    EXPECT_EQ(textOf(*again, "TEXT_LIVES"), "3");
}

TEST_F(MapPanelsTest, OnlyAnOwlPetCarriesTheCountBesideItsPicture) {
    struct Case {
        std::string species;
        bool owl;
    };
    for (const auto& c : std::vector<Case>{{"", false}, {"PAVLIN", false}, {"OWL", true}}) {
        SCOPED_TRACE(c.species);
        // The species is set before the panel is built, because it decides whether the owl and the
        // second label exist at all.
        player(4).tamagotchiModel().petSpecies = c.species;
        auto panel = panelAt<LifePanel>(200, 300);
        loopFrames(3);
        EXPECT_EQ(static_cast<bool>(panel->part("OWL_GUI1")), c.owl);
        EXPECT_EQ(static_cast<bool>(panel->part("TEXT_LIVES2")), c.owl);
        Config::iam->setLife(2);
        EXPECT_EQ(textOf(*panel, c.owl ? "TEXT_LIVES2" : "TEXT_LIVES"), "2");
        // The other label keeps its language text.
        if (c.owl) {
            // No text is registered for this key, so an untouched label shows the key itself.
            EXPECT_EQ(textOf(*panel, "TEXT_LIVES"), "TEXT_LIVES");
        }
        panel->removeFromParent();
        TimerLife::resetForTests();
    }
}

TEST_F(MapPanelsTest, MoneyPanelShowsAtMostSevenDigitsInGroupsOfThree) {
    struct Case {
        int money;
        std::string text;
    };
    // Longer sums lose digits at the right end and are not capped: 12345678 is cut to 1234567 and
    // shown as "1 234 567", the same text as for 123456789.
    const std::vector<Case> cases = {
        {0, "0"},
        {999, "999"},
        {1000, "1 000"},
        {1200000, "1 200 000"},
        {9999999, "9 999 999"},
        {12345678, "1 234 567"},
        {123456789, "1 234 567"},
    };
    player(8);
    // One panel serves all the cases, so each new sum also has to replace the text of the one
    // before.
    auto panel = panelAt<MoneyPanel>(200, 300);
    loopFrames(3);
    for (const auto& c : cases) {
        Config::iam->setMoney(c.money);
        EXPECT_EQ(textOf(*panel, "TEXT_MONEY"), c.text) << c.money;
    }
}

TEST_F(MapPanelsTest, MoneyPanelWritesOnceShownAndStopsListeningWhenDestroyed) {
    player(8).setMoney(4321);
    auto panel = panelAt<MoneyPanel>(200, 300);
    loopFrames(2);
    EXPECT_EQ(textOf(*panel, "TEXT_MONEY"), "TEXT_MONEY");  // still opening
    loopFrames(1);
    EXPECT_EQ(textOf(*panel, "TEXT_MONEY"), "4 321");
    auto label = std::dynamic_pointer_cast<vexel::TextLabel>(panel->part("TEXT_MONEY")->object());
    panel->removeFromParent();
    // Asks for listeners of any owner, so nothing else in this test may listen for money changes.
    EXPECT_FALSE(VexelGlobalEventDispatcher::instance().hasEventListener(EngineEvents::CHANGE_MONEY));
    Config::iam->setMoney(5);
    EXPECT_EQ(label->text(), "4 321");
}

// Each tap adds one key, so two equal keys show that both buttons work and that neither answers
// twice.
TEST_F(MapPanelsTest, BothCoinButtonsOpenTheCoinShop) {
    player(8);
    auto panel = panelAt<MoneyPanel>(200, 300);
    loopFrames(3);
    tap(300, 300);
    tap(100, 300);
    EXPECT_EQ(opened, (std::vector<std::string>{"showBuyCoinsGold", "showBuyCoinsGold"}));
    // The excluded button keeps still; the walk goes on past it to the other.
    EXPECT_EQ(effects, std::vector<std::string>{"jelly: BTN_EGGS_ADD__1"});
}

TEST_F(MapPanelsTest, LeaderboardPanelBuildsThePlatformsButtonOnly) {
    for (bool ios : {true, false}) {
        SCOPED_TRACE(ios);
        // The platform is set before the panel is built, since it decides which of the two buttons
        // is made.
        Config::isIOS = ios;
        auto panel = panelAt<MapGamecenter>(100, 100);
        loopFrames(4);
        EXPECT_EQ(static_cast<bool>(panel->part("BTN_GAMECENTER")), ios);
        EXPECT_EQ(static_cast<bool>(panel->part("BTN_GOOGLEPLAY")), !ios);
        EXPECT_TRUE(panel->part("GAMECENTER_BODY"));
        EXPECT_EQ(panel->curFrame(), 2);  // rests on "close"
        EXPECT_FALSE(panel->dimLayer());
        panel->removeFromParent();
    }
}

TEST_F(MapPanelsTest, PanelsFailWithoutTheirLayout) {
    // Drops the layouts that SetUp added, so the constructors find none.
    objects.clear();
    player(8);
    EXPECT_THROW(std::make_shared<LifePanel>(), LayoutError);
    EXPECT_THROW(std::make_shared<MoneyPanel>(), LayoutError);
    EXPECT_THROW(std::make_shared<MapGamecenter>(), LayoutError);
    // A constructor that throws must not leave its half-built panel in the shared list of dialogs.
    EXPECT_TRUE(BaseConstructor::dialogsList().empty());
}

}  // namespace
}  // namespace nestora::test

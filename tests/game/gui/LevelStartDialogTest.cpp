// The level start dialog and the mission splash: goals and points of the next star, the
// friends' strip offline, play with and without lives, the shops' side trips, the queue.

#include <gtest/gtest.h>

#include "game/events/VexelGlobalEventDispatcher.h"
#include "game/figures/User.h"
#include "game/figures/UserBoosters.h"
#include "game/gui/dialogs/MenuBuyBooster.h"
#include "game/gui/dialogs/MenuLevelMission.h"
#include "game/gui/dialogs/MenuNoLives.h"
#include "game/gui/dialogs/MenuStart.h"
#include "game/gui/dialogs/PlaceholderDialog.h"
#include "game/net/Connection.h"
#include "game/net/socialapi/NetworkEvent.h"
#include "tests/game/gui/FlowDialogsFixture.h"

namespace nestora::test {
namespace {

// Opens the start dialog and the mission splash through the dialog manager, then steps frames to
// let their clips and the window queue advance. The setup provides the texts, layout, level 3 of
// location 2 and one booster that the dialogs read while being built. Side trips to the no-lives
// dialog or the booster shop hide the start dialog but leave it on the stage, and the queue in
// WindowMonitor brings it back, so the tests check the queue length together with the dialog's
// state.
class LevelStartDialogTest : public FlowDialogsFixture {
protected:
    // The base setup runs first because the lines after it add to what the fixture prepares. The
    // layout names the parts the tests look up later.
    void SetUp() override {
        FlowDialogsFixture::SetUp();
        texts = goalTexts();
        texts["TEXT_LEVEL_START"] = "Level {0}";
        layoutWith("MENU_START", {"TEXT_LEVEL_START", "TEXT_TARGET__1", "TEXT_TARGET__2", "ICON_TARGET__1",
                                  "ICON_TARGET__2", "BTN_PINK", "BTN_ARROW_BLUE", "BTN_ARROW_BLUE_LEFT"});
        defineLevel(2, 3, {{"type", "blue"}, {"eggsCount", 3}});
        UserBoosters::setDataBoosters(
            nlohmann::json::parse(R"({"1": {"id": "1", "name": "pick", "need": 4}})"));
    }

    // Opens through the manager and runs three frames so the opening clip can reach "pause". The
    // result is null when no start dialog is listed.
    std::shared_ptr<MenuStart> open(int32_t location = 2, int32_t level = 3) {
        auto record = std::make_shared<DialogData>();
        record->location = location;
        record->level = level;
        DisplayManager::openDialog(DisplayManager::SHOW_START_GAME, record);
        frame(3);
        return listed<MenuStart>();
    }

    /// Shown at "pause" and hearing the booster carousel.
    static bool atPause(const MenuStart& start) {
        // All four conditions are needed: a dialog on a side trip is still on the stage but
        // hidden, and one that is visible again without listening would ignore booster taps.
        return start.typeShow == BaseConstructor::SHOW && start.visible() && start.curFrame() == 2 &&
               start.listensForBoosters();
    }
};

// One dialog is opened for each level kind, with the points expected for the star after those
// already won.
TEST_F(LevelStartDialogTest, ShowsTheGoalOfTheLevelKindAndThePointsOfTheNextStar) {
    for (const auto& c : goalCases()) {
        SCOPED_TRACE(c.name);
        defineLevel(2, 3, c.level);
        // Stars stored for the previous case are wiped first, and a case with no stars stores
        // nothing, so it counts as never won.
        Userlevels::setLevels(nlohmann::json::array());
        if (c.starsBefore > 0) wonBefore(2, 3, c.starsBefore);
        auto start = open();
        ASSERT_TRUE(start);
        EXPECT_EQ(labelText(*start, "TEXT_TARGET__1"), c.goal);
        EXPECT_NE(labelText(*start, "TEXT_TARGET__2").find(c.points), std::string::npos)
            << labelText(*start, "TEXT_TARGET__2");
        EXPECT_EQ(labelText(*start, "TEXT_LEVEL_START"), "Level 18 ");
        EXPECT_EQ(clipFrame(*start, "ICON_TARGET__1"), c.goalIcon);
        EXPECT_EQ(clipFrame(*start, "ICON_TARGET__2"), 2);
        start->closeDialog();
        frame(4);
        // The old dialog has to be gone before the next pass; while it is listed, a second start
        // dialog is refused and the lookup would return the old one.
        ASSERT_FALSE(listed<MenuStart>());
    }
}

// The layout holds the arrows in both halves, so their absence offline is the dialog's doing;
// BTN_PINK shows that the other parts are still built. The online state is changed between two
// dialogs, not on an open one.
TEST_F(LevelStartDialogTest, TheFriendsStripIsBuiltOnlyOnline) {
    auto offline = open();
    EXPECT_FALSE(offline->part("BTN_ARROW_BLUE"));
    EXPECT_FALSE(offline->part("BTN_ARROW_BLUE_LEFT"));
    EXPECT_TRUE(offline->part("BTN_PINK"));
    offline->closeDialog();
    frame(4);
    Config::setIsOnline(true);
    auto online = open();
    EXPECT_TRUE(online->part("BTN_ARROW_BLUE"));
}

// Play without a life starts nothing. The start dialog hides, the no-lives dialog takes its place,
// and closing that one brings the same start dialog back, with one window left in the queue and no
// new game sent.
TEST_F(LevelStartDialogTest, WithoutLivesPlayDetoursThroughTheNoLivesDialogAndComesBackAtPause) {
    Config::iam->setLife(0);
    auto start = open();
    ASSERT_TRUE(atPause(*start));
    start->onTouchHeader("BTN_PINK");
    frame(4);
    auto noLives = listed<MenuNoLives>();
    ASSERT_TRUE(noLives) << "the no-lives dialog opens";
    EXPECT_TRUE(start->stage()) << "the start dialog waits on the stage";
    EXPECT_FALSE(start->visible());
    EXPECT_EQ(newGames, 0);
    noLives->closeDialog();
    frame(4);
    EXPECT_TRUE(atPause(*start));
    EXPECT_EQ(WindowMonitor::colOpenWindows(), 1);
    EXPECT_EQ(newGames, 0);
}

TEST_F(LevelStartDialogTest, ALifeBoughtInTheNoLivesDialogStartsTheLevelAtOnce) {
    Config::iam->setLife(0);
    auto start = open();
    start->onTouchHeader("BTN_PINK");
    frame(4);
    ASSERT_TRUE(listed<MenuNoLives>());
    // What the no-lives dialog does after a purchase.
    Config::iam->setLife(1);
    // The queue knows which waiting dialog can start a level. The life must be set before initGame
    // is called, since without one play leads to the no-lives dialog again.
    IStartGame* waiting = WindowMonitor::getDialogForStartGame();
    ASSERT_EQ(waiting, static_cast<IStartGame*>(start.get()));
    waiting->initGame();
    frame(4);
    EXPECT_EQ(newGames, 1);
    EXPECT_NE(log().find("Starting level 3 location 2"), std::string::npos);
    EXPECT_FALSE(start->stage());
    EXPECT_EQ(WindowMonitor::colOpenWindows(), 0);
}

// Leaving for the shop must remove the booster listener and coming back must add it once. A second
// listener would turn one tap into two trips.
TEST_F(LevelStartDialogTest, ABoosterTapGoesToTheShopAndBackListeningOnceAgain) {
    auto start = open();
    auto tapBooster = [] {
        VexelGlobalEventDispatcher::instance().dispatchEventWith(
            EngineEvents::BUY_BOOSTER, false, vexel::Payload(nlohmann::json{{"type", "pick"}}));
    };
    tapBooster();
    frame(4);
    auto shop = listed<MenuBuyBooster>();
    ASSERT_TRUE(shop);
    EXPECT_EQ(shop->_boosterName, "pick");
    EXPECT_FALSE(start->listensForBoosters());
    EXPECT_EQ(WindowMonitor::colOpenWindows(), 2) << "the shop's step, then the start dialog's return";
    // A tap sent while the shop is open must have no effect; the start dialog returns to "pause"
    // instead of leaving for the shop again.
    tapBooster();  // not heard while away
    shop->closeDialog();
    frame(4);
    ASSERT_TRUE(atPause(*start));
    tapBooster();
    frame(4);
    // The count matches the first trip: one step for the shop and one for the return. A doubled
    // listener would push it above 2.
    EXPECT_EQ(WindowMonitor::colOpenWindows(), 2) << "one trip queued, not two";
    ASSERT_TRUE(listed<MenuBuyBooster>());
}

// The second open carries an empty record and is refused because a start dialog is already listed,
// so the first one keeps its level and can still start it.
TEST_F(LevelStartDialogTest, PlayWithALifeStartsTheLevelAndASecondOpenIsRefused) {
    auto start = open();
    DisplayManager::openDialog(DisplayManager::SHOW_START_GAME, std::make_shared<DialogData>());
    EXPECT_NE(log().find("[NOT SHOW DIALOG] start_game"), std::string::npos);
    start->onTouchHeader("BTN_PINK");
    frame(4);
    EXPECT_EQ(newGames, 1);
    // The test's pointer keeps the dialog object alive after it has left the stage, so its rule
    // object can still be read.
    ASSERT_TRUE(start->levelInfo());
    EXPECT_FALSE(start->stage());
}

// A dialog waiting behind the start dialog is dropped along with it when it closes: the queue ends
// empty and the waiting step is never run.
TEST_F(LevelStartDialogTest, ClosingDropsTheDialogsQueuedBehindIt) {
    auto start = open();
    auto other = std::make_shared<PlaceholderDialog>("Other", "OTHER");
    stage->addChild(other);
    bool otherShown = false;
    WindowMonitor::addStack(other, [&otherShown] { otherShown = true; });
    start->closeDialog();
    frame(4);
    EXPECT_TRUE(start->destroyed());
    EXPECT_EQ(WindowMonitor::colOpenWindows(), 0);
    EXPECT_FALSE(otherShown);
}

// The login arrives through the connection's own dispatcher, not the global one used for boosters.
// It closes the dialog without starting a level.
TEST_F(LevelStartDialogTest, ASocialLoginClosesIt) {
    auto start = open();
    Connection::GLOBAL_DISPATCHER().dispatchEventWith(NetworkEvent::LOGIN_OK);
    frame(4);
    EXPECT_FALSE(start->stage());
    EXPECT_EQ(newGames, 0);
}

// The clip is 50 frames long with "finish" at 46, and the steps add up to it: nothing has sounded
// after 4 frames, "redy" has after 6, and after 46 "go" has sounded, the callback has run and the
// splash is closing.
TEST_F(LevelStartDialogTest, TheMissionSplashSaysReadyAndGoThenCallsBackOnceAsItCloses) {
    layoutWith("MENU_LEVEL_MISSION", {"BTN_CLOSE_BODY"}, 50, {{"finish", 46}});
    int calls = 0;
    auto record = std::make_shared<DialogData>();
    record->callback = [&calls](const std::string&) { ++calls; };
    DisplayManager::openDialog(DisplayManager::SHOW_READY_GO, record);
    auto splash = listed<MenuLevelMission>();
    ASSERT_TRUE(splash);
    frame(4);
    EXPECT_TRUE(played.empty());
    frame(2);
    EXPECT_EQ(played, std::vector<std::string>{"redy"});
    frame(40);
    EXPECT_EQ(played, (std::vector<std::string>{"redy", "go"}));
    EXPECT_EQ(calls, 1) << "called when the clip stops, not after the closing";
    EXPECT_EQ(splash->typeShow, BaseConstructor::HIDE);
    frame(10);
    // Ten more frames finish the closing, and the callback must not run again at its end.
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(splash->stage());

    // The close button closes it without the callback.
    DisplayManager::openDialog(DisplayManager::SHOW_READY_GO, record);
    auto closed = listed<MenuLevelMission>();
    ASSERT_TRUE(closed);
    frame(2);
    closed->onTouchHeader("BTN_CLOSE_BODY");
    // Sixty frames are more than the whole clip, so a callback that was still pending would have
    // run by now. The count is shared with the first splash and has to stay at 1.
    frame(60);
    EXPECT_EQ(calls, 1);
}

}  // namespace
}  // namespace nestora::test

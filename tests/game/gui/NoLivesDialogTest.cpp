// The no-lives dialog on its built layout: a refill from the start dialog starts the level at
// once, the egg shop's second try, the life amulet, the countdown, offline play and the dim layer.

#include <gtest/gtest.h>

#include "game/figures/TimerLife.h"
#include "game/figures/UserAmuletes.h"
#include "game/gui/dialogs/MenuAddIcons.h"
#include "game/gui/dialogs/MenuNoLives.h"
#include "game/gui/dialogs/MenuStart.h"
#include "game/net/Connection.h"
#include "game/net/socialapi/KroSocApi.h"
#include "game/net/socialapi/NetworkEvent.h"
#include "game/utils/GameUtils.h"
#include "tests/game/gui/ShopDialogsFixture.h"
#include "vexel/runtime/FrameLoop.h"

namespace nestora::test {
namespace {

// The fixture opens the no-lives dialog in two ways: over a start dialog that waits for its level,
// or from the map with nothing waiting. The same refill starts a level in the first case and just
// closes the dialog in the second.
class NoLivesDialogTest : public ShopDialogsFixture {
protected:
    void SetUp() override {
        ShopDialogsFixture::SetUp();
        layoutWith("MENU_START", {"BTN_PINK"});
        // Level 5 of location 1 has to match both the record in fromTheStartDialog() and the log
        // line that started() looks for.
        defineLevel(1, 5, {{"type", "blue"}, {"eggsCount", 3}});
        // An entry is true when three things hold at the moment of the report: the purchase
        // succeeded, a start dialog is still queued and no new game has been counted.
        results = VexelGlobalEventDispatcher::instance().addEventListener(
            EngineEvents::BUY_LIVES_RESULT, [this](const GameEvent& e) {
                // Heard before the waiting level starts: its dialog still waits in the queue.
                resultsBeforeStart.push_back(e.data.data->value("isBuy", false) &&
                                             WindowMonitor::getDialogForStartGame() != nullptr &&
                                             newGames == 0);
            });
    }
    void TearDown() override {
        // The listener captures this, so its subscription is dropped before the rest of the
        // fixture is taken down.
        results.reset();
        ShopDialogsFixture::TearDown();
    }

    /// The start dialog of level 5 with no life left, Play tapped: the no-lives dialog is up.
    std::shared_ptr<MenuNoLives> fromTheStartDialog() {
        // With no life left, Play leads to the no-lives dialog instead of the level.
        Config::iam->setLife(0);
        auto record = std::make_shared<DialogData>();
        record->location = 1;
        record->level = 5;
        DisplayManager::openDialog(DisplayManager::SHOW_START_GAME, record);
        frame(4);
        start = listed<MenuStart>();
        EXPECT_TRUE(start);
        // ASSERT_TRUE needs a function returning void, so this helper records the failure with
        // EXPECT_TRUE and returns null. Callers check the result.
        if (!start) return nullptr;
        start->onTouchHeader("BTN_PINK");
        frame(12);
        return listed<MenuNoLives>();
    }
    std::shared_ptr<MenuNoLives> fromTheMap() {
        DisplayManager::openDialog(DisplayManager::SHOW_NO_MORE_LIVES);
        frame(12);
        return listed<MenuNoLives>();
    }
    // Searches the whole log, so a start stays visible until the log is reset.
    bool started() const { return log().find("Starting level 5 location 1") != std::string::npos; }
    // Sets the amulet and the raised cap of 12 lives side by side, without going through a
    // purchase.
    void ownsLifeAmulet() {
        UserAmuletes::addAmulete(UserAmuletes::getAmuletIdByName("life"));
        Config::iam->max_life = Config::MAX_LIFE_AMULET;
    }

    // Filled by fromTheStartDialog(), and empty in tests that come from the map.
    std::shared_ptr<MenuStart> start;
    std::vector<bool> resultsBeforeStart;
    vexel::Subscription results;
};

TEST_F(NoLivesDialogTest, OneTapFromTheStartDialogPaysFillsAndStartsTheLevel) {
    auto noLives = fromTheStartDialog();
    ASSERT_TRUE(noLives);
    EXPECT_EQ(labelText(*noLives, "TEXT_3_12"), "90");
    noLives->onTouchHeader("BTN_PINK");
    EXPECT_EQ(Config::iam->life(), 8);
    // The fixture starts with 300 coins and the refill costs the 90 on the label, which leaves
    // 210. Lives go from 0 to the cap of 8.
    EXPECT_EQ(Config::iam->money(), 210);
    frame(30);
    EXPECT_FALSE(listed<MenuNoLives>());
    EXPECT_TRUE(started()) << "no second tap on Play";
    // Exactly one report, sent while the start dialog was still waiting. A report after the start
    // would give false here.
    EXPECT_EQ(resultsBeforeStart, std::vector<bool>{true});
    EXPECT_EQ(WindowMonitor::colOpenWindows(), 0);
}

TEST_F(NoLivesDialogTest, AfterTheEggShopTheRefillIsTriedAgainAndStartsTheLevelWithEnoughEggs) {
    // With 0 bought the balance stays at 10, below the price of 90, and the dialog remains. With
    // 500 it is 510, so the second try pays and the level starts.
    for (int32_t eggsBought : {0, 500}) {
        SCOPED_TRACE(eggsBought);
        // Without this reset, started() could find a line left by an earlier pass.
        Log::resetForTests();
        Config::iam->setMoney(10);
        auto noLives = fromTheStartDialog();
        ASSERT_TRUE(noLives);
        noLives->onTouchHeader("BTN_PINK");
        frame(12);
        auto shop = listed<MenuAddIcons>();
        ASSERT_TRUE(shop);
        Config::iam->setMoney(10 + eggsBought);
        shop->closeDialog();
        frame(30);
        EXPECT_EQ(started(), eggsBought > 0);
        EXPECT_EQ(static_cast<bool>(listed<MenuNoLives>()), eggsBought == 0) << "short: the dialog stays";
        // When the refill fails, both dialogs are still there. They are closed from the top down
        // so that the next pass opens its own pair.
        if (auto still = listed<MenuNoLives>()) {
            still->closeDialog();
            frame(12);
            start->closeDialog();
            frame(12);
        }
    }
}

TEST_F(NoLivesDialogTest, TheAmuletBoughtDirectlyBringsTheStartDialogBackAfterTheEggShopItStarts) {
    Config::iam->setMoney(5000);
    auto noLives = fromTheStartDialog();
    ASSERT_TRUE(noLives);
    EXPECT_EQ(labelText(*noLives, "TEXT_3_11"), "3000");
    // The second pink button buys the amulet. 5000 covers its price of 3000, so no shop comes
    // between, and the level waits for another tap on Play.
    noLives->onTouchHeader("BTN_PINK__2");
    frame(30);
    EXPECT_EQ(Config::iam->max_life, 12);
    EXPECT_EQ(Config::iam->life(), 12);
    EXPECT_FALSE(listed<MenuNoLives>());
    EXPECT_FALSE(started());
    EXPECT_TRUE(start->visible()) << "the start dialog is back";
    start->closeDialog();
    frame(12);

    Config::iam->setMoney(100);
    // Takes back the amulet and the cap of 12 from the first half. With the amulet still owned,
    // the dialog would not offer it again.
    UserAmuletes::setList(Json::array());
    Config::iam->max_life = Config::MAX_LIFE;
    noLives = fromTheStartDialog();
    noLives->onTouchHeader("BTN_PINK__2");
    frame(12);
    // Exactly the price is enough. Unlike the direct purchase above, the one made after the shop
    // goes on to start the level.
    Config::iam->setMoney(3000);
    listed<MenuAddIcons>()->closeDialog();
    frame(30);
    EXPECT_EQ(Config::iam->max_life, 12);
    EXPECT_TRUE(started());
}

TEST_F(NoLivesDialogTest, WithTheAmuletOwnedTheOfferIsAbsentAndTheRefillGoesToTwelve) {
    ownsLifeAmulet();
    Config::iam->setLife(3);
    auto noLives = fromTheMap();
    ASSERT_TRUE(noLives);
    EXPECT_FALSE(noLives->bigLife);
    // These parts belong to the amulet offer and must not be built at all, which is more than
    // being hidden.
    for (const char* part : {"BTN_PINK__2", "GREEN_SUBSTATE", "TEXT_3_11", "JEL_TITLE_SUBSTRATE__2"})
        EXPECT_FALSE(noLives->part(part)) << part;
    noLives->onTouchHeader("BTN_PINK");
    // The refill goes up to the current cap, so 3 lives become 12 and not 8.
    EXPECT_EQ(Config::iam->life(), 12);
}

TEST_F(NoLivesDialogTest, FromTheMapTheCountdownTicksARefillClosesAndNothingStarts) {
    Config::iam->setLife(3);
    Config::iam->my_time = 125;
    auto noLives = fromTheMap();
    ASSERT_TRUE(noLives);
    vexel::FrameLoop::instance().advance(1000);
    EXPECT_LT(Config::iam->my_time, 125);
    // The label is compared with the live my_time rather than a fixed text, so the exact number of
    // ticks in the advance does not matter.
    EXPECT_EQ(labelText(*noLives, "TEXT_NEXT_LIFE_TIMER"), GameUtils::getTextTime(Config::iam->my_time))
        << "the time to the fourth life";
    noLives->onTouchHeader("BTN_PINK");
    frame(30);
    EXPECT_EQ(Config::iam->life(), 8);
    EXPECT_FALSE(listed<MenuNoLives>());
    EXPECT_FALSE(started());
}

TEST_F(NoLivesDialogTest, ALifeComingBackRestartsTheCountdownAndAtFullLivesTheRefillDoesNothing) {
    Config::iam->setLife(6);
    // The countdown is about to run out, so the advance below brings life 7. That is still under
    // 8, and a new countdown has to begin.
    Config::iam->my_time = 1;
    auto noLives = fromTheMap();
    vexel::FrameLoop::instance().advance(2000);
    ASSERT_EQ(Config::iam->life(), 7);
    // The margin of 3 allows for ticks that the new countdown has already used within the same
    // advance.
    EXPECT_GT(Config::iam->my_time, Config::iam->time_regeneration() - 3) << "the countdown starts again";
    EXPECT_EQ(labelText(*noLives, "TEXT_NEXT_LIFE_TIMER"), GameUtils::getTextTime(Config::iam->my_time));
    // This time the returning life is the eighth, so the lives are full and the timer text should
    // stop changing.
    Config::iam->my_time = 1;
    vexel::FrameLoop::instance().advance(2000);
    EXPECT_EQ(Config::iam->life(), 8);
    EXPECT_TRUE(listed<MenuNoLives>()) << "the dialog never closes by itself";
    const std::string lastText = labelText(*noLives, "TEXT_NEXT_LIFE_TIMER");
    vexel::FrameLoop::instance().advance(3000);
    EXPECT_EQ(labelText(*noLives, "TEXT_NEXT_LIFE_TIMER"), lastText) << "it keeps its last text";
    noLives->onTouchHeader("BTN_PINK");
    frame(12);
    // The full 300 coins show that the tap cost nothing. It does not close the dialog either.
    EXPECT_EQ(Config::iam->money(), 300);
    EXPECT_TRUE(listed<MenuNoLives>());
}

TEST_F(NoLivesDialogTest, OfflineTheAskButtonHidesUntilALogin) {
    auto noLives = fromTheMap();
    ASSERT_TRUE(noLives);
    EXPECT_FALSE(noLives->part("BTN_BLUE")->visible());
    EXPECT_FALSE(noLives->part("TEXT_ASK_FRIENDS")->visible());
    EXPECT_TRUE(noLives->part("NETWORK_CONNECTION_V")->visible());
    Config::setIsOnline(true);
    // No frame runs between the login event and the checks, so the dialog has to switch its parts
    // while handling the event.
    Connection::GLOBAL_DISPATCHER().dispatchEventWith(NetworkEvent::LOGIN_OK);
    EXPECT_TRUE(noLives->part("BTN_BLUE")->visible()) << "even with nobody to ask";
    EXPECT_FALSE(noLives->part("NETWORK_CONNECTION_V")->visible());
}

TEST_F(NoLivesDialogTest, AskingFriendsHandsOverToTheAskDialogWhoseCloseBringsTheStartDialogBack) {
    auto noLives = fromTheStartDialog();
    noLives->onTouchHeader("BTN_BLUE");
    frame(30);
    EXPECT_FALSE(listed<MenuNoLives>());
    DisplayManager::closeLastDialog();  // the ask dialog
    frame(30);
    EXPECT_TRUE(start->visible());
    // Calls the handler directly with two chosen friends. Their ids are joined by a comma into a
    // single request, as the log line shows.
    MenuNoLives::onFriendChosen(Json::array({{{"network_id", "11"}}, {{"network_id", "12"}}}));
    // No social back end here: the request reaches the wall-post manager, which drops it.
    EXPECT_NE(log().find("[WallPost] no social back end: request to 11,12 dropped"), std::string::npos);
}

TEST_F(NoLivesDialogTest, ATapOnTheDimLayerOnceShownClosesItLikeTheCloseButton) {
    auto noLives = fromTheStartDialog();
    // The helper has already run 12 frames, so the dialog is shown and the corner point (5, 5)
    // falls on the dim layer around it.
    tap(5, 5);
    frame(30);
    EXPECT_FALSE(listed<MenuNoLives>());
    EXPECT_TRUE(start->visible());
    EXPECT_FALSE(started());
}

}  // namespace
}  // namespace nestora::test

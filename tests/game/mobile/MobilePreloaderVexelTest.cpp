// The preloader screen: its bar follows the update's progress, its text the status codes.

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "game/AssetLib.h"
#include "game/figures/User.h"
#include "game/figures/UserMail.h"
#include "game/figures/Userlevels.h"
#include "game/gui/map/Map.h"
#include "game/mobile/Config.h"
#include "game/mobile/GameScreen.h"
#include "game/mobile/MobilePreloaderVexel.h"
#include "game/mobile/StartupHooks.h"
#include "game/net/socialapi/Data/FriendsAllList.h"
#include "game/net/socialapi/KroSocApi.h"
#include "game/utils/AssetLoader.h"
#include "game/utils/Log.h"
#include "tests/game/mobile/StartupFixture.h"
#include "vexel/runtime/TestReset.h"

namespace nestora {
namespace {

// Drives the screen purely through global events and reads its state back through its accessors,
// with no real download behind it.
class MobilePreloaderVexelTest : public test::StartupFixture {
protected:
    void SetUp() override {
        StartupFixture::SetUp();
        // The screen alone listens to the progress here.
        percentListener.reset();
        textListener.reset();
        // The stage size and orientation are fixed before a test builds its screen; the test of
        // the covered area depends on these numbers.
        Config::stageWidth = 768;
        Config::stageHeight = 1024;
        Config::isPortrait = true;
    }
    // The returned pointer keeps the screen alive after it leaves the stage, which lets a test
    // still question it then.
    std::shared_ptr<MobilePreloaderVexel> make() {
        auto screen = std::make_shared<MobilePreloaderVexel>();
        screen->start();
        stage->addChild(screen);
        return screen;
    }
    // Sends progress in the form the screen listens for: a fraction from 0 to 1 and a type that
    // says which half it belongs to, "zip" for the download and "unzip" for the unpacking.
    static void percent(const nlohmann::json& data) {
        VexelGlobalEventDispatcher::instance().dispatchEventWith(EngineEvents::LOADER_PERCENT_CHANGE, false,
                                                                 data);
    }
    static void text(const nlohmann::json& data) {
        VexelGlobalEventDispatcher::instance().dispatchEventWith(EngineEvents::LOADER_CHANGE_TEXT, false,
                                                                 data);
    }
};

// Each half counts for 50 percent of the bar. A download at 0.5 gives 25, unpacking at 0.25 adds
// 12.5 for a total of 37.5, and a finished download then raises its own half to 50, which makes
// 62.5.
TEST_F(MobilePreloaderVexelTest, TheGoldBarShowsTheSumOfTheDownloadedAndUnpackedHalves) {
    auto screen = make();
    ASSERT_GT(screen->barWidth(), 0);
    EXPECT_FALSE(screen->barShown()) << "the gold bar waits for the first progress";
    percent({{"percent", 0.5}, {"type", "zip"}});
    EXPECT_TRUE(screen->barShown());
    EXPECT_DOUBLE_EQ(screen->goldVisibleWidth(), 0.25 * screen->barWidth());
    percent({{"percent", 0.25}, {"type", "unzip"}});
    EXPECT_DOUBLE_EQ(screen->shownPercent(), 37.5);
    EXPECT_DOUBLE_EQ(screen->goldVisibleWidth(), 0.375 * screen->barWidth());
    // A later download notice replaces its own half only.
    percent({{"percent", 1.0}, {"type", "zip"}});
    EXPECT_DOUBLE_EQ(screen->shownPercent(), 62.5);
}

// Valid progress is sent first so that the bar has a width to lose. The bad values cover null
// data, a missing percent, a percent given as text, an array and a null percent. Text is not
// converted here, so "0.9" must leave the bar where 0.4 put it.
TEST_F(MobilePreloaderVexelTest, MalformedProgressChangesNothing) {
    auto screen = make();
    percent({{"percent", 0.4}, {"type", "zip"}});
    const double before = screen->goldVisibleWidth();
    for (const nlohmann::json& bad : {nlohmann::json(), nlohmann::json{{"type", "zip"}},
                                      nlohmann::json{{"percent", "0.9"}, {"type", "zip"}},
                                      nlohmann::json::array({1, 2}), nlohmann::json{{"percent", nullptr}}}) {
        percent(bad);
        EXPECT_DOUBLE_EQ(screen->goldVisibleWidth(), before) << bad.dump();
    }
}

// An installed content version makes the screen open with a spinner and a bar width of 0. The
// first progress swaps the two, and the usual halving applies: 0.2 of the download fills 0.1 of
// the bar.
TEST_F(MobilePreloaderVexelTest, WithContentInstalledTheSpinnerGivesWayToTheBarAtTheFirstProgress) {
    // Has to be set before the screen is made, because the choice between spinner and bar already
    // shows right after construction.
    VersionGame::setContentVersion(4);
    auto screen = make();
    EXPECT_TRUE(screen->spinnerShown());
    EXPECT_EQ(screen->barWidth(), 0);
    percent({{"percent", 0.2}, {"type", "zip"}});
    EXPECT_FALSE(screen->spinnerShown());
    EXPECT_TRUE(screen->barShown());
    EXPECT_DOUBLE_EQ(screen->goldVisibleWidth(), 0.1 * screen->barWidth());
}

// Code 2 stands for connecting, 0 for downloading and 1 for installing, while 3 clears the text.
// The codes are sent out of numeric order, since the screen only follows the latest one.
TEST_F(MobilePreloaderVexelTest, StatusTextsFollowTheCodes) {
    auto screen = make();
    text({{"type", 2}});
    EXPECT_EQ(screen->shownText(), "Соединение...");
    text({{"type", 0}});
    EXPECT_EQ(screen->shownText(), "Загрузка обновлений");
    text({{"type", 3}});
    EXPECT_EQ(screen->shownText(), "");
    // Progress keeps the current code's text.
    text({{"type", 1}});
    percent({{"percent", 0.3}, {"type", "unzip"}});
    EXPECT_EQ(screen->shownText(), "Установка обновлений");
    // The first letter of the English text is the Cyrillic capital written as an escape. It looks
    // like a Latin C but compares as a different character, so typing a plain C here would make
    // the test fail.
    EXPECT_EQ(MobilePreloaderVexel::statusText("en", 2), "\u0421onnection...");
    // A language without texts yields empty text and does not fall back to another language.
    EXPECT_EQ(MobilePreloaderVexel::statusText("de", 0), "");
}

// Removal with disposal must announce itself exactly once, since the game screen waits for this
// event to build its dialog queue. The local pointer keeps the object readable afterwards, so the
// test can show that later events no longer reach it.
TEST_F(MobilePreloaderVexelTest, LeavingTheStageDestroysItAndAnnouncesIt) {
    auto screen = make();
    int removed = 0;
    auto token = VexelGlobalEventDispatcher::instance().addEventListener(
        EngineEvents::PRELOADER_REMOVED, [&](const GameEvent&) { ++removed; });
    screen->removeFromParent(true);
    EXPECT_EQ(removed, 1);
    EXPECT_NE(log().find("preloaderFinish"), std::string::npos);
    // Later events have no receiver.
    percent({{"percent", 0.9}, {"type", "zip"}});
    text({{"type", 2}});
    EXPECT_FALSE(screen->barShown() && screen->goldVisibleWidth() > 0);
    // This asks about listeners of any owner, so it can hold only because the fixture dropped its
    // own progress listener during set-up.
    EXPECT_FALSE(
        VexelGlobalEventDispatcher::instance().hasEventListener(EngineEvents::LOADER_PERCENT_CHANGE));
}

// Bounds are taken in the stage's coordinates, and a pixel of tolerance is left for the rounding
// of scale and position.
TEST_F(MobilePreloaderVexelTest, ItCoversTheStageCentred) {
    auto screen = make();
    const auto bounds = screen->getBounds(stage.get());
    EXPECT_NEAR(bounds.x, 0, 1);
    EXPECT_NEAR(bounds.y, 0, 1);
    EXPECT_GE(bounds.width, 767);
    EXPECT_GE(bounds.height, 1023);
}

class GameScreenTest : public test::StartupFixture {};

// Follows one game screen from construction to its queue. Initialisation brings up the map but no
// queue; the preloader's removal then builds the queue and opens its first dialog, and a repeated
// removal must not open anything more.
TEST_F(GameScreenTest, TheStartUpQueueIsBuiltAtTheFirstPreloaderRemovalAndOpensOneDialogAtATime) {
    // The map menu plays a layout of its own; an empty one will do here.
    for (const char* key : {"MENU_MAP_V", "MENU_MAP_H"})
        AssetLib::getAssetManager().addObject(
            key, std::make_shared<nlohmann::json>(
                     nlohmann::json{{"info", {{"totalF", 1}}}, {"data", {{"1", nlohmann::json::array()}}}}));
    auto root = std::make_shared<GameScreen>();
    // The instance is available from construction on, before the initialisation runs.
    EXPECT_EQ(GameScreen::getInstance(), root.get());
    std::vector<std::string> opened;
    StartupHooks::instance().openDialog = [&](const std::string& key) { opened.push_back(key); };
    // Gives the queue exactly one entry; it has to be set before the removal event, when the
    // conditions are evaluated.
    Config::showBonusBooster = true;
    root->init();
    EXPECT_TRUE(root->hasInited());
    ASSERT_TRUE(root->_map);
    EXPECT_TRUE(root->_map->isInited());
    EXPECT_FALSE(root->dialogStack()) << "no queue before the preloader is gone";
    root->removeDialogStack("MenuOpenLocation");  // a queue never built: nothing happens
    VexelGlobalEventDispatcher::instance().dispatchEventWith(EngineEvents::PRELOADER_REMOVED);
    EXPECT_EQ(opened, std::vector<std::string>{"menuNewYearBooster"});
    ASSERT_TRUE(root->dialogStack());
    // The queue exists but is empty, because a dialog is taken out of it when it opens.
    EXPECT_TRUE(root->dialogStack()->empty());
    // Built once per run.
    VexelGlobalEventDispatcher::instance().dispatchEventWith(EngineEvents::PRELOADER_REMOVED);
    EXPECT_EQ(opened.size(), 1u);
    root->init();  // a second init in a release build changes nothing
    // A repeated initialisation that built the children again would push this count above 2.
    EXPECT_EQ(root->numChildren(), 2);
}

// Hiding is a handshake. The call announces the loading and marks the game as in a level at once,
// but the map stays until the preloader reports that it is shown, and the callback runs one frame
// after that.
TEST_F(GameScreenTest, HidingTheMapWaitsForThePreloaderThenGoesOnTheNextFrame) {
    auto root = std::make_shared<GameScreen>();
    stage->addChild(root);
    root->init();
    std::vector<std::string> seen;
    auto& bus = VexelGlobalEventDispatcher::instance();
    auto start = bus.addEventListener(EngineEvents::ADDITIONAL_ASSETS_LOAD_START, [&](const GameEvent& e) {
        seen.push_back("start " + e.data.data->value("type", ""));
    });
    bool called = false;
    root->hideMap([&] { called = true; });
    EXPECT_EQ(seen, std::vector<std::string>{"start map"});
    EXPECT_TRUE(Config::isIngame);
    // A frame without the preloader's event shows that time alone does not hide the map.
    step();
    EXPECT_FALSE(called) << "the map waits for the preloader";
    bus.dispatchEventWith(EngineEvents::SHOW_PRELOADER);
    // The event only arms the change; the callback must not run inside the dispatch itself.
    EXPECT_FALSE(called);
    step();
    EXPECT_TRUE(called);
    // The map is out of the display tree and no longer initialised, but the game screen keeps the
    // object for the later return.
    EXPECT_FALSE(root->_map->isInited());
    EXPECT_FALSE(root->contains(root->_map.get()));
    auto end = bus.addEventListener(EngineEvents::ADDITIONAL_ASSETS_LOAD_END,
                                    [&](const GameEvent&) { seen.push_back("end"); });
    root->showMap();
    EXPECT_FALSE(Config::isIngame);
    // The map has to come back at index 0, beneath the other children, or it would cover them.
    EXPECT_EQ(root->getChildAt(0).get(), root->_map.get());
    EXPECT_TRUE(root->_map->isInited());
    // The end of the loading is announced only once a frame has passed, so checking before this
    // step would be too early.
    step();
    EXPECT_EQ(seen.back(), "end");
}

// An update hides the map, loads the assets again and shows the map, so it needs the same
// preloader event as a level start. With 1 as the player's last location, the neighbour to be
// loaded is location 2.
TEST_F(GameScreenTest, AMapUpdateReloadsTheNeighbouringLocationsBeforeTheMapComesBack) {
    auto root = std::make_shared<GameScreen>();
    stage->addChild(root);
    root->init();
    AssetLoader::playerLocations().lastLocaton = [] { return 1; };
    std::string order;
    // Copies the log at the moment the map is shown. Whatever the copy contains was logged
    // earlier, which is how the test proves the order of loading and showing.
    auto shown = VexelGlobalEventDispatcher::instance().addEventListener(
        EngineEvents::MAP_SHOW, [&](const GameEvent&) { order = Log::getInstanse().getLog(); });
    root->updateMap();
    EXPECT_TRUE(Config::isIngame) << "the update hides the map as a level start does";
    VexelGlobalEventDispatcher::instance().dispatchEventWith(EngineEvents::SHOW_PRELOADER);
    // The first frame after the event completes the hiding; by the end of the second the map must
    // be back.
    step();
    step();
    ASSERT_FALSE(order.empty()) << "the map came back";
    // Location 1's neighbour was loaded again before the map showed.
    EXPECT_NE(order.find("Location 2 assets load in"), std::string::npos) << order;
    EXPECT_TRUE(root->contains(root->_map.get()));
    EXPECT_TRUE(root->_map->isInited());
    EXPECT_FALSE(Config::isIngame);
}

// One player state and the dialogs it must lead to; the name becomes the test's name.
struct QueueCase {
    const char* name;
    int32_t loc, level;
    bool spinUsed;
    nlohmann::json wonLevels;  // won-level records
    nlohmann::json mailIn;
    nlohmann::json unlockers;
    std::vector<std::string> queue;  // the keys in order; the first opens at once
};

// Each case starts a new game screen with its own global user, level records and mail, so all of
// it has to be reset between cases.
class StartUpQueueTest : public test::StartupFixture, public ::testing::WithParamInterface<QueueCase> {
protected:
    void TearDown() override {
        vexel::resetEverything();  // now, while the hooks that capture the fixture are valid
        test::StartupFixture::TearDown();
    }
};

// The whole state is set before the preloader's removal, because the conditions are evaluated at
// that event. The dialogs are then closed one by one by asking for the next, which reveals the
// order of the queue.
TEST_P(StartUpQueueTest, EachKeyJoinsTheQueueOnlyWhenItsConditionHolds) {
    const QueueCase c = GetParam();
    Config::iam = std::make_shared<User>();
    Config::iam->setLoc(c.loc);
    Config::iam->setLevel(c.level);
    Userlevels::setLevels(c.wonLevels);
    UserMail::setInMail(c.mailIn);
    UserMail::setUnlockersFriends(c.unlockers);
    // Refers to the local copy of the case, which lives until the end of the test body and so
    // outlasts the calls made here.
    StartupHooks::instance().wheelSpinUsed = [&] { return c.spinUsed; };
    std::vector<std::string> opened;
    StartupHooks::instance().openDialog = [&](const std::string& key) { opened.push_back(key); };
    auto root = std::make_shared<GameScreen>();
    root->init();
    VexelGlobalEventDispatcher::instance().dispatchEventWith(EngineEvents::PRELOADER_REMOVED);
    ASSERT_EQ(opened.size(), c.queue.empty() ? 0u : 1u) << "only the first opens at once";
    // Each queued dialog asks for the next as it closes.
    for (size_t i = 0; i < c.queue.size(); ++i) root->showNextDialog();
    EXPECT_EQ(opened, c.queue);
}

const nlohmann::json kNone = nlohmann::json::array();
// A won record for the last level the cases use, location 3 level 15; the offer to open the next
// location depends on it.
const nlohmann::json kWon3_15 = nlohmann::json::parse(R"([{"loc": 3, "level": 15, "star": 1}])");
const nlohmann::json kFriendMail =
    nlohmann::json::parse(R"([{"user_id": "7", "to_user_id": "1", "value": "life"}])");
// Differs from the friend mail only in its value. It marks an unlock already on its way, so the
// location dialog must stay out although the level is won.
const nlohmann::json kUnlockMail =
    nlohmann::json::parse(R"([{"user_id": "7", "to_user_id": "1", "value": "new_friend_open_loc"}])");

// Neighbouring cases mark the limits. The wheel appears in location 1 at level 10 but not at 9,
// and not once it has been spun. The full case fixes the order as wheel, notifications, next
// location. The last case stands on the same level without the won record and gets nothing.
INSTANTIATE_TEST_SUITE_P(
    Conditions, StartUpQueueTest,
    ::testing::Values(
        QueueCase{"nothing", 1, 3, false, kNone, kNone, kNone, {}},
        QueueCase{"wheelAtLevel10", 1, 10, false, kNone, kNone, kNone, {"showWheel"}},
        QueueCase{"noWheelAtLevel9", 1, 9, false, kNone, kNone, kNone, {}},
        QueueCase{"wheelSpunToday", 2, 1, true, kNone, kNone, kNone, {}},
        QueueCase{"notifications", 1, 3, true, kNone, kFriendMail, kNone, {"showNotifications"}},
        QueueCase{
            "friendsHelped", 1, 3, true, kNone, kNone, nlohmann::json::array({"7"}), {"MenuPleaseHelp2"}},
        QueueCase{"nextLocationLast",
                  3,
                  15,
                  false,
                  kWon3_15,
                  kFriendMail,
                  kNone,
                  {"showWheel", "showNotifications", "MenuOpenLocation"}},
        QueueCase{"unlockOnTheWay", 3, 15, true, kWon3_15, kUnlockMail, kNone, {"showNotifications"}},
        QueueCase{"notWonYet", 3, 15, true, kNone, kNone, kNone, {}}),
    [](const auto& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace nestora

namespace nestora {
namespace {

// Uses the same early reset as the other queue tests, because the forced network and the friends
// list are global as well.
class StartUpQueueInviteTest : public test::StartupFixture {
protected:
    void TearDown() override {
        vexel::resetEverything();  // now, while the hooks that capture the fixture are valid
        test::StartupFixture::TearDown();
    }
};

// The invitation of friends who do not play is offered only by the browser networks, from level 5,
// with three such friends; tested with the network forced.
TEST_F(StartUpQueueInviteTest, TheNotInGameInvitationNeedsABrowserNetworkLevelFiveAndThreeFriends) {
    // A player state and whether the invitation must be queued; the name appears in the trace of a
    // failure.
    struct Case {
        const char* name;
        const char* network;
        int32_t level;
        int friends;
        bool queued;
    };
    for (const Case c :
         {Case{"all hold", "vk", 5, 3, true}, Case{"level 4", "vk", 4, 3, false},
          Case{"two friends", "ok", 5, 2, false}, Case{"a mobile network", "vkm", 5, 3, false}}) {
        SCOPED_TRACE(c.name);
        Config::iam = std::make_shared<User>();
        Config::iam->setLevel(c.level);
        // Reports the wheel as used in every row, so it cannot take the first place in the queue.
        StartupHooks::instance().wheelSpinUsed = [] { return true; };
        KroSocApi::network = c.network;
        std::vector<SocApiUser> notPlaying;
        // Gives each friend an id of its own, such as n0, n1 and n2 for three friends.
        for (int i = 0; i < c.friends; ++i) notPlaying.emplace_back("n" + std::to_string(i), "Name");
        FriendsAllList::setAllFriends(notPlaying);
        std::vector<std::string> opened;
        StartupHooks::instance().openDialog = [&](const std::string& key) { opened.push_back(key); };
        // A screen builds its queue only once, so each row needs a new one.
        auto root = std::make_shared<GameScreen>();
        root->init();
        VexelGlobalEventDispatcher::instance().dispatchEventWith(EngineEvents::PRELOADER_REMOVED);
        // Comparing the whole list makes the positive row stricter: the invitation must be there
        // and no other dialog may have opened with it.
        EXPECT_EQ(opened == std::vector<std::string>{"show_invite_not_ingame_friend"}, c.queued);
        // The hook refers to a list that ends with this pass of the loop, so it is removed before
        // the list goes away.
        StartupHooks::instance().openDialog = nullptr;
    }
}

}  // namespace
}  // namespace nestora

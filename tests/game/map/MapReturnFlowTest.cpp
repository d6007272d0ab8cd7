// The map's return after a level, driven by the bus events the road points and the dialogs send.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "game/events/EngineEvents.h"
#include "game/figures/User.h"
#include "game/figures/UserMail.h"
#include "game/figures/Userlevels.h"
#include "game/friends/mail/BtnMails.h"
#include "game/gui/dialogs/MenuCityCompleted.h"
#include "game/gui/dialogs/MenuStart.h"
#include "game/gui/map/Map.h"
#include "game/gui/tutorial/TutorialBase.h"
#include "game/utils/SharedManager.h"
#include "tests/game/gui/FlowDialogsFixture.h"
#include "tests/game/gui/ScreenFixture.h"

namespace nestora::test {
namespace {

// Counts arrivals from the bus, while each test plays the rest of the game by hand: it sets the
// player's progress, shows the map, then sends the stars or wall event itself and steps frames.
// Waits are checked from both sides, just before and just after they should end.
class MapReturnFlowTest : public FlowDialogsFixture {
protected:
    void SetUp() override {
        FlowDialogsFixture::SetUp();
        Config::my_scale = 1;
        layoutWith("MENU_CITY_COMPLETED", {});
        auto& bus = VexelGlobalEventDispatcher::instance();
        // The subscription goes into subs, a member, because a local one would be gone by the end
        // of SetUp, before a test could send anything.
        subs.push_back(bus.addEventListener(EngineEvents::MAP_MOVEMENT_TO_NEW_LEVEL_OVER,
                                            [this](const GameEvent&) { ++arrivals; }));
    }
    void TearDown() override {
        map.reset();
        FlowDialogsFixture::TearDown();
    }

public:
    /// The player now stands on (location, level) after playing (lastLocation, lastLevel).
    void after(int lastLocation, int lastLevel, int location, int level, bool won = true) {
        // Only position, last level and the won flag are set here. isNewLoc and isAnotherLvl keep
        // their earlier values, so a test that depends on them sets them itself.
        User& me = *Config::iam;
        me.setLoc(location);
        me.setLevel(level);
        me.setLastLocaton(lastLocation);
        me.setLastLevl(lastLevel);
        me.lastLevelwasWon = won;
    }
    void wonRecords(std::initializer_list<std::pair<int, int>> levels) {
        // Each record gets the same score of 100 and 2 stars; only which levels were won differs
        // between tests.
        nlohmann::json records = nlohmann::json::array();
        for (auto [location, level] : levels)
            records.push_back({{"loc", location}, {"level", level}, {"score", 100}, {"star", 2}});
        Userlevels::setLevels(records);
    }

protected:
    void showMap() {
        // Progress, records and MOVE_TO_NEW_LEVEL_REQUEST must be in place before this call, since
        // init() decides from them whether the map waits for the wall, for the stars or for
        // nothing. Index 0 keeps the map below whatever the stage already holds.
        map = std::make_shared<Map>();
        stage->addChildAt(map, 0);
        map->init();
    }
    void starsDone() {
        VexelGlobalEventDispatcher::instance().dispatchEventWith(EngineEvents::ANIMAION_STARS_COMPLETE);
    }
    /// Frames until the glide has arrived (at most 10 s).
    void glide() {
        // The bound keeps a glide that never ends from hanging the run; the expectations after it
        // fail instead. When no arrival is awaited, no frame passes.
        for (int i = 0; i < 300 && map->waitsForArrival(); ++i) frame();
    }
    // Time runs at 30 frames per second, rounded to the nearest frame: 0.9 s gives 27 frames and
    // 0.2 s gives 6.
    void seconds(double s) { frame(static_cast<int>(s * 30 + 0.5)); }
    // A held pendingAuth means the start dialog has been asked for but not yet built. The tests
    // answer it with pendingAuth(false) before they look the dialog up.
    bool startDialogAsked() const { return static_cast<bool>(pendingAuth); }
    int storedTutorial() const {
        // An absent or non-integer setting reads as 0, which no global level uses, so 0 can mean
        // that no tutorial was stored.
        auto v = SharedManager::getSetting(SharedManager::LAST_MAP_TUTORIAL_LEVEL);
        return v && v->is_number_integer() ? v->get<int>() : 0;
    }

    std::shared_ptr<Map> map;
    int arrivals = 0;
    std::vector<vexel::Subscription> subs;
};

TEST_F(MapReturnFlowTest, AWinInsideALocationGlidesToTheNextLevelAndAsksForItsStartDialog) {
    // The two points lie 300 units apart in y, so the glide from 7 to 8 has to change the
    // container's y, which is compared below.
    layouts["LEVEL2"] = std::make_shared<const nlohmann::json>(
        layoutOf(1, {{at("ROAD_POINT__7", -100, 200), at("ROAD_POINT__8", 150, -100)}}));
    after(2, 7, 2, 8);
    defineLevel(2, 8, {{"type", "blue"}});  // the location's level data, as a loaded location has
    Map::MOVE_TO_NEW_LEVEL_REQUEST = true;
    showMap();
    EXPECT_FALSE(Map::MOVE_TO_NEW_LEVEL_REQUEST) << "consumed by the centring";
    EXPECT_TRUE(map->waitsForStars());
    EXPECT_FALSE(map->listensToTouches()) << "no dragging until the chain";
    const int yAtSeven = map->islandContainer()->y();
    // A full second passes without the stars event, which shows that the wait ends by event and
    // not by time.
    frame(30);
    EXPECT_EQ(arrivals, 0) << "the stars of level 7 come first";

    starsDone();
    EXPECT_FALSE(map->waitsForStars());
    frame();
    EXPECT_EQ(arrivals, 0) << "the camera eases";
    glide();
    EXPECT_EQ(arrivals, 1);
    EXPECT_NE(map->islandContainer()->y(), yAtSeven);
    EXPECT_TRUE(map->listensToTouches()) << "no tutorial for global 23: touches at once";
    EXPECT_EQ(storedTutorial(), 0) << "nothing stored without a tutorial";
    EXPECT_TRUE(Config::MAP_MOVE);
    // 27 frames stay short of the 1 s delay; the 6 after them make 33 frames, or 1.1 s, and pass
    // it.
    seconds(0.9);
    EXPECT_FALSE(startDialogAsked()) << "1 s after the rating check";
    seconds(0.2);
    ASSERT_TRUE(startDialogAsked());
    pendingAuth(false);
    auto* start = dynamic_cast<MenuStart*>(WindowMonitor::getDialogForStartGame());
    ASSERT_NE(start, nullptr);
    EXPECT_EQ(start->location, 2);
    EXPECT_EQ(start->level, 8);
    // A second stars event after the arrival must not start another glide, so the count stays at 1
    // for two more seconds.
    starsDone();
    frame(60);
    EXPECT_EQ(arrivals, 1) << "the wait for the stars was one-shot";
}

// Follows the longest chain: the wall event brings up the city dialog, closing that dialog
// releases the map, the glide arrives, and the start dialog for level 1 of location 3 comes about
// a second later. The stars event is never sent here.
TEST_F(MapReturnFlowTest, FifteenWithTheNextLocationOpenWaitsForTheWallAndTheLocationDialog) {
    after(2, 15, 3, 1);
    defineLevel(3, 1, {{"type", "blue"}});  // the location's level data, as a loaded location has
    Config::iam->isNewLoc = true;
    Map::MOVE_TO_NEW_LEVEL_REQUEST = true;
    showMap();
    EXPECT_TRUE(Map::IS_BLOCKED);
    EXPECT_TRUE(map->waitsForWall());
    EXPECT_FALSE(map->waitsForStars());
    EXPECT_EQ(onStage<MenuCityCompleted>(), nullptr);

    // Sent by hand in place of a wall animation. Until it comes the map is blocked and shows no
    // dialog.
    VexelGlobalEventDispatcher::instance().dispatchEventWith(EngineEvents::WALL_OF_TREES_ANIM_COMPLETED);
    auto city = onStage<MenuCityCompleted>();
    ASSERT_NE(city, nullptr) << "level 1 of a new location";
    EXPECT_EQ(city->type, MenuCityCompleted::LastLevelInLocation);
    EXPECT_TRUE(map->waitsForStars());
    frame(10);
    city->closeDialog();
    frame(10);
    EXPECT_EQ(onStage<MenuCityCompleted>(), nullptr);
    EXPECT_FALSE(map->waitsForStars()) << "the closed dialog's event moves the map on";
    EXPECT_FALSE(Map::IS_BLOCKED);
    glide();
    EXPECT_EQ(arrivals, 1);
    // 36 frames, enough to pass the 1 s delay before the start dialog.
    seconds(1.2);
    ASSERT_TRUE(startDialogAsked());
    pendingAuth(false);
    auto* start = dynamic_cast<MenuStart*>(WindowMonitor::getDialogForStartGame());
    ASSERT_NE(start, nullptr);
    EXPECT_EQ(start->location, 3);
    EXPECT_EQ(start->level, 1);
}

TEST_F(MapReturnFlowTest, FifteenWithTheNextLocationClosedOpensItTwoSecondsLaterExceptAtThirty) {
    struct Case {
        int location;
        int opened;
    };
    // With 15 levels to a location, {3, 15} is global 2 * 15 + 15 = 45 and opens one location,
    // while {2, 15} is global 30 and opens none.
    for (Case c : {Case{3, 1}, Case{2, 0}}) {
        SCOPED_TRACE(c.location);
        // The counter belongs to the fixture and would carry the first case's opening into the
        // second.
        locationsOpened = 0;
        wonRecords({{c.location, 15}});
        after(c.location, 15, c.location, 15);
        Map::MOVE_TO_NEW_LEVEL_REQUEST = true;
        showMap();
        EXPECT_TRUE(Map::IS_BLOCKED) << "blocked until the stars";
        starsDone();
        EXPECT_FALSE(Map::IS_BLOCKED);
        glide();
        // 57 frames, then 6 more: the checks fall at 1.9 s and 2.1 s, on either side of the 2 s
        // delay.
        seconds(1.9);
        EXPECT_EQ(locationsOpened, 0);
        seconds(0.2);
        EXPECT_EQ(locationsOpened, c.opened) << "global 30 leaves it to the open-location tutorial";
        EXPECT_FALSE(startDialogAsked());
        // The old map leaves the stage before the next case puts a new one there, so that two maps
        // never answer the same events.
        map->clear();
        stage->removeChild(map.get());
    }
}

TEST_F(MapReturnFlowTest, TheGamesLastLevelOpensTheEndOfGameDialogAtOnce) {
    wonRecords({{13, 15}});
    after(13, 15, 13, 15);
    // Set on purpose: a new location normally makes the map wait for its wall, and this shows that
    // location 13 is exempt.
    Config::iam->isNewLoc = true;
    Map::MOVE_TO_NEW_LEVEL_REQUEST = true;
    showMap();
    EXPECT_FALSE(map->waitsForWall()) << "the last location has no successor to open";
    starsDone();
    glide();
    EXPECT_TRUE(DisplayManager::dialogIsShowed(DisplayManager::LAST_LEVEL_IN_GAME));
    auto city = listed<MenuCityCompleted>();
    ASSERT_NE(city, nullptr);
    EXPECT_EQ(city->type, MenuCityCompleted::LastLeveInGamme);
    // Three seconds outlast both the 1 s delay of the start dialog and the 2 s delay of opening a
    // location, so neither is merely late.
    seconds(3);
    EXPECT_FALSE(startDialogAsked());
    EXPECT_EQ(locationsOpened, 0);
}

TEST_F(MapReturnFlowTest, TheMapTutorialIsAskedOncePerLevel) {
    // Global 2 has a map tutorial (step 21); the second showing of the same level has none.
    after(1, 1, 1, 2);
    Map::MOVE_TO_NEW_LEVEL_REQUEST = true;
    showMap();
    starsDone();
    glide();
    ASSERT_NE(TutorialBase::instance, nullptr);
    EXPECT_EQ(TutorialBase::instance->level(), 2);
    EXPECT_EQ(storedTutorial(), 2);
    EXPECT_FALSE(map->listensToTouches());
    seconds(1.1);
    EXPECT_TRUE(map->listensToTouches()) << "touches back after 1 s";
    seconds(2);
    EXPECT_FALSE(startDialogAsked()) << "the tutorial has the player's attention";

    // The tutorial is closed and the map cleared before the second showing, so the only thing left
    // over that can suppress the tutorial is the stored level 2.
    TutorialBase::instance->closeTutorial(true);
    frame(5);
    map->clear();
    // The first init() consumed the request, so it has to be set again for the second showing to
    // move at all.
    Map::MOVE_TO_NEW_LEVEL_REQUEST = true;
    map->init();
    starsDone();
    glide();
    EXPECT_EQ(TutorialBase::instance, nullptr);
    EXPECT_TRUE(map->listensToTouches()) << "asked before: touches at once";
    seconds(1.1);
    EXPECT_TRUE(startDialogAsked());
}

TEST_F(MapReturnFlowTest, ADialogOpenedMidChainCancelsTheStartDialog) {
    // Global 23 is location 2, level 8 (15 + 8). Storing it marks the map tutorial of that level
    // as already asked, which leaves the open dialog as the one thing that can hold the start
    // dialog back.
    SharedManager::setSetting(SharedManager::LAST_MAP_TUTORIAL_LEVEL, 23);
    after(2, 7, 2, 8);
    defineLevel(2, 8, {{"type", "blue"}});  // the location's level data, as a loaded location has
    Map::MOVE_TO_NEW_LEVEL_REQUEST = true;
    showMap();
    // Opened after init() but before the stars, so the dialog is already up when the chain comes
    // to its later steps.
    DisplayManager::openDialog(DisplayManager::SHOW_BONUS);
    starsDone();
    glide();
    seconds(3);
    EXPECT_FALSE(startDialogAsked());
}

TEST_F(MapReturnFlowTest, NewMailOpensTheCenterAndTheStartDialogFollowsItsClosing) {
    Config::setIsOnline(true);
    SharedManager::setSetting(SharedManager::LAST_MAP_TUTORIAL_LEVEL, 23);
    // One message in the box, which is the count of 1 expected on arrival. It is set before the
    // map is shown so that the chain finds it.
    UserMail::setInMail(nlohmann::json::array({{{"user_id", "7"}, {"to_user_id", "9"}, {"type", 1}}}));
    after(2, 7, 2, 8);
    defineLevel(2, 8, {{"type", "blue"}});  // the location's level data, as a loaded location has
    Map::MOVE_TO_NEW_LEVEL_REQUEST = true;
    showMap();
    starsDone();
    glide();
    EXPECT_EQ(BtnMails::ALL_COUNT_MESSAGE, 1);
    // 12 frames, then 6 more: the mail center has to open between 0.4 s and 0.6 s after the
    // arrival.
    seconds(0.4);
    EXPECT_FALSE(DisplayManager::dialogIsShowed(DisplayManager::SHOW_NOTIFICATIONS));
    seconds(0.2);
    ASSERT_TRUE(DisplayManager::dialogIsShowed(DisplayManager::SHOW_NOTIFICATIONS));
    seconds(3);
    EXPECT_FALSE(startDialogAsked()) << "the start dialog waits for the center";
    // Closing the center is what releases the start dialog; the 3 s before it show that waiting
    // alone does not.
    DisplayManager::closeLastDialog();
    frame(10);
    EXPECT_TRUE(startDialogAsked()) << "0.01 s after the center closed";
}

TEST_F(MapReturnFlowTest, AReplayedOldLevelOnlyCentresOnIt) {
    wonRecords({{1, 3}});
    after(1, 3, 1, 9);
    Config::iam->isAnotherLvl = true;
    // Preset to true so that the false expected below can only come from showing the map. No move
    // is requested in this test, and the stars event sent later therefore has nothing to start.
    Config::MAP_MOVE = true;
    showMap();
    EXPECT_FALSE(map->waitsForStars());
    EXPECT_FALSE(Config::MAP_MOVE);
    EXPECT_TRUE(map->listensToTouches());
    starsDone();
    seconds(3);
    EXPECT_EQ(arrivals, 0);
    EXPECT_FALSE(startDialogAsked());
}

TEST_F(MapReturnFlowTest, WithoutAPendingMoveTheMapIsNeverLeftBlocked) {
    // Back from the pet screen right after a new location: the wall replays, the block lifts.
    after(2, 15, 3, 1);
    defineLevel(3, 1, {{"type", "blue"}});  // the location's level data, as a loaded location has
    Config::iam->isNewLoc = true;
    showMap();
    EXPECT_TRUE(Map::IS_BLOCKED);
    VexelGlobalEventDispatcher::instance().dispatchEventWith(EngineEvents::WALL_OF_TREES_ANIM_COMPLETED);
    EXPECT_FALSE(Map::IS_BLOCKED);
    map->clear();
    // At a locked location.
    wonRecords({{3, 15}});
    after(3, 15, 3, 15);
    Config::iam->isNewLoc = false;
    // The same map is initialised again after clear(). With isNewLoc off there is no wall to wait
    // for, so the block must already be lifted when init() returns.
    map->init();
    EXPECT_FALSE(Map::IS_BLOCKED);
    EXPECT_FALSE(map->waitsForStars());
}

TEST_F(MapReturnFlowTest, ClearDropsTheWallWaitButTheStarsWaitAndTheDelayedStepsGoOn) {
    after(2, 15, 3, 1);
    defineLevel(3, 1, {{"type", "blue"}});  // the location's level data, as a loaded location has
    Config::iam->isNewLoc = true;
    Map::MOVE_TO_NEW_LEVEL_REQUEST = true;
    showMap();
    ASSERT_TRUE(map->waitsForWall());
    map->clear();
    EXPECT_FALSE(map->waitsForWall());

    // Without this reset the second init() would count as a new location and wait for the wall
    // again instead of the stars.
    Config::iam->isNewLoc = false;
    after(2, 7, 2, 8);
    defineLevel(2, 8, {{"type", "blue"}});  // the location's level data, as a loaded location has
    Map::MOVE_TO_NEW_LEVEL_REQUEST = true;
    map->init();
    ASSERT_TRUE(map->waitsForStars());
    // Unlike the wall wait, the wait for the stars outlives clear(), and the glide and the delayed
    // start dialog run to their end after it.
    map->clear();
    EXPECT_TRUE(map->waitsForStars());
    starsDone();
    glide();
    EXPECT_EQ(arrivals, 1);
    seconds(1.2);
    EXPECT_TRUE(startDialogAsked()) << "the start dialog follows on a hidden map too";
}

}  // namespace
}  // namespace nestora::test

/*
 * Exercises the static game configuration by writing to it through setters and server reply keys,
 * then reading the stored values back from its static fields and getters. Replies arrive as
 * loosely typed JSON, so the cases pin down how numbers, text and wrong types are converted or
 * refused. Because the state is shared by the whole process, the fixture resets the runtime after
 * each test, and several tests rely on starting from the defaults. Writes that have side effects
 * are observed through a dispatcher listener, a hook or the log.
 */
#include <gtest/gtest.h>

#include <string>

#include "game/events/EngineEvents.h"
#include "game/events/VexelGlobalEventDispatcher.h"
#include "game/mobile/Config.h"
#include "game/utils/Log.h"
#include "vexel/runtime/TestReset.h"

namespace nestora {
namespace {

class ConfigTest : public ::testing::Test {
protected:
    void TearDown() override {
        vexel::resetEverything();  // now, while the hooks that capture the fixture are valid
    }
};

// The second write repeats false, so a setter that skipped unchanged values would leave the count
// at 1 instead of 2.
TEST_F(ConfigTest, EveryWriteOfIsOnlineAnnouncesEvenWithoutChange) {
    int announced = 0;
    // Starts as true so that the later false can only come from the listener reading the
    // configuration during the announcement.
    bool seen = true;
    auto token = VexelGlobalEventDispatcher::instance().addEventListener(EngineEvents::UPDATE_STATUS_ONLINE,
                                                                         [&](const GameEvent&) {
                                                                             ++announced;
                                                                             seen = Config::isOnline();
                                                                         });
    Config::setIsOnline(false);
    Config::setIsOnline(false);
    EXPECT_EQ(announced, 2);
    EXPECT_FALSE(seen);
    Config::setIsOnline(true);
    EXPECT_TRUE(seen);  // the value is stored before the announcement
}

// Zero is tried both at the default 13 and after a valid 20. The second try shows that a refused
// write keeps the current value and does not fall back to the default.
TEST_F(ConfigTest, LocationCountIgnoresZeroAndDamagedValues) {
    EXPECT_EQ(Config::MAX_NUM_LOCATION(), 13u);
    Config::setMAX_NUM_LOCATION(0);
    EXPECT_EQ(Config::MAX_NUM_LOCATION(), 13u);
    Config::setMAX_NUM_LOCATION(20);
    EXPECT_EQ(Config::MAX_NUM_LOCATION(), 20u);
    Config::setMAX_NUM_LOCATION(0);
    EXPECT_EQ(Config::MAX_NUM_LOCATION(), 20u);
    Config::applyReplyKey("max_location", "not a number");
    EXPECT_EQ(Config::MAX_NUM_LOCATION(), 20u);
    Config::applyReplyKey("max_location", -1);  // wraps to four billion: refused
    EXPECT_EQ(Config::MAX_NUM_LOCATION(), 20u);
    // Text is accepted when it holds a number, so "14" is stored as 14 although "not a number" was
    // refused above.
    Config::applyReplyKey("max_location", "14");
    EXPECT_EQ(Config::MAX_NUM_LOCATION(), 14u);
}

// The argument is in days and the stored value in seconds: 120 * 86400 = 10368000, and 1 day from
// the reply gives 86400.
TEST_F(ConfigTest, TimeNeedLocationTakesDaysAndRestartsARunningCountdown) {
    int restarts = 0;
    Config::setTimeNeedLocation(120);
    EXPECT_EQ(Config::timeNeedLocation(), 10368000);
    // The hook is installed after the first write, so the single restart counted below belongs to
    // the reply key alone.
    Config::restartLocationCountdown = [&] { ++restarts; };
    Config::applyReplyKey("timeNeedLocation", 1);
    EXPECT_EQ(Config::timeNeedLocation(), 86400);
    EXPECT_EQ(restarts, 1);
}

TEST_F(ConfigTest, ReplyKeysWriteTheRegistry) {
    // Hours become seconds: 24 * 3600 = 86400 here, and 2 * 3600 = 7200 for the sale time.
    Config::applyReplyKey("time_live_request", 24);
    EXPECT_EQ(Config::time_live_request, 86400);
    Config::applyReplyKey("saleTime", 2);
    EXPECT_EQ(Config::saleTime, 7200);
    // A fraction is cut off rather than rounded, so 12.9 gives 12. A value that is no number at
    // all overwrites the count with 0 instead of keeping the 12.
    Config::applyReplyKey("count_step_add", 12.9);
    EXPECT_EQ(Config::buy_steps_count, 12);
    Config::applyReplyKey("count_step_add", nlohmann::json::object());
    EXPECT_EQ(Config::buy_steps_count, 0);
    // Only the list under "booster" is stored, without the object around it.
    Config::applyReplyKey("freeBooster", {{"booster", {"pick", "ball"}}});
    EXPECT_EQ(Config::freeBooster, nlohmann::json({"pick", "ball"}));
    Config::applyReplyKey("open_dialog_danate", {{"coins", 5}});
    EXPECT_TRUE(Config::longTimeNotBuy);
    EXPECT_EQ(Config::longTimeBonusPrices["coins"], 5);
    Config::applyReplyKey("first_load", false);  // the value is ignored
    EXPECT_TRUE(Config::firstLoad);
    // For this key and the next one the arrival of the key is the signal: 0 and null still switch
    // the flags on.
    Config::applyReplyKey("show_bonus_booster", 0);
    EXPECT_TRUE(Config::showBonusBooster);
    Config::applyReplyKey("happy_sale_price", nullptr);
    EXPECT_TRUE(Config::HAPPY_SALE_PRICE);
    Config::applyReplyKey("bonusForBestResult", 1);
    EXPECT_TRUE(Config::hasBonusForBestResult);
    Config::applyReplyKey("probabilityName", "eggs_a");
    EXPECT_EQ(Config::probabilityName, "eggs_a");
    // A false return tells the caller that the registry did not take this key.
    EXPECT_FALSE(Config::applyReplyKey("levels", nlohmann::json::array()));
    EXPECT_NE(Log::getInstanse().getLog().find("[Connection] Config.firstLoad "), std::string::npos);
}

// The switch goes on after 40 is stored, so the test shows that freezing keeps the last value: the
// later 70 is dropped and 40 stays.
TEST_F(ConfigTest, NewGameSmartIsFrozenByTheDebugSwitch) {
    Config::applyReplyKey("new_game", {{"smart", 40}});
    EXPECT_EQ(Config::UNIQUE_BLOCK_CHANCE, 40);
    Config::DISABLE_AUTOMATIC_SMART = true;
    Config::applyReplyKey("new_game", {{"smart", 70}});
    EXPECT_EQ(Config::UNIQUE_BLOCK_CHANCE, 40);
}

// The list is an object keyed by player id, and the context's first field is the id looked up in
// it. Player 222 is not in the list holding only 111, yet that list is stored all the same.
TEST_F(ConfigTest, ModeratorModeFollowsTheListForThePlayersId) {
    Config::applyReplyKey("moderators", {{"111", 1}}, Config::ReplyContext{"222", false});
    EXPECT_FALSE(Config::MODERATOR_MODE);
    EXPECT_EQ(Config::moderators, nlohmann::json({{"111", 1}}));
    Config::applyReplyKey("moderators", {{"222", 1}}, Config::ReplyContext{"222", false});
    EXPECT_TRUE(Config::MODERATOR_MODE);
    EXPECT_NE(Log::getInstanse().getLog().find("I am Moderator with my pocket calculator"),
              std::string::npos);
}

// The list and the id are both empty, so only the context's second field can switch the mode on,
// and a build with NDEBUG ignores it.
TEST_F(ConfigTest, ModeratorModeFromALocalRunOnlyInDebugBuilds) {
    Config::applyReplyKey("moderators", nlohmann::json::object(), Config::ReplyContext{"", true});
#ifdef NDEBUG
    EXPECT_FALSE(Config::MODERATOR_MODE);
#else
    EXPECT_TRUE(Config::MODERATOR_MODE);
#endif
}

TEST_F(ConfigTest, AssetScaleKeyNamesTheTextureSet) {
    const std::pair<double, const char*> cases[] = {{0.5, "MD"}, {1, "SD"}, {2, "HD"}};
    EXPECT_EQ(Config::assetScaleKey(), "SD");
    for (const auto& [scale, key] : cases) {
        Config::assetScaleFactor = scale;
        EXPECT_EQ(Config::assetScaleKey(), key) << scale;
    }
}

// The rows share the same static flags, so each call must also clear what the previous row set:
// the iOS row fails if the Android flag survives. "Android on iOS" matches both names and must
// come out as android, while "Linux" matches neither and falls through to web.
TEST_F(ConfigTest, PlatformDetectionTestsAndroidFirst) {
    struct Case {
        const char* manufacturer;
        const char* platform;
        bool android, ios, web;
    };
    const Case cases[] = {
        {"Android Linux", "android", true, false, false},
        {"Adobe iOS", "ios", false, true, false},
        {"Android on iOS", "android", true, false, false},
        {"Linux", "web", false, false, true},
    };
    for (const auto& c : cases) {
        Config::detectPlatform(c.manufacturer);
        EXPECT_EQ(Config::PLATFORM, c.platform) << c.manufacturer;
        EXPECT_EQ(Config::isAndroid, c.android) << c.manufacturer;
        EXPECT_EQ(Config::isIOS, c.ios) << c.manufacturer;
        EXPECT_EQ(Config::isWeb, c.web) << c.manufacturer;
    }
}

// Each value is first moved away from its default, for example 3 days against the default 120, so
// the checks after the reset cannot pass by leaving things untouched.
TEST_F(ConfigTest, ResetRestoresServerDrivenDefaults) {
    Config::applyReplyKey("saleTime", 5);
    Config::applyReplyKey("max_location", 30);
    Config::setTimeNeedLocation(3);
    Config::gameIsOver = false;
    Config::reset();
    EXPECT_EQ(Config::saleTime, -1);
    EXPECT_EQ(Config::MAX_NUM_LOCATION(), 13u);
    EXPECT_EQ(Config::timeNeedLocation(), 10368000);
    EXPECT_TRUE(Config::gameIsOver);
    EXPECT_EQ(Config::DEFAULT_W_SIZE, 768);
    EXPECT_EQ(Config::DEFAULT_H_SIZE, 1024);
}

}  // namespace
}  // namespace nestora

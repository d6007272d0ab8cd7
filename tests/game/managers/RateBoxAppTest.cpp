// The rate prompt over a scriptable rating component: who is asked, what each answer leaves
// in the store and in analytics, and the map's callback.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/com/kontagent/KontagentApiWrapper.h"
#include "game/figures/User.h"
#include "game/managers/RateBoxApp.h"
#include "game/mobile/Config.h"
#include "game/statistics/MobileStats.h"
#include "game/utils/Log.h"
#include "game/utils/SharedManager.h"
#include "tests/support/TempDir.h"
#include "vexel/runtime/Clock.h"
#include "vexel/runtime/TestReset.h"
#include "vexel/services/StoreDirectory.h"

namespace nestora::test {
namespace {

/// A rating component whose conditions are its launches and events against two thresholds.
struct ScriptedRating : IRateComponent {
    // The thresholds start at 0, so conditionsMet() holds from the start (0 >= 0) and a test that
    // sets neither need can be prompted at once.
    int launches = 0, events = 0, resets = 0, shown = 0;
    int needLaunches = 0, needEvents = 0;
    std::vector<int> parameters;
    // Empty until RateBoxApp registers its handler. Tests call it directly in place of the
    // player's answer, and an empty one also tells that no handler was registered.
    std::function<void(RateAnswer)> listener;
    void setUp(const std::string&, const RateTexts& t, int a, int b, int c, int d) override {
        parameters = {a, b, c, d};
        title = t.title;
    }
    void setAutoPrompt(bool on) override { autoPrompt = on; }
    void setListener(std::function<void(RateAnswer)> l) override { listener = std::move(l); }
    void countLaunch() override { ++launches; }
    void countEvent() override { ++events; }
    bool conditionsMet() override { return launches >= needLaunches && events >= needEvents; }
    void show(const RateTexts&) override { ++shown; }
    // Clears the two counters but leaves the thresholds and `shown`. With needLaunches = 1 the
    // conditions then fail (0 >= 1) until the next countLaunch().
    void reset() override {
        ++resets;
        launches = events = 0;
    }
    bool ratedThisVersion() override { return false; }
    std::string title;
    // Starts on, so that finding it off after init() proves that init() switched it off.
    bool autoPrompt = true;
};

class RateBoxAppTest : public ::testing::Test {
protected:
    // The store directory and the component are in place before a test calls RateBoxApp::init().
    // SharedManager is handed a raw pointer, so the fixture stays the owner of the stores.
    void SetUp() override {
        vexel::setClock(std::make_shared<vexel::VirtualClock>());
        stores = std::make_unique<vexel::StoreDirectory>(dir.path());
        SharedManager::useDirectory(stores.get());
        rating = std::make_shared<ScriptedRating>();
        RateBoxApp::component() = rating;
        Config::isWeb = true;  // online
        // Level 12 lies above the limit of 9, so a test that sets no level of its own is not
        // turned away for it.
        atLevel(12);
    }
    // Runs while `stores` and `dir` still exist, since members are destroyed only after
    // TearDown().
    void TearDown() override { vexel::resetEverything(); }
    // Splits a level counted over the whole game into a location of 15 levels and the level within
    // it: 12 gives location 1 level 12, 15 gives location 1 level 15, 16 gives location 2 level 1.
    static void atLevel(int full) {
        Config::iam = std::make_shared<User>();
        Config::iam->setLoc((full - 1) / 15 + 1);
        Config::iam->setLevel((full - 1) % 15 + 1);
    }
    /// The decisions reported to analytics, from the log of the collector messages.
    static size_t logged(const std::string& text) {
        const std::string log = Log::getInstanse().getLog();
        size_t n = 0;
        // Counts plain substrings, so a search for "show_rating_dialog" also finds every
        // "not_show_rating_dialog".
        for (auto at = log.find(text); at != std::string::npos; at = log.find(text, at + 1)) ++n;
        return n;
    }
    /// A new run of the program on the same stores.
    void restart() {
        // The new component has zero counters and no listener, while `stores` is left alone. What
        // the second run knows of the first can therefore come only from the stores.
        RateBoxApp::resetForTests();
        rating = std::make_shared<ScriptedRating>();
        RateBoxApp::component() = rating;
    }

    // Declared before `stores`, so the folder outlives the store directory opened on it.
    test::TempDir dir;
    std::unique_ptr<vexel::StoreDirectory> stores;
    std::shared_ptr<ScriptedRating> rating;
};

TEST_F(RateBoxAppTest, SetUpPassesTheTextsAndThresholdsAndTurnsTheAutomaticPromptOff) {
    RateBoxApp::init();
    // The four numbers stand in the order in which setUp() received them.
    EXPECT_EQ(rating->parameters, (std::vector<int>{2, 5, 1, 3}));
    EXPECT_FALSE(rating->autoPrompt);
    EXPECT_TRUE(RateBoxApp::supported());
}

TEST_F(RateBoxAppTest, LevelNineOrBelowIsNeverAsked) {
    atLevel(9);
    RateBoxApp::init();
    int closed = 0;
    // A refused ask runs the callback at once, so the caller is not left waiting.
    RateBoxApp::showRatingDialog([&] { ++closed; });
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(rating->shown, 0);
    // The level changes after init() and the next ask already follows it, so the level is read at
    // the time of asking.
    atLevel(10);
    RateBoxApp::showRatingDialog([&] { ++closed; });
    EXPECT_EQ(rating->shown, 1);
    EXPECT_EQ(closed, 1) << "the callback waits for the answer";
}

TEST_F(RateBoxAppTest, TheCallbackWaitsForTheAnswerAndASecondAskLeavesItWaiting) {
    RateBoxApp::init();
    int first = 0, second = 0;
    RateBoxApp::showRatingDialog([&] { ++first; });
    // The second ask neither replaces the first callback nor opens another prompt. Its own
    // callback runs straight away, and the first one still belongs to the answer.
    RateBoxApp::showRatingDialog([&] { ++second; });
    EXPECT_EQ(second, 1) << "a prompt is on screen";
    EXPECT_EQ(first, 0);
    rating->listener(RateAnswer::NoNetwork);
    EXPECT_EQ(first, 1);
    EXPECT_FALSE(RateBoxApp::isShow);
}

TEST_F(RateBoxAppTest, NeverIsKeptAcrossRunsAndNothingMoreIsCounted) {
    RateBoxApp::init();
    RateBoxApp::showRatingDialog();
    rating->listener(RateAnswer::Never);
    EXPECT_EQ(SharedManager::getSetting("neverRate"), "yes");
    restart();
    RateBoxApp::init();
    RateBoxApp::LaunchRateBox();
    RateBoxApp::incrementEventCounter();
    // Neither counter can go below zero, so a sum of 0 means that both calls were dropped.
    EXPECT_EQ(rating->launches + rating->events, 0);
    EXPECT_FALSE(rating->listener) << "no answer handlers once never was chosen";
    int closed = 0;
    RateBoxApp::showRatingDialog([&] { ++closed; });
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(rating->shown, 0);
}

TEST_F(RateBoxAppTest, LaterRestartsTheConditions) {
    rating->needLaunches = 1;
    RateBoxApp::init();
    RateBoxApp::LaunchRateBox();
    RateBoxApp::showRatingDialog();
    ASSERT_EQ(rating->shown, 1);
    rating->listener(RateAnswer::Later);
    EXPECT_EQ(rating->resets, 1);
    RateBoxApp::showRatingDialog();
    EXPECT_EQ(rating->shown, 1) << "the conditions must be met anew";
    // After the reset this brings launches from 0 back to 1, which meets needLaunches again.
    RateBoxApp::LaunchRateBox();
    RateBoxApp::showRatingDialog();
    EXPECT_EQ(rating->shown, 2);
}

TEST_F(RateBoxAppTest, RateIsStoredAndEachDecisionIsReported) {
    MobileStats::keys().desktop = "0123456789abcdef0123456789abcdef";
    MobileStats::init();
    RateBoxApp::init();
    RateBoxApp::showRatingDialog();
    rating->listener(RateAnswer::Rate);
    EXPECT_EQ(SharedManager::getSetting("isRate"), "yes");
    EXPECT_TRUE(RateBoxApp::isRate);
    // Level 3 is below the limit, so an ask that was still weighed would have to be refused here.
    // The zero count below shows that the stored rating ends the matter first.
    atLevel(3);
    // Because of the substring count, this 1 also rules out a "not_show_rating_dialog" up to here.
    EXPECT_EQ(logged("show_rating_dialog"), 1u);
    EXPECT_EQ(logged("did_rate"), 1u);
    RateBoxApp::showRatingDialog();
    EXPECT_EQ(logged("not_show_rating_dialog"), 0u) << "once rated nothing more is decided";
}

TEST_F(RateBoxAppTest, WithoutAComponentEverythingIsInert) {
    // This empties the shared pointer in RateBoxApp. It is not ScriptedRating::reset(), and the
    // object itself lives on in `rating`.
    RateBoxApp::component().reset();
    RateBoxApp::init();
    EXPECT_FALSE(RateBoxApp::supported());
    int closed = 0;
    RateBoxApp::showRatingDialog([&] { ++closed; });
    EXPECT_EQ(closed, 1);
    EXPECT_NE(Log::getInstanse().getLog().find("RateBox is not supported on this platform"),
              std::string::npos);
}

}  // namespace
}  // namespace nestora::test

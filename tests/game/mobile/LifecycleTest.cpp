// The application's trips to the background once the root screen is up: what stops, what
// comes back, and the running level's field.

#include <gtest/gtest.h>

#include "game/figures/User.h"
#include "game/managers/RateBoxApp.h"
#include "game/mobile/ActivationManager.h"
#include "game/mobile/Config.h"
#include "game/mobile/PreloaderMobile.h"
#include "tests/game/mobile/StartupFixture.h"
#include "vexel/runtime/Timer.h"

namespace nestora {
namespace {

// Brings the start-up to the point where the lifecycle handlers are registered and replaces the
// field's hooks with ones that append to a list, so a test can check which calls came and in what
// order.
class LifecycleTest : public test::StartupFixture {
protected:
    void SetUp() override {
        test::StartupFixture::SetUp();
        splash = PreloaderMobile::start(native, stage);
        step();
        MobileMain::current()->registerLifecycleHandlers();
        auto& h = StartupHooks::instance();
        // The hooks read the fixture's members when they are called, so a test can change the
        // field's state between deactivation and activation.
        h.fieldPresent = [this] { return fieldPresent; };
        h.fieldPaused = [this] { return fieldPaused; };
        h.stopField = [this] { calls.push_back("stop"); };
        h.startField = [this] { calls.push_back("start"); };
        h.updateMsg = [this] { calls.push_back("updatemsg"); };
    }
    std::shared_ptr<PreloaderMobile> splash;
    bool fieldPresent = false;
    bool fieldPaused = false;
    std::vector<std::string> calls;
};

// The ingame flag also serves as the field's presence at deactivation; only the presence on return
// is given separately.
struct FieldCase {
    const char* name;
    bool ingame;
    bool paused;           // the field's pause at the deactivation
    bool presentOnReturn;  // a level field still exists at the activation
    std::vector<std::string> expected;
};

class LevelFieldLifecycleTest : public LifecycleTest, public ::testing::WithParamInterface<FieldCase> {};

// An existing field is stopped even if it is already paused. It starts again only if it was not
// paused and still exists on return, and the message update runs in every case, after any start.
TEST_P(LevelFieldLifecycleTest, ARunningFieldStopsAndStartsAgainAPausedOneStaysStopped) {
    const FieldCase c = GetParam();
    Config::isIngame = c.ingame;
    fieldPresent = c.ingame;
    fieldPaused = c.paused;
    vexel::Lifecycle::instance().notifyDeactivate();
    // Changed between the two notices to act out a level that disappeared while the application
    // was in the background.
    fieldPresent = c.presentOnReturn;
    vexel::Lifecycle::instance().notifyActivate();
    EXPECT_EQ(calls, c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Fields, LevelFieldLifecycleTest,
    ::testing::Values(FieldCase{"running", true, false, true, {"stop", "start", "updatemsg"}},
                      FieldCase{"pausedBehindADialog", true, true, true, {"stop", "updatemsg"}},
                      FieldCase{"levelGoneMeanwhile", true, false, false, {"stop", "updatemsg"}},
                      FieldCase{"onTheMap", false, false, false, {"updatemsg"}}),
    [](const auto& p) { return std::string(p.param.name); });

// Checks three things that must stop and resume together: the frame loop, a timer handed to the
// activation manager and the statistics timer.
TEST_F(LifecycleTest, TheBackgroundStopsFramesAndTimersAndTheReturnStartsThem) {
    auto& loop = vexel::FrameLoop::instance();
    vexel::Timer timer(1000);
    timer.start();
    ActivationManager::addTimer(&timer);
    vexel::Lifecycle::instance().notifyDeactivate();
    EXPECT_EQ(loop.frameRate(), 0) << "no frames, no drawing, no tweens";
    EXPECT_FALSE(timer.running());
    EXPECT_FALSE(MobileStats::timerRunning());
    EXPECT_NE(log().find("[GAME DEACTIVE]"), std::string::npos);
    vexel::Lifecycle::instance().notifyActivate();
    EXPECT_EQ(loop.frameRate(), 30);
    EXPECT_TRUE(timer.running());
    EXPECT_TRUE(MobileStats::timerRunning());
    EXPECT_LT(log().find("[GAME DEACTIVE]"), log().find("[GAME ACTIVE]"));
    // The manager was given a pointer to a local timer, so it has to be taken out before the timer
    // is destroyed at the end of the test.
    ActivationManager::removeTimer(&timer);
}

// The lives come from the clock difference between the two notices; no frame or timer tick runs in
// between. With 1800 seconds per life, the time left at the end is 1800 - 100 = 1700.
TEST_F(LifecycleTest, LivesEarnedWhileAwayAreAddedOnReturn) {
    Config::iam = std::make_shared<User>();
    User& u = *Config::iam;
    u.setLife(3);
    u.my_time = 100;  // seconds to the next life
    vexel::Lifecycle::instance().notifyDeactivate();
    // The clock counts milliseconds, so this moves it on by 2000 seconds.
    clock->setEpochMs(clock->epochMs() + 2000 * 1000);
    vexel::Lifecycle::instance().notifyActivate();
    // 100 s to the first life, 1800 s to the second, 100 s into the third.
    EXPECT_EQ(u.life(), 5);
    EXPECT_EQ(u.my_time, u.time_regeneration() - 100);
}

// One way for a run to end inside a level, and the lives the player must have at the following
// start.
struct ExitCase {
    const char* name;
    bool closedCleanly;  // the window's quit event, else the process died in the level
    int32_t livesAtNextStart;
};

class LevelExitTest : public LifecycleTest, public ::testing::WithParamInterface<ExitCase> {};

// Starting a level reserves a life in the store. A clean exit releases the reservation, so 3 lives
// stay 3; without it the next start finds the reservation and charges it, which leaves 2.
TEST_P(LevelExitTest, AWindowClosedInALevelKeepsItsLifeARunThatDiedPaysIt) {
    const ExitCase c = GetParam();
    Config::iam = std::make_shared<User>();
    Config::iam->setLife(3);
    Config::iam->reservLife(Config::NUM_OF_RESERV_LIFE);  // as the level's start does
    if (c.closedCleanly) {
        vexel::Lifecycle::instance().requestExit();
        // The frame loop is shared by the tests, so the exit request must not stay pending after
        // this one.
        vexel::FrameLoop::instance().clearExit();
    }
    // The next start reads what the run left in the store.
    auto next = std::make_shared<User>();
    // The life count is set by hand; only the reservation reaches the new user through the store,
    // so any difference from 3 comes from the check below.
    next->setLife(3);
    next->checkReservLife();
    EXPECT_EQ(next->life(), c.livesAtNextStart);
    EXPECT_EQ(log().find("[GAME EXIT] closed during a level") != std::string::npos, c.closedCleanly);
}

INSTANTIATE_TEST_SUITE_P(Exits, LevelExitTest,
                         ::testing::Values(ExitCase{"windowClosed", true, 3},
                                           ExitCase{"processDied", false, 2}),
                         [](const auto& p) { return std::string(p.param.name); });

// The count must be exactly 1 after one round trip, so neither the initialisation nor the
// deactivation may count as a launch.
TEST_F(LifecycleTest, EachReturnCountsALaunchOfTheRatePromptWhereOneExists) {
    /// A rating component that only counts.
    struct CountingRate : IRateComponent {
        int launches = 0;
        void setUp(const std::string&, const RateTexts&, int, int, int, int) override {}
        void setAutoPrompt(bool) override {}
        void setListener(std::function<void(RateAnswer)>) override {}
        void countLaunch() override { ++launches; }
        void countEvent() override {}
        bool conditionsMet() override { return false; }
        void show(const RateTexts&) override {}
        void reset() override {}
        bool ratedThisVersion() override { return false; }
    };
    auto rating = std::make_shared<CountingRate>();
    // The component is put in place before the initialisation, so that the prompt is set up with
    // the counting one.
    RateBoxApp::component() = rating;
    RateBoxApp::init();
    vexel::Lifecycle::instance().notifyDeactivate();
    vexel::Lifecycle::instance().notifyActivate();
    EXPECT_EQ(rating->launches, 1);
}

}  // namespace
}  // namespace nestora

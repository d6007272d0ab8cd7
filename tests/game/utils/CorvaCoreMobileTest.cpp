/*
 * Checks the reminders, the reachability answer and the modal dialog of CorvaCoreMobile at two
 * levels. The first fixture replaces the service's hooks with lambdas that record calls in memory;
 * the second installs the platform service over a key-value store in a temporary directory, with a
 * virtual clock. Hooks and sources are reached through static accessors and so are shared between
 * tests, which is why each fixture resets everything when it ends. Tests install their hooks
 * before the first call on the instance they are meant to affect.
 */
#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "game/mobile/Config.h"
#include "game/utils/CorvaCoreMobile.h"
#include "game/utils/Log.h"
#include "tests/support/TempDir.h"
#include "vexel/runtime/Clock.h"
#include "vexel/runtime/FrameLoop.h"
#include "vexel/runtime/TestReset.h"
#include "vexel/services/KeyValueStore.h"
#include "vexel/services/LocalNotifications.h"
#include "vexel/services/NativeAlert.h"

namespace nestora {
namespace {

// One call to the scheduling hook as it was received. The delay is in seconds from the moment of
// the call, not a point in time.
struct Scheduled {
    int32_t id;
    int64_t delay;
    std::string title;
    std::string message;
};

class CorvaCoreMobileTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto& s = CorvaCoreMobile::service();
        // Support is reported and creation does nothing, so the service counts as on unless a test
        // replaces one of these two hooks.
        s.isSupported = [] { return true; };
        s.create = [] {};
        s.scheduleLocalNotification = [this](int32_t id, int64_t delay, const std::string& title,
                                             const std::string& message) {
            pending.push_back({id, delay, title, message});
        };
        s.cancelAllLocalNotifications = [this] { pending.clear(); };
        // The prefix shows in an expected string that the text was looked up by its key and not
        // passed through raw.
        CorvaCoreMobile::sources().text = [](const std::string& key) { return "text:" + key; };
    }
    void TearDown() override {
        vexel::resetEverything();  // now, while the hooks that capture the fixture are valid
    }
    // Captures the four numbers by value, so the hook stays valid after this returns; a further
    // call replaces the previous state. The last two arguments are in seconds.
    void livesAre(int32_t life, int32_t max, int32_t regeneration, int32_t untilNext) {
        CorvaCoreMobile::sources().lives = [=] {
            return std::optional<ReminderLives>(ReminderLives{life, max, regeneration, untilNext});
        };
    }
    // Gives the first entry with the id, or null. The pointer goes into the vector, so it must not
    // be kept across another scheduling or cancelling call.
    const Scheduled* find(int32_t id) const {
        for (const auto& p : pending)
            if (p.id == id) return &p;
        return nullptr;
    }
    std::vector<Scheduled> pending;
};

// The delays are whole days in seconds: 7 * 86400 = 604800 and 3 * 86400 = 259200. The count of
// two rules out a lives reminder when nothing is missing.
TEST_F(CorvaCoreMobileTest, FullLivesScheduleOnlyTheSevenAndThreeDayReminders) {
    livesAre(8, 8, 1800, 0);
    CorvaCoreMobile::instance().initAFKLocalPushes();
    ASSERT_EQ(pending.size(), 2u);
    ASSERT_NE(find(100), nullptr);
    EXPECT_EQ(find(100)->delay, 604800);
    EXPECT_EQ(find(100)->message, "text:localpush_7days");
    EXPECT_EQ(find(100)->title, "text:NAME_GAME");
    ASSERT_NE(find(110), nullptr);
    EXPECT_EQ(find(110)->delay, 259200);
    EXPECT_EQ(find(110)->message, "text:localpush_3days");
}

// The delay is the running countdown plus a full regeneration for each missing life after the
// first: at 5 of 8, two full waits of 1800 and 600 make 4200. The cases share one list and find
// returns the oldest match, so this also relies on each call clearing the reminders of the one
// before.
TEST_F(CorvaCoreMobileTest, LivesReminderFiresWhenTheLastMissingLifeIsBack) {
    const struct {
        int32_t life, max, regeneration, untilNext;
        int64_t delay;
    } cases[] = {
        {7, 8, 1800, 600, 600},             // one missing: just the running countdown
        {5, 8, 1800, 600, 2 * 1800 + 600},  // three missing
        {0, 12, 1200, 1, 11 * 1200 + 1},
    };
    for (const auto& c : cases) {
        livesAre(c.life, c.max, c.regeneration, c.untilNext);
        CorvaCoreMobile::instance().initAFKLocalPushes();
        ASSERT_NE(find(130), nullptr);
        EXPECT_EQ(find(130)->delay, c.delay) << c.life << "/" << c.max;
        EXPECT_EQ(find(130)->message, "text:max_life_recovered");
    }
    EXPECT_NE(Log::getInstanse().getLog().find("[TIME MAX LIFE PUSH ~~~~~~~~~~~~~~~~]"), std::string::npos);
}

// With lives missing a set has three reminders; if the second call did not cancel first, there
// would be six.
TEST_F(CorvaCoreMobileTest, DeactivatingTwiceLeavesOneSetOfReminders) {
    livesAre(6, 8, 1800, 100);
    CorvaCoreMobile::instance().initAFKLocalPushes();
    CorvaCoreMobile::instance().initAFKLocalPushes();
    EXPECT_EQ(pending.size(), 3u);
    CorvaCoreMobile::instance().cancelAFKLocalPushes();
    EXPECT_TRUE(pending.empty());
}

TEST_F(CorvaCoreMobileTest, WithoutTheNativeServiceNothingIsScheduled) {
    CorvaCoreMobile::service().isSupported = [] { return false; };
    CorvaCoreMobile::instance().initAFKLocalPushes();
    CorvaCoreMobile::instance().localPush(100, 5, "x");
    EXPECT_TRUE(pending.empty());
    EXPECT_FALSE(CorvaCoreMobile::instance().enabled());
}

// The exception from creation must not reach the caller: it ends up in the log, and later
// scheduling calls do nothing.
TEST_F(CorvaCoreMobileTest, FailedCreationLeavesTheServiceOff) {
    CorvaCoreMobile::service().create = [] { throw std::runtime_error("no extension"); };
    EXPECT_FALSE(CorvaCoreMobile::instance().enabled());
    CorvaCoreMobile::instance().initAFKLocalPushes();
    EXPECT_TRUE(pending.empty());
    EXPECT_NE(Log::getInstanse().getLog().find("no extension"), std::string::npos);
}

TEST_F(CorvaCoreMobileTest, ReachabilityAnswers) {
    int asked = 0;
    CorvaCoreMobile::service().isReachable = [&] {
        ++asked;
        return true;
    };
    Config::isWeb = true;
    EXPECT_TRUE(CorvaCoreMobile::instance().checkInternetConnect());
    EXPECT_EQ(asked, 0) << "a browser build does not ask the device";
    Config::isWeb = false;
    EXPECT_TRUE(CorvaCoreMobile::instance().checkInternetConnect());
    EXPECT_EQ(asked, 1);
    // The return type is spelled out because a lambda that only throws would be deduced as void,
    // which does not fit a hook returning bool. The exception counts as no connection.
    CorvaCoreMobile::service().isReachable = []() -> bool { throw std::runtime_error("radio off"); };
    EXPECT_FALSE(CorvaCoreMobile::instance().checkInternetConnect());
    EXPECT_FALSE(CorvaCoreMobile::CONNECT_STATUS);
}

TEST_F(CorvaCoreMobileTest, ModalDialogLabelsAnEmptyButtonOkAndFallsBackToTheBox) {
    std::vector<std::string> shown;
    CorvaCoreMobile::sources().msgBox = [&](const std::string& t, const std::string& m,
                                            const std::string& b) {
        shown.push_back("box:" + t + "|" + m + "|" + b);
    };
    CorvaCoreMobile::service().modalDialog = [&](const std::string& t, const std::string& m,
                                                 const std::string& b) {
        shown.push_back("native:" + t + "|" + m + "|" + b);
    };
    CorvaCoreMobile::instance().showModalDialogMessage("Title", "Text", "");
    // The reset drops the native dialog hook, so the next call has to fall back to the box, whose
    // source is installed anew below.
    CorvaCoreMobile::resetForTests();
    CorvaCoreMobile::sources().msgBox = [&](const std::string& t, const std::string& m,
                                            const std::string& b) {
        shown.push_back("box:" + t + "|" + m + "|" + b);
    };
    CorvaCoreMobile::instance().showModalDialogMessage("Title", "Text", "Go");
    EXPECT_EQ(shown, (std::vector<std::string>{"native:Title|Text|OK", "box:Title|Text|Go"}));
}

}  // namespace
}  // namespace nestora

namespace nestora {
namespace {

class CorvaCorePlatformTest : public ::testing::Test {
protected:
    void SetUp() override {
        vexel::setClock(clock);
        // The lambda reads the member at each call, so a test can change the answer after
        // installation.
        CorvaCoreMobile::installPlatformService(store, [this] { return reachable; });
        CorvaCoreMobile::sources().text = [](const std::string& key) { return "text:" + key; };
    }
    void TearDown() override {
        vexel::resetEverything();  // now, while the hooks that capture the fixture are valid
    }
    // The clock counts milliseconds while the schedule holds epoch seconds, so this start is
    // 1'700'000'000 there.
    std::shared_ptr<vexel::VirtualClock> clock = std::make_shared<vexel::VirtualClock>(1'700'000'000'000LL);
    // Must stay declared before the store, whose path is built from it; members are also destroyed
    // in reverse, so the store goes first.
    test::TempDir dir;
    vexel::KeyValueStore store{"notifications", dir / "n.json"};
    bool reachable = true;
};

// No lives source is set here, so only the two day reminders appear even after two calls. The
// three-day one is listed first, at 1'700'259'200. Each check builds a new LocalNotifications over
// the same store, so it sees what was stored there.
TEST_F(CorvaCorePlatformTest, RemindersLandInThePlatformsScheduleOnceEach) {
    CorvaCoreMobile::instance().initAFKLocalPushes();
    CorvaCoreMobile::instance().initAFKLocalPushes();
    auto list = vexel::LocalNotifications(store).list();
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].id, 110);
    EXPECT_EQ(list[0].fireAtEpochSeconds, 1'700'000'000LL + 3 * 86400);
    EXPECT_EQ(list[1].id, 100);
    EXPECT_EQ(list[1].title, "text:NAME_GAME");
    CorvaCoreMobile::instance().cancelAFKLocalPushes();
    EXPECT_TRUE(vexel::LocalNotifications(store).list().empty());
}

// Flipping the flag between calls shows that the first answer is not remembered. The dialog is
// called without a button label and still gets "OK".
TEST_F(CorvaCorePlatformTest, ReachabilityAndTheModalDialogGoToThePlatform) {
    reachable = false;
    EXPECT_FALSE(CorvaCoreMobile::instance().checkInternetConnect());
    reachable = true;
    EXPECT_TRUE(CorvaCoreMobile::instance().checkInternetConnect());
    CorvaCoreMobile::instance().showModalDialogMessage("T", "M");
    ASSERT_EQ(vexel::NativeAlert::shown().size(), 1u);
    EXPECT_EQ(vexel::NativeAlert::shown()[0].buttons, (std::vector<std::string>{"OK"}));
}

}  // namespace
}  // namespace nestora

/*
 * Exercises two schedulers, EnterFramePlayer and DelayedFunction, on a virtual clock, so nothing
 * here depends on real time. Handles made by recorder() append their name and JSON arguments to
 * one shared list, and the tests compare that list after each step to see what ran and in which
 * order. A step is either a whole frame of the shared FrameLoop or a direct
 * DelayedFunction::onFrame(), used where the clock must stand at an exact millisecond.
 * EnterFramePlayer has to be initialised in each test that uses it, while DelayedFunction needs no
 * such call.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/utils/DelayedFunction.h"
#include "game/utils/EnterFramePlayer.h"
#include "vexel/runtime/Clock.h"
#include "vexel/runtime/FrameLoop.h"
#include "vexel/runtime/TestReset.h"

namespace nestora {
namespace {

using nlohmann::json;

class FrameSchedulerTest : public ::testing::Test {
protected:
    void SetUp() override {
        clock = std::make_shared<vexel::VirtualClock>();
        vexel::setClock(clock);
    }
    void TearDown() override {
        vexel::resetEverything();  // now, while the hooks that capture the fixture are valid
    }
    void frame() { vexel::FrameLoop::instance().stepFrame(); }
    FunctionHandle recorder(const std::string& name) {
        // The dumped arguments become part of the entry: an array gives "f[1]", an empty one "g[]"
        // and JSON null "fnull". The lambda holds `this`, so a handle must not be called after its
        // fixture is gone.
        return FunctionHandle([this, name](const json& args) { calls.push_back(name + args.dump()); });
    }

    std::shared_ptr<vexel::VirtualClock> clock;
    std::vector<std::string> calls;
};

TEST_F(FrameSchedulerTest, OneQueuedCallRunsPerFrameInQueueOrder) {
    EnterFramePlayer::init();
    auto f = recorder("f");
    // The same handle is queued twice with different arguments, and both calls survive: the queue
    // does not merge equal functions.
    EnterFramePlayer::addSingleExecFunc(f, json::array({1}));
    EnterFramePlayer::addSingleExecFunc(recorder("g"));
    EnterFramePlayer::addSingleExecFunc(f, json::array({3}));
    frame();
    EXPECT_EQ(calls, (std::vector<std::string>{"f[1]"}));
    frame();
    frame();
    // A call queued with no arguments gets an empty argument list.
    EXPECT_EQ(calls, (std::vector<std::string>{"f[1]", "g[]", "f[3]"}));
}

TEST_F(FrameSchedulerTest, ACallQueuedDuringAFrameWaitsForTheNextFrame) {
    EnterFramePlayer::init();
    auto later = recorder("later");
    // The lambda refers to the local `later`, so that handle has to live until the frame that runs
    // the lambda.
    EnterFramePlayer::addSingleExecFunc(FunctionHandle::of([&] {
        calls.push_back("first");
        EnterFramePlayer::addSingleExecFunc(later);
    }));
    frame();
    EXPECT_EQ(calls, (std::vector<std::string>{"first"}));
    frame();
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "later[]"}));
}

TEST_F(FrameSchedulerTest, PerFrameFunctionsRunAfterTheQueuedCallAndOnlyOnce) {
    EnterFramePlayer::init();
    auto tick = recorder("tick");
    EnterFramePlayer::addFunction(tick);
    // The second registration adds nothing: each frame records a single "tick[]".
    EnterFramePlayer::addFunction(tick);
    // Removing a handle that was never registered has no effect on the others.
    EnterFramePlayer::removeFunction(recorder("never registered"));
    // Queued after `tick` was registered, yet it runs first in the frame, because the queue is
    // served before the per-frame functions.
    EnterFramePlayer::addSingleExecFunc(recorder("once"));
    frame();
    frame();
    EXPECT_EQ(calls, (std::vector<std::string>{"once[]", "tick[]", "tick[]"}));
    EnterFramePlayer::removeFunction(tick);
    frame();
    EXPECT_EQ(calls.size(), 3u);
}

TEST_F(FrameSchedulerTest, AFunctionAddedDuringThePassRunsInTheSamePass) {
    EnterFramePlayer::init();
    auto added = recorder("added");
    // Unlike a call queued during a frame, a per-frame function registered during the pass is
    // reached by that same pass.
    EnterFramePlayer::addFunction(FunctionHandle::of([&] { EnterFramePlayer::addFunction(added); }));
    frame();
    EXPECT_EQ(calls, (std::vector<std::string>{"added[]"}));
}

TEST_F(FrameSchedulerTest, NothingRunsBeforeInitNorWhileDeactivated) {
    // This call is not kept for later. The queue runs in order, one call a frame, so a kept
    // "early" would have come before "queued" at the end of the test.
    EnterFramePlayer::addSingleExecFunc(recorder("early"));
    frame();
    EXPECT_TRUE(calls.empty());
    EnterFramePlayer::init();
    EnterFramePlayer::addSingleExecFunc(recorder("queued"));
    // A frame rate of 0 holds the queue back without emptying it; the waiting call runs once the
    // rate is 30 again.
    vexel::FrameLoop::instance().setFrameRate(0);
    frame();
    EXPECT_TRUE(calls.empty());
    vexel::FrameLoop::instance().setFrameRate(30);
    frame();
    EXPECT_EQ(calls, (std::vector<std::string>{"queued[]"}));
}

TEST_F(FrameSchedulerTest, ADelayOfZeroFiresOnALaterFrameNeverInsideDoLater) {
    DelayedFunction::doLater(recorder("now"), json::array({"a"}));
    EXPECT_TRUE(calls.empty());
    frame();
    EXPECT_EQ(calls, (std::vector<std::string>{R"(now["a"])"}));
    EXPECT_EQ(DelayedFunction::pendingCount(), 0u);
}

TEST_F(FrameSchedulerTest, AnEntryFiresOnlyOnceItsTimeHasStrictlyPassed) {
    // Due at 100, so it stays put at exactly 100 and fires at 101. The null arguments reach the
    // function unchanged.
    DelayedFunction::doLater(recorder("f"), nullptr, 100);
    clock->advance(100);
    DelayedFunction::onFrame();
    EXPECT_TRUE(calls.empty());
    clock->advance(1);
    DelayedFunction::onFrame();
    EXPECT_EQ(calls, (std::vector<std::string>{"fnull"}));
}

TEST_F(FrameSchedulerTest, RepeatedDoLaterKeepsResetsOrDuplicatesTheEntry) {
    struct Case {
        bool duplicate;
        bool reset;
        std::size_t entries;
        uint32_t firstDue;
        std::size_t callsAt1001;
        std::size_t callsAt1301;
    };
    // The second call comes at 300. Plain, it is ignored and the entry stays due at 1000; with
    // reset the entry moves to 300 + 1000 = 1300; with duplicate a second entry due at 1300 joins
    // the first.
    const Case cases[] = {
        {false, false, 1, 1000, 1, 1},
        {false, true, 1, 1300, 0, 1},
        {true, false, 2, 1000, 1, 2},
    };
    for (const auto& c : cases) {
        // Gives each case a fresh clock, so that due times count from 0 again. It does not empty
        // the list of entries; that works because every case has fired all of its own by 1301.
        SetUp();
        auto f = recorder("f");
        DelayedFunction::doLater(f, json::array({"first"}), 1000);
        clock->advance(300);
        DelayedFunction::doLater(f, json::array({"second"}), 1000, c.duplicate, c.reset);
        EXPECT_EQ(DelayedFunction::pendingCount(), c.entries);
        // With two entries for one function, the due time reported is that of the older one, 1000
        // and not 1300.
        EXPECT_EQ(DelayedFunction::dueTimeOf(f), c.firstDue);
        clock->advance(701);
        DelayedFunction::onFrame();
        EXPECT_EQ(calls.size(), c.callsAt1001);
        clock->advance(300);
        DelayedFunction::onFrame();
        EXPECT_EQ(calls.size(), c.callsAt1301);
        // A reset keeps the arguments of the entry it moves.
        if (c.reset) {
            EXPECT_EQ(calls.back(), R"(f["first"])");
        }
        calls.clear();
    }
}

TEST_F(FrameSchedulerTest, ForgetRemovesTheNewestEntryOrAllOfThem) {
    auto f = recorder("f");
    DelayedFunction::doLater(f, json::array({"old"}), 10, true);
    // Both entries are due at the same time, so only the arguments show which one forget() left
    // behind.
    DelayedFunction::doLater(f, json::array({"new"}), 10, true);
    DelayedFunction::forget(f);
    clock->advance(20);
    DelayedFunction::onFrame();
    EXPECT_EQ(calls, (std::vector<std::string>{R"(f["old"])"}));

    DelayedFunction::doLater(f, nullptr, 10, true);
    DelayedFunction::doLater(f, nullptr, 10, true);
    DelayedFunction::doLater(recorder("g"), nullptr, 10);
    DelayedFunction::forget(f, true);
    EXPECT_EQ(DelayedFunction::pendingCount(), 1u);
    DelayedFunction::forgetAll();
    EXPECT_EQ(DelayedFunction::pendingCount(), 0u);
}

// Delayed entries run in the reverse of the order they were added, whereas EnterFramePlayer's
// queue runs oldest first.
TEST_F(FrameSchedulerTest, EntriesDueInTheSameFrameRunNewestFirst) {
    DelayedFunction::doLater(recorder("older"), nullptr, 50);
    DelayedFunction::doLater(recorder("newer"), nullptr, 50);
    clock->advance(51);
    DelayedFunction::onFrame();
    EXPECT_EQ(calls, (std::vector<std::string>{"newernull", "oldernull"}));
}

TEST_F(FrameSchedulerTest, EntriesAddedByACalledFunctionWaitForTheNextPass) {
    auto inner = recorder("inner");
    DelayedFunction::doLater(FunctionHandle::of([&] {
        calls.push_back("outer");
        DelayedFunction::doLater(inner);
    }));
    clock->advance(1);
    frame();
    EXPECT_EQ(calls, (std::vector<std::string>{"outer"}));
    frame();
    EXPECT_EQ(calls, (std::vector<std::string>{"outer", "innernull"}));
}

TEST_F(FrameSchedulerTest, AnEntryForgottenByAnEarlierCallInThePassDoesNotRun) {
    auto victim = recorder("victim");
    DelayedFunction::doLater(victim);
    // Has to be added after the victim: the newest entry runs first, so the forget happens before
    // the pass reaches the victim.
    DelayedFunction::doLater(FunctionHandle::of([&] { DelayedFunction::forget(victim); }));
    clock->advance(1);
    DelayedFunction::onFrame();
    EXPECT_TRUE(calls.empty());
}

}  // namespace
}  // namespace nestora

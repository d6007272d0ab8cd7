#include "vexel/runtime/Timer.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

#include "tests/vexel/runtime/RuntimeFixture.h"

namespace {

using vexel::FrameLoop;
using vexel::Timer;
using TimerTest = vexel::test::RuntimeTest;

TEST_F(TimerTest, OneSecondTimerTicksOncePerThirtyFrames) {
    FrameLoop loop;
    Timer timer(1000, 0, &loop);
    std::vector<int64_t> tickTimes;
    auto t = timer.onTick([&] { tickTimes.push_back(clock->nowMs()); });
    timer.start();
    for (int i = 0; i < 29; ++i) loop.stepFrame();
    EXPECT_TRUE(tickTimes.empty());
    loop.stepFrame();
    for (int i = 0; i < 60; ++i) loop.stepFrame();
    EXPECT_THAT(tickTimes, ::testing::ElementsAre(1000, 2000, 3000));
    EXPECT_EQ(timer.currentCount(), 3);
}

TEST_F(TimerTest, RepeatCountEndsWithOneCompleteAfterTheLastTick) {
    FrameLoop loop;
    Timer timer(100, 3, &loop);
    std::vector<std::string> events;
    auto t = timer.onTick([&] { events.push_back("tick" + std::to_string(timer.currentCount())); });
    auto c = timer.onComplete([&] { events.push_back(timer.running() ? "complete-running" : "complete"); });
    timer.start();
    loop.advance(1000);
    EXPECT_THAT(events, ::testing::ElementsAre("tick1", "tick2", "tick3", "complete"));
    EXPECT_FALSE(timer.running());

    timer.start();  // a completed timer begins a new run
    loop.advance(100);
    EXPECT_EQ(timer.currentCount(), 1);
}

TEST_F(TimerTest, FallingBehindTicksOncePerMissedPeriodInOneFrame) {
    FrameLoop loop;
    Timer timer(100, 0, &loop);
    std::vector<int> ticksPerFrame;
    int ticks = 0;
    std::vector<double> tickGameTimes;
    auto t = timer.onTick([&] {
        ++ticks;
        tickGameTimes.push_back(loop.gameTimeMs());
    });
    timer.start();
    // Registered after the timer started, so it runs after the timer within each frame.
    auto f = loop.addFrameHandler([&](double) {
        ticksPerFrame.push_back(ticks);
        ticks = 0;
    });
    clock->advance(450);  // a stall: the next frame comes at 483 ms
    loop.stepFrame();
    loop.stepFrame();  // 516 ms: the tick of 500 ms
    EXPECT_THAT(ticksPerFrame, ::testing::ElementsAre(4, 1));
    EXPECT_EQ(timer.currentCount(), 5);
    EXPECT_THAT(tickGameTimes, ::testing::ElementsAre(483, 483, 483, 483, 516));
}

TEST_F(TimerTest, StoppingFromATickEndsTheCatchUp) {
    FrameLoop loop;
    Timer timer(100, 0, &loop);
    auto t = timer.onTick([&] {
        if (timer.currentCount() == 2) timer.stop();
    });
    timer.start();
    clock->advance(1000);
    loop.stepFrame();
    EXPECT_EQ(timer.currentCount(), 2);
    EXPECT_FALSE(timer.running());
}

TEST_F(TimerTest, DeactivationFreezesTimersAndTheyResumeWhereTheyWere) {
    FrameLoop loop;
    Timer timer(1000, 0, &loop);
    timer.start();
    loop.advance(500);
    loop.setFrameRate(0);
    loop.advance(10'000);
    EXPECT_EQ(timer.currentCount(), 0);
    loop.setFrameRate(30);
    loop.advance(450);
    EXPECT_EQ(timer.currentCount(), 0);
    loop.advance(100);
    EXPECT_EQ(timer.currentCount(), 1);
}

TEST_F(TimerTest, StopKeepsTheCountResetClearsItAndRestartWaitsAFullDelay) {
    FrameLoop loop;
    Timer timer(200, 0, &loop);
    timer.start();
    loop.advance(400);
    timer.stop();
    loop.advance(1000);
    EXPECT_EQ(timer.currentCount(), 2);
    timer.start();
    loop.advance(150);
    EXPECT_EQ(timer.currentCount(), 2);
    loop.advance(60);
    EXPECT_EQ(timer.currentCount(), 3);
    timer.reset();
    EXPECT_FALSE(timer.running());
    EXPECT_EQ(timer.currentCount(), 0);
}

TEST_F(TimerTest, ZeroDelayTicksOncePerFrame) {
    FrameLoop loop;
    Timer timer(0, 0, &loop);
    timer.start();
    loop.advance(1000);
    EXPECT_EQ(timer.currentCount(), 30);
}

TEST_F(TimerTest, ThrowingCallbackIsReportedAndTheTimerKeepsTicking) {
    std::vector<vexel::UncaughtError> errors;
    vexel::setErrorHook([&](const vexel::UncaughtError& e) { errors.push_back(e); });
    FrameLoop loop;
    Timer timer(100, 0, &loop);
    auto t = timer.onTick([] { throw std::runtime_error("tick failed"); });
    timer.start();
    loop.advance(300);
    EXPECT_EQ(timer.currentCount(), 3);
    ASSERT_EQ(errors.size(), 3u);
    EXPECT_EQ(errors[0].where, "timer");
}

TEST_F(TimerTest, ATimerMayBeDestroyedFromItsOwnTick) {
    FrameLoop loop;
    auto timer = std::make_unique<Timer>(100, 0, &loop);
    int ticks = 0;
    auto t = timer->onTick([&] {
        ++ticks;
        timer.reset();
    });
    timer->start();
    clock->advance(500);  // four more periods are owed, but the timer is gone
    loop.stepFrame();
    loop.stepFrame();
    EXPECT_EQ(ticks, 1);
    EXPECT_EQ(timer, nullptr);
}

TEST_F(TimerTest, ATimerOnTheSharedLoopFollowsItWhenItIsReplaced) {
    Timer timer(100);
    FrameLoop::resetInstance();
    timer.start();
    FrameLoop::instance().advance(100);
    EXPECT_EQ(timer.currentCount(), 1);
}

}  // namespace

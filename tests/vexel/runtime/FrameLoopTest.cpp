/*
 * Drives the frame loop on the fixture's virtual clock, so timing is exact and no test has to
 * wait. A pass runs pumps and posted calls, and frame handlers run as well when a frame is due and
 * frames are active. Stepping, advancing by a time span and the real loop are checked against that
 * same order. Handlers stay registered through the token they return, which is why the tests keep
 * tokens in variables even when they never read them.
 */
#include "vexel/runtime/FrameLoop.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>

#include "tests/vexel/runtime/RuntimeFixture.h"

namespace {

using vexel::FrameLoop;
using FrameLoopTest = vexel::test::RuntimeTest;

TEST_F(FrameLoopTest, ThirtyStepsAreExactlyOneSecondWithWholeMillisecondFrames) {
    FrameLoop loop;
    std::vector<double> dts;
    auto sub = loop.addFrameHandler([&](double dt) { dts.push_back(dt); });
    // A frame lasts 33.33 ms, but the clock counts whole ones. Thirty steps reach 1000 only as
    // twenty of 33 and ten of 34; a fixed 33 would end at 990.
    for (int i = 0; i < 30; ++i) loop.stepFrame();
    EXPECT_EQ(clock->nowMs(), 1000);
    ASSERT_EQ(dts.size(), 30u);
    for (double dt : dts) EXPECT_TRUE(dt == 33 || dt == 34) << dt;
    EXPECT_DOUBLE_EQ(loop.gameTimeMs(), 1000);
    for (int i = 0; i < 30 * 59; ++i) loop.stepFrame();
    EXPECT_EQ(clock->nowMs(), 60'000);  // no drift over a minute
}

TEST_F(FrameLoopTest, AdvanceRunsEveryDueFrameAndEndsOnTheExactTime) {
    FrameLoop loop;
    int frames = 0;
    int pumps = 0;
    auto f = loop.addFrameHandler([&](double) { ++frames; });
    auto p = loop.addPump([&] { ++pumps; });
    // Thirty frames end at 1000, and the remaining 10 ms get a pass with pumps only.
    loop.advance(1010);
    EXPECT_EQ(clock->nowMs(), 1010);
    EXPECT_EQ(frames, 30);
    EXPECT_EQ(pumps, 31);  // one more for the part of a frame left over
    // The next frame is counted from the frame grid, not from where the last advance stopped: 31 *
    // 33.33 is 1033, reached by 1010 + 23.
    loop.advance(23);      // 1033: the 31st frame is due at 1033
    EXPECT_EQ(frames, 31);
    EXPECT_EQ(clock->nowMs(), 1033);
}

TEST_F(FrameLoopTest, DeactivationStopsFramesButNotPumps) {
    FrameLoop loop;
    int frames = 0;
    int pumps = 0;
    auto f = loop.addFrameHandler([&](double) { ++frames; });
    auto p = loop.addPump([&] { ++pumps; });
    // Rate 0 means deactivated: the clock and the pumps keep going at the usual pace while game
    // time stands still.
    loop.setFrameRate(0);
    EXPECT_FALSE(loop.framesRunning());
    loop.advance(1000);
    EXPECT_EQ(frames, 0);
    EXPECT_EQ(pumps, 30);
    EXPECT_EQ(loop.gameTimeMs(), 0);

    loop.setFrameRate(30);
    std::vector<double> dts;
    // Registered only after the pause, so its first interval shows whether the 1000 ms spent
    // inactive leaked into a frame.
    auto d = loop.addFrameHandler([&](double dt) { dts.push_back(dt); });
    loop.stepFrame();
    // The second spent away is not a frame interval.
    ASSERT_EQ(dts.size(), 1u);
    EXPECT_LE(dts[0], 34);
}

TEST_F(FrameLoopTest, PumpPassRunsPumpsAndPostedCallsButNoFrameAndLeavesTimeAlone) {
    FrameLoop& loop = FrameLoop::instance();
    int frames = 0, pumps = 0, posted = 0;
    auto f = loop.addFrameHandler([&](double) { ++frames; });
    auto p = loop.addPump([&] { ++pumps; });
    loop.post([&] {
        ++posted;
        // A pass runs just the calls that were queued when it began. Otherwise a call that posts
        // itself again would keep the pass from ending.
        loop.post([&] { ++posted; });  // posted by a completion: the next pass
    });
    loop.runPumps();
    EXPECT_EQ(pumps, 1);
    EXPECT_EQ(posted, 1);
    loop.runPumps();
    EXPECT_EQ(posted, 2);
    EXPECT_EQ(frames, 0);
    EXPECT_EQ(clock->nowMs(), 0);
    EXPECT_EQ(loop.frameCount(), 0);
}

TEST_F(FrameLoopTest, HandlersRemovedDuringAFrameDoNotRunAndAddedOnesWaitAFrame) {
    FrameLoop loop;
    std::vector<std::string> calls;
    // Declared ahead of the first handler because its lambda captures both tokens by reference.
    vexel::Subscription second;
    vexel::Subscription added;
    auto first = loop.addFrameHandler([&](double) {
        calls.push_back("first");
        // Drops a handler whose turn in this same frame is still to come; it must be skipped at
        // once.
        second.reset();
        // The check keeps the second frame from registering another copy. The handler added in
        // frame one first runs in frame two.
        if (!added.active()) added = loop.addFrameHandler([&](double) { calls.push_back("added"); });
    });
    second = loop.addFrameHandler([&](double) { calls.push_back("second"); });
    loop.stepFrame();
    EXPECT_THAT(calls, ::testing::ElementsAre("first"));
    loop.stepFrame();
    EXPECT_THAT(calls, ::testing::ElementsAre("first", "first", "added"));
}

TEST_F(FrameLoopTest, AHandlerMayDropItsOwnToken) {
    FrameLoop loop;
    int runs = 0;
    vexel::Subscription self;
    // The token is released while its own callback is running, so the loop has to cope with losing
    // the entry it is just calling.
    self = loop.addFrameHandler([&](double) {
        ++runs;
        self.reset();
    });
    loop.stepFrame();
    loop.stepFrame();
    EXPECT_EQ(runs, 1);
}

TEST_F(FrameLoopTest, ExceptionsReachTheHookWithTheirPlaceAndTheLoopGoesOn) {
    std::vector<vexel::UncaughtError> errors;
    vexel::setErrorHook([&](const vexel::UncaughtError& e) { errors.push_back(e); });
    FrameLoop loop;
    int after = 0;
    auto bad = loop.addFrameHandler([](double) { throw std::runtime_error("boom"); });
    auto good = loop.addFrameHandler([&](double) { ++after; });
    // An int carries no what() text, so the report falls back to a fixed message.
    auto pump = loop.addPump([] { throw 42; });
    loop.stepFrame();
    loop.stepFrame();
    EXPECT_EQ(after, 2);
    // Two steps with two throwing callbacks give four reports. The pump's comes first because
    // pumps run before frame handlers.
    ASSERT_EQ(errors.size(), 4u);
    EXPECT_EQ(errors[0].where, "pump");
    EXPECT_EQ(errors[0].message, "unknown exception");
    EXPECT_EQ(errors[1].where, "frame handler");
    EXPECT_EQ(errors[1].message, "boom");
}

TEST_F(FrameLoopTest, WithoutAHookUncaughtErrorsAreLogged) {
    FrameLoop loop;
    auto bad = loop.addFrameHandler([](double) { throw std::logic_error("bad state"); });
    loop.stepFrame();
    EXPECT_THAT(logged, ::testing::Contains(::testing::HasSubstr("bad state")));
}

TEST_F(FrameLoopTest, PostedCallsRunOnceOnTheNextPassEvenWhileDeactivated) {
    FrameLoop loop;
    loop.setFrameRate(0);
    std::vector<int> order;
    loop.post([&] {
        order.push_back(1);
        loop.post([&] { order.push_back(2); });
    });
    loop.stepFrame();
    EXPECT_THAT(order, ::testing::ElementsAre(1));
    loop.stepFrame();
    // The third step shows that a posted call is not repeated.
    loop.stepFrame();
    EXPECT_THAT(order, ::testing::ElementsAre(1, 2));
}

TEST_F(FrameLoopTest, RealLoopRunsFramesAtTheRateAndWaitsBetweenThem) {
    FrameLoop loop;
    std::vector<int64_t> waits;
    // Stands in for sleeping: it moves the virtual clock by the requested time, so the loop sees
    // time pass without any real delay.
    loop.setIdleWait([&](int64_t ms) {
        waits.push_back(ms);
        clock->advance(ms);
    });
    int frames = 0;
    int pumps = 0;
    auto f = loop.addFrameHandler([&](double) { ++frames; });
    auto p = loop.addPump([&] {
        ++pumps;
        // The pump sees 1000 ms before the frame due then is run, and the exit request cancels
        // that frame. That leaves frames 0 to 29 and one more pump than frames.
        if (clock->nowMs() >= 1000) loop.requestExit();
    });
    loop.run();
    EXPECT_TRUE(loop.exitRequested());
    EXPECT_EQ(frames, 30);  // frames at 0, 33.3, ..., 966.7
    EXPECT_EQ(pumps, frames + 1);
    for (int64_t w : waits) EXPECT_TRUE(w == 33 || w == 34) << w;
}

TEST_F(FrameLoopTest, RealLoopDropsFramesItFellBehindOn) {
    FrameLoop loop;
    loop.setIdleWait([&](int64_t ms) { clock->advance(ms); });
    int frames = 0;
    auto f = loop.addFrameHandler([&](double) {
        // 500 ms spans fifteen frame intervals; the next iteration runs a single frame and does
        // not catch up on the rest.
        if (++frames == 1) clock->advance(500);  // a long frame
    });
    loop.runOneIteration();
    loop.runOneIteration();
    EXPECT_EQ(frames, 2);  // one frame after the long one, not fifteen
}

TEST_F(FrameLoopTest, SharedInstanceCanBeReplaced) {
    auto& first = FrameLoop::instance();
    // Marks the old instance with a rate that a new one does not start with, so reading 30
    // afterwards proves the replacement.
    first.setFrameRate(0);
    FrameLoop::resetInstance();
    EXPECT_EQ(FrameLoop::instance().frameRate(), 30);
}

TEST_F(FrameLoopTest, TokensOutlivingTheLoopAreHarmless) {
    vexel::Subscription sub;
    {
        FrameLoop loop;
        sub = loop.addFrameHandler([](double) {});
    }
    // The token is not told that the loop has gone, so it still counts as active until it is
    // reset.
    EXPECT_TRUE(sub.active());
    sub.reset();  // must not touch the destroyed loop (AddressSanitizer watches)
    EXPECT_FALSE(sub.active());
}

}  // namespace

// The frame-rate counter on the virtual clock: one-second windows, ten-second samples.

#include "game/utils/FPSCounter.h"

#include <gtest/gtest.h>

#include "tests/vexel/runtime/RuntimeFixture.h"
#include "vexel/runtime/TestReset.h"

namespace nestora {
namespace {

class FPSCounterTest : public vexel::test::RuntimeTest {
protected:
    void SetUp() override {
        RuntimeTest::SetUp();
        FPSCounter::resetForTests();
    }
    void TearDown() override {
        vexel::resetEverything();  // now, while the hooks that capture the fixture are valid
        RuntimeTest::TearDown();
    }
};

struct SteadyCase {
    int64_t ms;
    uint32_t fps;
};

class SteadyRateTest : public FPSCounterTest, public ::testing::WithParamInterface<SteadyCase> {};

TEST_P(SteadyRateTest, TheAverageStartsFromOneZeroSample) {
    FPSCounter counter;
    vexel::FrameLoop::instance().advance(GetParam().ms);
    EXPECT_EQ(FPSCounter::fps, GetParam().fps);
}

// 30 frames a second: samples 0 and 30 give 15, then 20 (0, 30, 30), then 22 (90 / 4).
INSTANTIATE_TEST_SUITE_P(Durations, SteadyRateTest,
                         ::testing::Values(SteadyCase{9900, 0}, SteadyCase{10000, 15}, SteadyCase{20000, 20},
                                           SteadyCase{30000, 22}));

TEST_F(FPSCounterTest, AWindowClosesOnlyAfterASecondAndTruncatesItsRate) {
    vexel::FrameLoop idle;  // no frames of its own: the test ticks by hand
    FPSCounter counter(&idle);
    for (int i = 0; i < 29; ++i) {
        clock->advance(33);
        counter.tick();
    }
    EXPECT_EQ(counter.curFPS(), 0u) << "closed before a second had passed";
    clock->advance(76);  // the 31st frame at 1033 ms
    counter.tick();
    EXPECT_EQ(counter.curFPS(), 30u);
}

TEST_F(FPSCounterTest, InTheBackgroundTheSamplesRepeatTheLastRate) {
    auto& loop = vexel::FrameLoop::instance();
    FPSCounter counter;
    loop.advance(10000);
    ASSERT_EQ(FPSCounter::fps, 15u);
    loop.setFrameRate(0);
    loop.advance(20000);
    EXPECT_EQ(counter.curFPS(), 30u);
    EXPECT_EQ(counter.numCicles(), 4u);
    EXPECT_EQ(FPSCounter::fps, 22u);
}

TEST_F(FPSCounterTest, BeyondTheLimitTheAverageStartsAfreshAndKeepsThePublishedValue) {
    auto& loop = vexel::FrameLoop::instance();
    FPSCounter counter;
    loop.advance(2000);
    ASSERT_EQ(counter.curFPS(), 30u);
    counter.setSumForTests(FPSCounter::MAX_VALUE - 10, 100);
    counter.updateFps();
    EXPECT_EQ(FPSCounter::fps, (FPSCounter::MAX_VALUE + 20) / 101);
    EXPECT_EQ(counter.sumFPS(), 0u);
    EXPECT_EQ(counter.numCicles(), 0u);
    counter.updateFps();
    EXPECT_EQ(FPSCounter::fps, 30u);
}

}  // namespace
}  // namespace nestora

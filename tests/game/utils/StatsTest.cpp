// The statistics overlay on the virtual clock: its samples, its graph and its clicks.

#include "game/utils/Stats.h"

#include <gtest/gtest.h>

#include <cmath>

#include "game/utils/EnterFramePlayer.h"
#include "tests/vexel/runtime/RuntimeFixture.h"
#include "vexel/runtime/TestReset.h"

namespace nestora {
namespace {

constexpr int kRight = Stats::WIDTH - 1;

class StatsTest : public vexel::test::RuntimeTest {
protected:
    void SetUp() override {
        RuntimeTest::SetUp();
        EnterFramePlayer::resetForTests();
        Stats::fps = 0;
        Stats::memorySource = [] {
            return std::optional<uint64_t>(uint64_t(std::llround(45.1204 * 1048576)));
        };
        stats = std::make_shared<Stats>();
        stats->onAddedToStage();
    }
    void TearDown() override {
        stats.reset();
        Stats::memorySource = nullptr;
        vexel::resetEverything();  // now, while the hooks that capture the fixture are valid
        RuntimeTest::TearDown();
    }
    /// Frames every intervalMs up to the time `untilMs`.
    void framesUntil(int64_t untilMs, int64_t intervalMs) {
        while (clock->nowMs() + intervalMs <= untilMs) {
            clock->advance(intervalMs);
            stats->update();
        }
    }
    int rowOf(uint32_t colour) const {
        for (int y = 0; y < Stats::GRAPH_HEIGHT; ++y)
            if (stats->graphPixel(kRight, y) == colour) return y;
        return -1;
    }
    std::shared_ptr<Stats> stats;
};

TEST_F(StatsTest, ASampleComesOnlyWhenMoreThanASecondHasPassed) {
    clock->advance(1000);
    stats->update();
    EXPECT_EQ(stats->line(2), "MEM:") << "sampled at exactly one second";
    clock->advance(1);
    stats->update();
    EXPECT_EQ(stats->line(2), "MEM: 45.12");
    EXPECT_EQ(stats->line(3), "MAX: 45.12");
    EXPECT_EQ(stats->line(1), "MS: 1");
    EXPECT_EQ(Stats::fps, 1u) << "counting starts again after the sample";
}

TEST_F(StatsTest, TheGraphGetsOnePointPerSeriesInItsRightColumn) {
    framesUntil(990, 33);  // 30 frames
    clock->advance(33);
    stats->update();  // the sample: 30 frames at 30 a second, a 33 ms frame
    const auto& theme = stats->theme();
    EXPECT_EQ(rowOf(theme.fps), 0) << "a full rate reaches the top";
    EXPECT_EQ(rowOf(theme.ms), 50 - 33 / 2);
    // The memory points: the fourth root of (45.12 x 5000) less 2, truncated, from the bottom;
    // MAX is drawn last over MEM.
    EXPECT_EQ(rowOf(theme.memmax), 50 - 19);
    EXPECT_EQ(stats->graphPixel(kRight, 10), theme.bg);
    EXPECT_EQ(stats->line(0), "FPS: 30 / 30");

    // The next sample scrolls the column one pixel to the left.
    framesUntil(2000, 33);
    clock->advance(150);  // a long frame: its MS point falls above the graph
    stats->update();
    EXPECT_EQ(stats->graphPixel(kRight - 1, 0), theme.fps);
    EXPECT_EQ(rowOf(theme.ms), -1);
}

struct ClickCase {
    double localY;
    double rate;
};

class StatsClickTest : public StatsTest, public ::testing::WithParamInterface<ClickCase> {};

TEST_P(StatsClickTest, TheUpperHalfRaisesTheFrameRateAndTheLowerHalfLowersIt) {
    ASSERT_EQ(vexel::FrameLoop::instance().frameRate(), 30);
    stats->clickAt(GetParam().localY);
    EXPECT_EQ(vexel::FrameLoop::instance().frameRate(), GetParam().rate);
    const std::string line = stats->line(0);
    const std::string rate = std::to_string(int(GetParam().rate));
    EXPECT_EQ(line.substr(line.size() - rate.size()), rate) << line;
}

INSTANTIATE_TEST_SUITE_P(Halves, StatsClickTest,
                         ::testing::Values(ClickCase{20, 31}, ClickCase{50, 31}, ClickCase{51, 29},
                                           ClickCase{99, 29}));

TEST_F(StatsTest, OffTheStageItStopsWorking) {
    EXPECT_EQ(EnterFramePlayer::functionCount(), 1u);
    stats->onRemovedFromStage();
    EXPECT_FALSE(stats->working());
    EXPECT_EQ(EnterFramePlayer::functionCount(), 0u);
    EXPECT_EQ(stats->numChildren(), 0u);
}

TEST(StatsText, MemoryIsShownWithoutTrailingZeros) {
    EXPECT_EQ(Stats::memoryText(45.1204), "45.12");
    EXPECT_EQ(Stats::memoryText(45.0), "45");
    EXPECT_EQ(Stats::memoryText(3.1415), "3.142");
}

}  // namespace
}  // namespace nestora

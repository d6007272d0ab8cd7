/*
 * Checks that virtual time advances by hand, apart from the settable wall clock, and that an
 * installed clock is the one read globally.
 */
#include "vexel/runtime/Clock.h"

#include <gtest/gtest.h>

namespace {

TEST(VirtualClock, MovesOnlyForwardAndKeepsTheWallClockInStep) {
    vexel::VirtualClock c(1'000'000);
    EXPECT_EQ(c.nowMs(), 0);
    c.advance(250);
    // A negative step is ignored, not subtracted.
    c.advance(-100);
    EXPECT_EQ(c.nowMs(), 250);
    EXPECT_EQ(c.epochMs(), 1'000'250);
    c.setEpochMs(5'000'000);
    EXPECT_EQ(c.nowMs(), 250);
    EXPECT_EQ(c.epochMs(), 5'000'000);
    c.advance(10);
    EXPECT_EQ(c.epochMs(), 5'000'010);
}

TEST(Clock, InstalledClockIsTheOneEveryoneReads) {
    auto virt = std::make_shared<vexel::VirtualClock>();
    vexel::setClock(virt);
    virt->advance(33);
    EXPECT_EQ(vexel::clock().nowMs(), 33);
    // Passing null takes the test's clock out again.
    vexel::setClock(nullptr);
    EXPECT_NE(&vexel::clock(), virt.get());
}

}  // namespace

/*
 * Checks callbacks that an Animator runs after a delay in milliseconds. Time moves only through
 * advanceTime, so each test decides exactly which moments are seen. A call can be repeated,
 * cancelled, bound to a target, or halted and resumed with that target, and the animator's size
 * shows whether a finished call was let go.
 */
#include "vexel/animation/DelayedCall.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "vexel/animation/Animator.h"
#include "vexel/display/ColorQuad.h"

namespace vexel {
namespace {

TEST(DelayedCallTest, CallsComeInTheOrderOfTheirDelays) {
    Animator animator;
    std::vector<int> order;
    // Added out of order on purpose. With steps of 50 the two calls of 100 fire on step 2, then
    // 200 on step 4 and 300 on step 6.
    for (int delay : {300, 100, 200, 100})
        animator.delayCall([&order, delay] { order.push_back(delay); }, delay);
    for (int step = 0; step < 10; ++step) animator.advanceTime(50);
    EXPECT_EQ(order, (std::vector<int>{100, 100, 200, 300}));
    EXPECT_EQ(animator.size(), 0);
}

TEST(DelayedCallTest, FiresWhenItsDelayIsReachedNotBefore) {
    Animator animator;
    int calls = 0;
    animator.delayCall([&] { ++calls; }, 100);
    // 99.5 + 0.5 is exactly 100 in floating point, so the second advance lands on the delay
    // itself, which already counts as reached.
    animator.advanceTime(99.5);
    EXPECT_EQ(calls, 0);
    animator.advanceTime(0.5);
    EXPECT_EQ(calls, 1);
}

TEST(DelayedCallTest, RepeatsAreEachCalledEvenInOneLongFrame) {
    Animator animator;
    int calls = 0;
    // The count is the total number of calls, not the extra ones. The 350 ms pass the marks at
    // 100, 200 and 300, and the next 1000 ms add nothing.
    animator.delayCall([&] { ++calls; }, 100)->setRepeatCount(3);
    animator.advanceTime(350);
    EXPECT_EQ(calls, 3);
    animator.advanceTime(1000);
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(animator.size(), 0);
}

TEST(DelayedCallTest, RepeatCountZeroRepeatsForEver) {
    Animator animator;
    int calls = 0;
    animator.delayCall([&] { ++calls; }, 10)->setRepeatCount(0);
    // One frame of 1000 ms holds 100 periods of 10 ms. The call stays in the animator because zero
    // means no end.
    animator.advanceTime(1000);
    EXPECT_EQ(calls, 100);
    EXPECT_EQ(animator.size(), 1);
}

TEST(DelayedCallTest, CancelledThroughItsHandle) {
    Animator animator;
    int calls = 0;
    auto call = animator.delayCall([&] { ++calls; }, 100);
    animator.advanceTime(50);
    call->cancel();
    animator.advanceTime(100);
    EXPECT_EQ(calls, 0);
    // The handle still owns the call here, so the pointer passed to contains is valid even after
    // the animator has dropped it.
    EXPECT_FALSE(animator.contains(call.get()));
}

TEST(DelayedCallTest, DelayMayChangeBeforeItIsAdded) {
    Animator animator;
    int calls = 0;
    auto call = DelayedCall::create([&] { ++calls; }, 1000);
    call->setDelay(50);
    animator.add(call);
    animator.advanceTime(50);
    EXPECT_EQ(calls, 1);
}

TEST(DelayedCallTest, BoundCallDiesWithItsTarget) {
    Animator animator;
    int calls = 0;
    auto target = std::make_shared<ColorQuad>(1, 1);
    animator.delayCall([&] { ++calls; }, 100)->bindTo(target);
    // This was the only strong pointer, so the target is destroyed; the binding must not keep it
    // alive, and the call goes without firing.
    target.reset();
    animator.advanceTime(200);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(animator.size(), 0);
}

TEST(DelayedCallTest, HaltedWithItsTargetAndResumed) {
    Animator animator;
    int calls = 0;
    auto target = std::make_shared<ColorQuad>(1, 1);
    animator.delayCall([&] { ++calls; }, 100)->bindTo(target);
    animator.advanceTime(60);
    // Progress of 60 ms is frozen, the 100 ms that follow do not count, and 40 ms after resuming
    // complete the 100.
    animator.halt(target.get());
    animator.advanceTime(100);
    EXPECT_EQ(calls, 0);
    animator.resume(target.get());
    animator.advanceTime(40);
    EXPECT_EQ(calls, 1);
}

TEST(DelayedCallTest, CallScheduledByACallWaitsForTheNextAdvance) {
    Animator animator;
    std::vector<std::string> calls;
    animator.delayCall(
        [&] {
            calls.push_back("first");
            // Even with no delay the new call waits for the next advance. If it ran at once, a
            // call that schedules itself this way would never let the frame end.
            animator.delayCall([&] { calls.push_back("second"); }, 0);
        },
        10);
    animator.advanceTime(10);
    EXPECT_EQ(calls, std::vector<std::string>{"first"});
    animator.advanceTime(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "second"}));
}

}  // namespace
}  // namespace vexel

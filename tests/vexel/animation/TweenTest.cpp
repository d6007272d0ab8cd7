/*
 * Checks tweens, which move properties of a display node from their current values to a goal while
 * an Animator is advanced. Most tests set up a tween on the fixture's node, advance by chosen
 * milliseconds and read the property back. The rest cover callbacks, repeats, halting and removal,
 * and what happens when the target is gone. A tween does not own its target, so a test that needs
 * one has to keep it alive.
 */
#include "vexel/animation/Tween.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "vexel/animation/Animator.h"
#include "vexel/display/ColorQuad.h"
#include "vexel/runtime/LogSink.h"

namespace vexel {
namespace {

// Each test gets its own animator and a fresh 10 by 10 node, held here by its only strong pointer,
// so resetting node destroys it.
class TweenTest : public ::testing::Test {
protected:
    void SetUp() override { node = std::make_shared<ColorQuad>(10, 10); }

    Animator animator;
    std::shared_ptr<ColorQuad> node;
};

// The name becomes the suffix of the generated test, so it must be unique and hold only letters
// and digits.
struct TimingCase {
    const char* name;
    Transition transition;
    double atHalf;  // x at half time, tweening 0 -> 200
};

// Joins the fixture with the parameter interface, so the cases can use node and animator while
// plain TEST_F tests share the same fixture.
class TweenTiming : public TweenTest, public ::testing::WithParamInterface<TimingCase> {};

TEST_P(TweenTiming, ValueAtStartHalfAndEnd) {
    const auto& c = GetParam();
    int completes = 0;
    animator.tween(node, 1000, c.transition)->animate("x", 200).onComplete([&] { ++completes; });
    // An advance of zero must leave the node at its start value.
    animator.advanceTime(0);
    EXPECT_DOUBLE_EQ(node->x(), 0);
    animator.advanceTime(500);
    EXPECT_NEAR(node->x(), c.atHalf, 1e-9);
    animator.advanceTime(500);
    // Compared exactly, unlike the half-way value: the end must be the goal itself, not a rounded
    // result.
    EXPECT_EQ(node->x(), 200);
    EXPECT_EQ(completes, 1);
    // A finished tween has left the animator, so more time does not report completion again.
    animator.advanceTime(500);
    EXPECT_EQ(completes, 1);
    EXPECT_EQ(animator.size(), 0);
}

// Half-way values are the curve at 0.5 times 200: EaseOutCubic gives 0.875 * 200 = 175, and
// EaseOutBack overshoots to 1.0876975 * 200 = 217.5395.
INSTANTIATE_TEST_SUITE_P(Transitions, TweenTiming,
                         ::testing::Values(TimingCase{"Linear", Transition::Linear, 100},
                                           TimingCase{"EaseInQuad", Transition::EaseInQuad, 50},
                                           TimingCase{"EaseOutCubic", Transition::EaseOutCubic, 175},
                                           TimingCase{"EaseOutBack", Transition::EaseOutBack, 217.5395},
                                           TimingCase{"EaseOutBounce", Transition::EaseOutBounce, 153.125}),
                         [](const ::testing::TestParamInfo<TimingCase>& param) {
                             return std::string(param.param.name);
                         });

TEST_F(TweenTest, DelayHoldsTheStartAndStartValuesAreReadWhenItEnds) {
    std::vector<std::string> calls;
    auto tween = animator.tween(node, 100);
    tween->animate("x", 100).setDelay(200).onStart([&] { calls.push_back("start"); });
    animator.advanceTime(100);
    EXPECT_TRUE(calls.empty());
    node->setX(40);             // moved before the tween begins: it starts from here
    animator.advanceTime(150);  // 100 of delay, then 50 into the run
    EXPECT_EQ(calls, std::vector<std::string>{"start"});
    // The start value is read when the delay ends, so half of the way from 40 to 100 is 70.
    EXPECT_DOUBLE_EQ(node->x(), 70);
}

struct RepeatStep {
    double advance;
    double x;
};

TEST_F(TweenTest, RepeatWithReverseGoesBackAndForth) {
    int repeats = 0, completes = 0;
    animator.tween(node, 100)
        ->animate("x", 100)
        .setRepeatCount(3)
        .setReverse(true)
        .onRepeat([&] { ++repeats; })
        .onComplete([&] { ++completes; });
    // Three runs of 100 ms go up, down and up again, so an odd count ends at the goal. A step
    // landing on the border between runs shows the value reached, 100 or 0. Two borders give two
    // repeats, and the last end gives the single completion.
    const RepeatStep steps[] = {{50, 50}, {50, 100}, {50, 50}, {50, 0}, {50, 50}, {50, 100}};
    for (const auto& step : steps) {
        animator.advanceTime(step.advance);
        EXPECT_DOUBLE_EQ(node->x(), step.x) << "after another " << step.advance;
    }
    EXPECT_EQ(repeats, 2);
    EXPECT_EQ(completes, 1);
}

TEST_F(TweenTest, RepeatDelayWaitsBetweenRuns) {
    animator.tween(node, 100)->animate("x", 100).setRepeatCount(2).setRepeatDelay(50);
    // The clock runs 100, 125, 175, 250. The wait lasts from 100 to 150 with x staying at 100; at
    // 175 the second run is 25 ms old, and it ends at 250.
    const RepeatStep steps[] = {{100, 100}, {25, 100}, {50, 25}, {75, 100}};
    for (const auto& step : steps) {
        animator.advanceTime(step.advance);
        EXPECT_DOUBLE_EQ(node->x(), step.x);
    }
    EXPECT_EQ(animator.size(), 0);
}

TEST_F(TweenTest, LargeStepFinishesExactlyAtTheEndAndCompletesOnce) {
    int repeats = 0, completes = 0;
    // Neither 0.1 nor 0.3 has an exact binary form, yet the end is compared exactly below.
    node->setX(0.1);
    animator.tween(node, 100, Transition::EaseInOutElastic)
        ->animate("x", 0.3)
        .setRepeatCount(3)
        .setReverse(true)
        .onRepeat([&] { ++repeats; })
        .onComplete([&] { ++completes; });
    // One step covers all three runs, and both repeats must still be reported.
    animator.advanceTime(100000);
    EXPECT_EQ(node->x(), 0.3);
    EXPECT_EQ(repeats, 2);
    EXPECT_EQ(completes, 1);
}

TEST_F(TweenTest, RepeatCountZeroRunsForEver) {
    animator.tween(node, 100)->animate("x", 100).setRepeatCount(0);
    // Fifty full runs and 30 ms of the next one; without reverse each run begins again at 0.
    animator.advanceTime(100 * 50 + 30);
    EXPECT_DOUBLE_EQ(node->x(), 30);
    EXPECT_EQ(animator.size(), 1);
}

TEST_F(TweenTest, CallbacksComeInOrder) {
    std::vector<std::string> calls;
    animator.tween(node, 100)
        ->animate("alpha", 0)
        .onStart([&] { calls.push_back("start"); })
        .onUpdate([&] { calls.push_back("update"); })
        .onComplete([&] { calls.push_back("complete"); });
    // Two steps of 60 pass the end at 100, so the second brings the last update and, after it, the
    // completion. The start is reported before the first update.
    animator.advanceTime(60);
    animator.advanceTime(60);
    EXPECT_EQ(calls, (std::vector<std::string>{"start", "update", "update", "complete"}));
    EXPECT_EQ(node->alpha(), 0);
}

TEST_F(TweenTest, SeveralPropertiesAndScaleMovesBoth) {
    // scaleTo drives both axes: from 1 to 3, half-way is 2.
    animator.tween(node, 100)->moveTo(10, 20).scaleTo(3).animate("rotation", 1).animate("pivotY", 4);
    animator.advanceTime(50);
    EXPECT_DOUBLE_EQ(node->x(), 5);
    EXPECT_DOUBLE_EQ(node->y(), 10);
    EXPECT_DOUBLE_EQ(node->scaleX(), 2);
    EXPECT_DOUBLE_EQ(node->scaleY(), 2);
    EXPECT_DOUBLE_EQ(node->rotation(), 0.5);
    EXPECT_DOUBLE_EQ(node->pivotY(), 2);
}

TEST_F(TweenTest, WidthTweenScalesTheNode) {
    animator.tween(node, 100)->animate("width", 30);
    animator.advanceTime(100);
    EXPECT_DOUBLE_EQ(node->width(), 30);
    // The node was made 10 wide, so a width of 30 is reached through a scale of 3.
    EXPECT_DOUBLE_EQ(node->scaleX(), 3);
}

TEST_F(TweenTest, SpeedChangeOnARunningTween) {
    auto tween = animator.tween(node, 1000);
    tween->animate("x", 100);
    animator.advanceTime(250);
    EXPECT_DOUBLE_EQ(node->x(), 25);
    // A new speed counts only from here on: 250 ms at speed 1 gave 25, and the next 250 ms count
    // as 500 and add 50.
    tween->setSpeed(2);
    animator.advanceTime(250);
    EXPECT_DOUBLE_EQ(node->x(), 75);
}

TEST_F(TweenTest, DiesWithItsTargetWithoutCallingBack) {
    bool called = false;
    animator.tween(node, 100)->animate("x", 100).onUpdate([&] { called = true; }).onComplete([&] {
        called = true;
    });
    // Destroys the node, so the next advance finds no target and drops the tween without an update
    // or a completion.
    node.reset();
    animator.advanceTime(50);
    EXPECT_FALSE(called);
    EXPECT_EQ(animator.size(), 0);
}

TEST_F(TweenTest, DisposeRemovesTheTweensOfTheSharedAnimator) {
    // The shared animator outlives a single test, so it is reset before and after to keep tweens
    // from leaking between tests.
    Animator::resetShared();
    Animator::shared().tween(node, 100)->animate("x", 100);
    auto other = std::make_shared<ColorQuad>(1, 1);
    Animator::shared().tween(other, 100)->animate("x", 100);
    // Disposing is not destroying: the test still holds the node, so its x can be read below and
    // must not have moved.
    node->dispose();
    EXPECT_FALSE(Animator::shared().containsTweens(node.get()));
    EXPECT_TRUE(Animator::shared().containsTweens(other.get()));
    Animator::shared().advanceTime(50);
    EXPECT_DOUBLE_EQ(node->x(), 0);
    EXPECT_DOUBLE_EQ(other->x(), 50);
    Animator::resetShared();
}

TEST_F(TweenTest, HaltAndResumeKeepProgress) {
    auto other = std::make_shared<ColorQuad>(1, 1);
    animator.tween(node, 100)->animate("x", 100);
    animator.tween(node, 100)->animate("y", 100);
    animator.tween(other, 100)->animate("x", 100);
    animator.advanceTime(40);
    // One halt stops both tweens of the node, while the tween of the other target runs on to its
    // end.
    animator.halt(node.get());
    animator.advanceTime(100);
    EXPECT_DOUBLE_EQ(node->x(), 40);
    EXPECT_DOUBLE_EQ(node->y(), 40);
    EXPECT_DOUBLE_EQ(other->x(), 100);
    animator.resume(node.get());
    // Progress goes on from 40, so 30 ms more gives 70; the halted 100 ms are not caught up.
    animator.advanceTime(30);
    EXPECT_DOUBLE_EQ(node->x(), 70);
    EXPECT_DOUBLE_EQ(node->y(), 70);
}

TEST_F(TweenTest, TweenAddedDuringAnAdvanceStartsOnTheNext) {
    animator.tween(node, 100)->animate("x", 100).onComplete(
        [&] { animator.tween(node, 100)->animate("y", 100); });
    // The first tween ends 50 ms before this step does, but that remainder is not passed on to the
    // tween its callback adds.
    animator.advanceTime(150);
    EXPECT_DOUBLE_EQ(node->x(), 100);
    EXPECT_DOUBLE_EQ(node->y(), 0);
    animator.advanceTime(50);
    EXPECT_DOUBLE_EQ(node->y(), 50);
}

TEST_F(TweenTest, RemovingTweensFromACallbackStopsThem) {
    auto other = std::make_shared<ColorQuad>(1, 1);
    // This tween was added first, so its update runs before the other has moved. The removal has
    // to work within the same advance, which is why other stays at 0.
    animator.tween(node, 100)->animate("x", 100).onUpdate([&] { animator.removeTweens(other.get()); });
    animator.tween(other, 100)->animate("x", 100);
    animator.advanceTime(50);
    EXPECT_DOUBLE_EQ(node->x(), 50);
    EXPECT_DOUBLE_EQ(other->x(), 0);
    EXPECT_EQ(animator.size(), 1);
}

TEST_F(TweenTest, RemoveTweensLeavesOtherTargetsAndDelayedCalls) {
    auto other = std::make_shared<ColorQuad>(1, 1);
    animator.tween(node, 100)->animate("x", 100);
    animator.tween(other, 100)->animate("x", 100);
    bool called = false;
    auto call = animator.delayCall([&] { called = true; }, 10);
    // The call is bound to the same node whose tweens are removed, yet it must survive, because
    // removeTweens takes only tweens.
    call->bindTo(node);
    animator.removeTweens(node.get());
    animator.advanceTime(50);
    EXPECT_DOUBLE_EQ(node->x(), 0);
    EXPECT_DOUBLE_EQ(other->x(), 50);
    EXPECT_TRUE(called);
}

TEST_F(TweenTest, CustomSetterLivesWithItsOwner) {
    auto value = std::make_shared<double>(10);
    std::vector<double> written;
    // The tween knows its owner through a weak pointer of type void, so any shared object can
    // serve as one.
    auto tween = Tween::create(std::weak_ptr<void>(value), 100);
    // Both lambdas capture the raw pointer. A captured shared pointer would keep the value alive
    // through the tween, and the owner could never go away.
    tween->animate([value = value.get()] { return *value; },
                   [&written, value = value.get()](double v) {
                       *value = v;
                       written.push_back(v);
                   },
                   20);
    animator.add(tween);
    animator.advanceTime(50);
    EXPECT_DOUBLE_EQ(*value, 15);
    // The owner's address is the key for looking up a custom tween, just as a node's is for an
    // ordinary one.
    EXPECT_TRUE(animator.containsTweens(value.get()));
    value.reset();
    animator.advanceTime(50);
    EXPECT_EQ(written.size(), 1u);  // never written once its owner was gone
    EXPECT_EQ(animator.size(), 0);
}

TEST_F(TweenTest, UnboundCustomTweenRunsToItsEnd) {
    double value = 0;
    // An empty weak pointer means that there is no owner, and must not be taken for an owner that
    // has died. The local value has to outlive the tween's last advance.
    auto tween = Tween::create(std::weak_ptr<void>{}, 100);
    tween->animate([&] { return value; }, [&](double v) { value = v; }, 8);
    animator.add(tween);
    animator.advanceTime(100);
    EXPECT_EQ(value, 8);
    EXPECT_TRUE(tween->isComplete());
}

TEST_F(TweenTest, UnknownPropertyIsLoggedAndIgnored) {
    std::vector<std::string> lines;
    setLogSink([&](const std::string& line) { lines.push_back(line); });
    // The unknown name must not break the chain: x is still tweened.
    animator.tween(node, 100)->animate("colour", 5).animate("x", 10);
    animator.advanceTime(100);
    // The sink refers to the local lines, so it is taken out before the function can end, also
    // ahead of the ASSERT below, which returns early on failure.
    setLogSink(nullptr);
    EXPECT_DOUBLE_EQ(node->x(), 10);
    // One line for the whole tween, not one for each advance.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("colour"), std::string::npos);
}

}  // namespace
}  // namespace vexel

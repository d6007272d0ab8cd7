/*
 * Feeds raw pointer input to a stage's TouchProcessor and checks which display node hears about
 * it, in which phase and with which tap count. Input goes in through touchBegan, touchMoved,
 * touchEnded, hover and mouseWheel in stage coordinates. The processor picks a node and dispatches
 * an event there, which bubbles up to the stage. Listeners on the two buttons turn each event into
 * a Seen record, and the tests compare those records in order. Time moves only when a test calls
 * advanceTime, so the tap limits are checked to the millisecond.
 */
#include "vexel/events/TouchProcessor.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "vexel/display/ColorQuad.h"
#include "vexel/display/Stage.h"
#include "vexel/events/TouchEvent.h"

namespace vexel {
namespace {

// A copy of what one listener saw, so the tests can look at it after the event is gone.
struct Seen {
    std::string node;
    TouchPhase phase;
    int tapCount;
    // Counts the touches the whole event carries, including those on other nodes.
    size_t touches;
    // In the coordinates of the node that listened, not of the stage.
    Point local;
};

// Two 100x100 buttons side by side on a stage; every touch event they get is written down.
class TouchProcessorTest : public ::testing::Test {
protected:
    // The left button covers x 0 to 100 and the right one x 200 to 300, both from y 0 to 100.
    // Points between them, or below them, hit no button.
    void SetUp() override {
        stage = std::make_shared<Stage>();
        left = button("left", 0);
        right = button("right", 200);
    }

    std::shared_ptr<ColorQuad> button(const std::string& name, double x) {
        auto b = std::make_shared<ColorQuad>(100, 100);
        b->setName(name);
        b->setX(x);
        stage->addChild(b);
        // The lambda holds a raw pointer because a shared one, stored in the button's own
        // listener, would keep the button alive for good. The removal test depends on the button
        // being able to go.
        b->addEventListener(
            EventType::Touch, EventDispatcher::typed<TouchEvent>([this, raw = b.get()](TouchEvent& e) {
                // Null means the event has no touch on this button any more, which is how a node
                // learns that the pointer has moved off it. Such a record gets the suffix " left",
                // so the left button then reads "left left"; its phase and tap count are mere
                // fillers.
                const Touch* t = e.getTouch(raw);
                if (!t) {
                    seen.push_back({raw->name() + " left", TouchPhase::Hover, 0, e.touches().size(), {}});
                    return;
                }
                seen.push_back({raw->name(), t->phase, t->tapCount, e.touches().size(), t->getLocation(raw)});
            }),
            this);
        return b;
    }

    TouchProcessor& input() { return stage->touchProcessor(); }

    std::shared_ptr<Stage> stage;
    std::shared_ptr<ColorQuad> left, right;
    std::vector<Seen> seen;
};

TEST_F(TouchProcessorTest, TargetIsFixedWhenTheTouchBegins) {
    input().touchBegan(1, 50, 50);
    input().touchMoved(1, 250, 50);   // over the right button now
    input().touchEnded(1, 400, 400);  // over nothing
    ASSERT_EQ(seen.size(), 3u);
    for (const auto& s : seen) EXPECT_EQ(s.node, "left");
    EXPECT_EQ(seen[0].phase, TouchPhase::Began);
    EXPECT_EQ(seen[1].phase, TouchPhase::Moved);
    EXPECT_EQ(seen[2].phase, TouchPhase::Ended);
    // The left button sits at the stage's origin, so stage x 250 is also 250 in its own space,
    // well past its width of 100.
    EXPECT_DOUBLE_EQ(seen[1].local.x, 250);  // in the left button's space
    EXPECT_EQ(input().activeTouchCount(), 0);
}

TEST_F(TouchProcessorTest, TouchBubblesToTheStage) {
    int stageEvents = 0;
    stage->addEventListener(
        EventType::Touch, [&](Event&) { ++stageEvents; }, this);
    input().touchBegan(1, 50, 50);
    input().touchBegan(2, 500, 500);  // on the stage itself
    EXPECT_EQ(stageEvents, 2);
}

// One pair of taps, with the pause and distance that decide whether the second continues the
// first.
struct TapCase {
    const char* label;
    double pauseMs;  // between the first touch's end and the second's start
    double secondX;  // the first tap is at x = 50
    int expectedCount;
};

class TapCount : public TouchProcessorTest, public ::testing::WithParamInterface<TapCase> {};

TEST_P(TapCount, SecondTapCountsOnlyWhenQuickAndNear) {
    const auto& c = GetParam();
    input().touchBegan(1, 50, 50);
    input().advanceTime(40);
    input().touchEnded(1, 50, 50);
    // Follows the end of the first touch, so the 40 ms the finger was down are not part of the
    // pause.
    input().advanceTime(c.pauseMs);
    input().touchBegan(1, c.secondX, 50);
    // Three records: first begin, first end, second begin. The last one shows that the count is
    // already set when the second touch starts.
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0].tapCount, 1);
    EXPECT_EQ(seen[2].tapCount, c.expectedCount);
}

// Each failing case breaks one limit only. A pause of 300 ms still counts and 301 does not; a
// distance of 10 still counts and 16 (66 - 50) does not.
INSTANTIATE_TEST_SUITE_P(Cases, TapCount,
                         ::testing::Values(TapCase{"Quick", 100, 50, 2}, TapCase{"AtTheLimit", 300, 60, 2},
                                           TapCase{"Slow", 301, 50, 1}, TapCase{"TooFar", 100, 66, 1}),
                         [](const ::testing::TestParamInfo<TapCase>& param) {
                             return std::string(param.param.label);
                         });

TEST_F(TouchProcessorTest, TripleTapCountsThree) {
    for (int i = 0; i < 3; ++i) {
        input().touchBegan(1, 50, 50);
        input().touchEnded(1, 50, 50);
        input().advanceTime(100);
    }
    // The last record is the end of the third tap, so the count must hold through the release.
    EXPECT_EQ(seen.back().tapCount, 3);
}

TEST_F(TouchProcessorTest, TwoFingersTravelTogetherInEachEvent) {
    input().touchBegan(1, 10, 10);
    input().touchBegan(2, 210, 10);
    input().touchMoved(1, 20, 20);
    // The third call adds one record, not two: only the button whose finger moved is told, though
    // the event carries both fingers.
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0].touches, 1u);
    EXPECT_EQ(seen[1].node, "right");
    EXPECT_EQ(seen[1].touches, 2u);
    EXPECT_EQ(seen[2].node, "left");
    EXPECT_EQ(seen[2].phase, TouchPhase::Moved);

    // Points at the event only during its dispatch. Afterwards it is compared with null to prove
    // the listener ran, and must not be dereferenced.
    TouchEvent* last = nullptr;
    Subscription watch = stage->addEventListener(EventType::Touch, [&](Event& e) {
        last = dynamic_cast<TouchEvent*>(&e);
        ASSERT_NE(last, nullptr);
        // Both buttons are children of the stage, so asking for the stage's touches yields both
        // fingers. Finger 1 has not moved since the last event and is therefore the single
        // stationary one.
        auto fingers = last->getTouches(stage.get());
        ASSERT_EQ(fingers.size(), 2u);
        EXPECT_EQ(last->getTouches(stage.get(), TouchPhase::Stationary).size(), 1u);
        EXPECT_EQ(last->getTouch(right.get())->phase, TouchPhase::Moved);
        EXPECT_EQ(last->getTouch(left.get())->phase, TouchPhase::Stationary);
    });
    input().touchMoved(2, 230, 10);
    EXPECT_NE(last, nullptr);
}

TEST_F(TouchProcessorTest, HoverFollowsThePointerAndTellsTheNodeLeftBehind) {
    input().hover(0, 10, 10);
    input().hover(0, 20, 10);
    input().hover(0, 210, 10);
    input().hoverEnded(0);
    std::vector<std::string> order;
    for (const auto& s : seen) order.push_back(s.node);
    // Crossing over at x 210 tells the old node before the new one, and the end of hovering tells
    // the last node.
    EXPECT_EQ(order, (std::vector<std::string>{"left", "left", "left left", "right", "right left"}));
    EXPECT_EQ(seen[0].phase, TouchPhase::Hover);
}

TEST_F(TouchProcessorTest, NodeHoveredBeforeAPressIsToldWhenThePointerComesBackElsewhere) {
    input().hover(TouchProcessor::MouseId, 10, 10);
    input().touchBegan(TouchProcessor::MouseId, 10, 10);
    input().hover(TouchProcessor::MouseId, 210, 10);  // a pressed pointer does not hover
    input().touchEnded(TouchProcessor::MouseId, 210, 10);
    input().hover(TouchProcessor::MouseId, 210, 10);
    std::vector<std::string> order;
    for (const auto& s : seen) order.push_back(s.node);
    // The three plain "left" entries are the hover, the press and the release, which stays with
    // its first target even at x 210. Only the next hover finds the pointer elsewhere, and the
    // left button is told then.
    EXPECT_EQ(order, (std::vector<std::string>{"left", "left", "left", "left left", "right"}));
}

TEST_F(TouchProcessorTest, TouchOnANodeRemovedMeanwhileIsDroppedQuietly) {
    input().touchBegan(1, 50, 50);
    // The processor still has an open touch on this button when the button leaves the stage and
    // the fixture gives up its own reference. Later input for that touch must reach no one, yet
    // still close it.
    left->removeFromParent(true);
    left.reset();
    input().touchMoved(1, 60, 60);
    input().touchEnded(1, 60, 60);
    EXPECT_EQ(seen.size(), 1u);
    EXPECT_EQ(input().activeTouchCount(), 0);
}

TEST_F(TouchProcessorTest, CancelEndsEveryOpenTouch) {
    input().touchBegan(1, 50, 50);
    input().touchBegan(2, 250, 50);
    input().cancelTouches();
    EXPECT_EQ(input().activeTouchCount(), 0);
    // Two begins followed by two ends, one for each open finger.
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_EQ(seen[2].phase, TouchPhase::Ended);
    EXPECT_EQ(seen[3].phase, TouchPhase::Ended);
}

TEST_F(TouchProcessorTest, WheelGoesToTheNodeUnderThePointerWithItsDelta) {
    double delta = 0;
    std::string where;
    stage->addEventListener(
        EventType::MouseWheel,
        [&](Event& e) {
            delta = e.data.data["delta"];
            where = e.targetAs<DisplayNode>()->name();
        },
        this);
    input().mouseWheel(250, 50, -3);
    EXPECT_DOUBLE_EQ(delta, -3);
    EXPECT_EQ(where, "right");
}

TEST_F(TouchProcessorTest, UntouchableNodesLetTouchesThroughToTheStage) {
    left->setTouchable(false);
    std::string target;
    stage->addEventListener(
        EventType::Touch, [&](Event& e) { target = e.targetAs<DisplayNode>()->name(); }, this);
    input().touchBegan(1, 50, 50);
    EXPECT_TRUE(seen.empty());
    EXPECT_EQ(target, "stage");
}

TEST_F(TouchProcessorTest, TimestampsComeFromTheFrameTime) {
    double stamp = -1;
    stage->addEventListener(EventType::Touch, EventDispatcher::typed<TouchEvent>([&](TouchEvent& e) {
                                stamp = e.touches().front().timestamp;
                            }),
                            this);
    // Advances the stage rather than the processor, which shows that the stage passes its time on
    // to the touches.
    stage->advanceTime(250);
    input().touchBegan(1, 50, 50);
    EXPECT_DOUBLE_EQ(stamp, 250);
}

}  // namespace
}  // namespace vexel

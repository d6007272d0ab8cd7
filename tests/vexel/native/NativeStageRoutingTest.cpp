#include "vexel/native/NativeStage.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/vexel/native/NativeTestSupport.h"
#include "vexel/native/NativeScrollArea.h"
#include "vexel/native/NativeShape.h"
#include "vexel/runtime/ErrorHook.h"

namespace {

using vexel::NativeContainer;
using vexel::NativeElement;
using vexel::NativeHandlerOrder;
using vexel::NativePointerEvent;
using vexel::NativePointerInput;
using vexel::NativePointerKind;
using vexel::NativeShape;
using vexel::NativeStage;
using vexel::Rect;
using vexel::Subscription;

// The filled rectangle is also the area that can be hit. The shape itself stays at 0,0, so the
// rectangle is in its parent's coordinates until a test moves the shape.
std::shared_ptr<NativeShape> box(const std::string& name, Rect area) {
    auto shape = std::make_shared<NativeShape>();
    shape->name = name;
    shape->fillRect(area, 0x808080);
    return shape;
}

// Wheel movement and modifiers are zero, so this suits presses, moves and releases but not the
// wheel.
NativePointerInput at(NativePointerKind kind, double x, double y) {
    return {kind, x, y, 0, 0};
}

/// Plays the engine's part: input reaches the display list only when the native stage did not stop it.
struct Engine {
    NativeStage& stage;
    std::vector<NativePointerKind> displayList;
    // Returns true when the stage stopped the input; only the other inputs are added to the
    // display list's log.
    bool send(const NativePointerInput& input) {
        const bool stopped = stage.handlePointer(input);
        if (!stopped) displayList.push_back(input.kind);
        return stopped;
    }
};

class NativeStageRoutingTest : public ::testing::Test {
protected:
    nativetest::NativeFakes fakes;
    NativeStage stage{400, 300};
    // Refers to the stage above, so it must be declared after it.
    Engine engine{stage, {}};
    std::vector<std::string> seen;
    // Owns the handlers added through the helpers: clearing it removes them. Being last, it is
    // destroyed first, while the stage and the log that the handlers use still exist.
    std::vector<Subscription> tokens;

    // Adds a handler that logs the element's name and the tag. An element without a name is logged
    // as "stage", so other elements need a name to be told apart. The handler refers to the
    // element without owning it.
    void record(NativeElement& element, NativePointerKind kind,
                NativeHandlerOrder order = NativeHandlerOrder::Normal, const std::string& tag = {}) {
        tokens.push_back(element.addPointerHandler(
            kind,
            [this, &element, tag](NativePointerEvent& e) {
                seen.push_back((element.name.empty() ? "stage" : element.name) + tag);
                (void)e;
            },
            order));
    }
    // Uses the Last order so that the element's Normal handlers still run, whenever they were
    // added, before the event ends here.
    void stopAt(NativeElement& element, std::vector<NativePointerKind> kinds) {
        for (auto kind : kinds) {
            tokens.push_back(element.addPointerHandler(
                kind, [](NativePointerEvent& e) { e.stopImmediatePropagation(); }, NativeHandlerOrder::Last));
        }
    }
};

TEST_F(NativeStageRoutingTest, TheTopMostVisibleElementUnderThePointerGetsThePress) {
    auto lower = box("lower", {0, 0, 100, 100});
    auto upper = box("upper", {50, 50, 100, 100});
    auto blind = box("blind", {0, 0, 400, 300});
    blind->pointerEnabled = false;
    stage.addChild(lower);
    stage.addChild(upper);
    stage.addChild(blind);
    // The blind shape is recorded too, so a press wrongly given to it would show up in the log.
    for (auto* e : {lower.get(), upper.get(), blind.get()}) record(*e, NativePointerKind::Down);

    struct Case {
        double x, y;
        bool upperHidden;
        double upperScale;
        std::string expected;
    };
    const Case cases[] = {
        {75, 75, false, 1, "upper"},  // both are there: the later child is on top
        {25, 25, false, 1, "lower"}, {125, 125, false, 1, "upper"},
        {75, 75, true, 1, "lower"},   // a hidden element is not hit
        {75, 75, false, 0, "lower"},  // nor one squeezed to nothing
        {300, 250, false, 1, ""},     // nothing but the stage
    };
    for (const auto& c : cases) {
        seen.clear();
        upper->visible = !c.upperHidden;
        // A vertical scale of 0 leaves the shape no height, so the press falls through to the one
        // below.
        upper->scaleY = c.upperScale;
        engine.send(at(NativePointerKind::Down, c.x, c.y));
        // Ends the press so that the next case starts with none held. Only Down is recorded, so
        // this adds nothing to the log.
        engine.send(at(NativePointerKind::Up, c.x, c.y));
        const std::string got = seen.empty() ? "" : seen.front();
        EXPECT_EQ(got, c.expected) << "at " << c.x << "," << c.y;
        // Exactly one entry: a sibling underneath does not get the press as well.
        EXPECT_EQ(seen.size(), c.expected.empty() ? 0u : 1u);
    }
}

TEST_F(NativeStageRoutingTest, EventsBubbleFromTheTargetThroughItsContainersToTheStageInLocalCoordinates) {
    auto panel = std::make_shared<NativeContainer>();
    panel->name = "panel";
    panel->x = 100;
    panel->y = 100;
    panel->scaleX = panel->scaleY = 2;
    auto child = box("child", {0, 0, 20, 20});
    child->x = 10;
    child->y = 10;
    panel->addChild(child);
    stage.addChild(panel);

    std::vector<std::pair<std::string, vexel::Point>> path;
    for (NativeElement* e : {static_cast<NativeElement*>(child.get()),
                             static_cast<NativeElement*>(panel.get()), static_cast<NativeElement*>(&stage)}) {
        // The element pointer is captured by value because the loop variable changes; each handler
        // has to compare with its own element.
        tokens.push_back(e->addPointerHandler(NativePointerKind::Down, [&path, e](NativePointerEvent& ev) {
            EXPECT_EQ(ev.currentTarget(), e);
            path.emplace_back(ev.target()->name, ev.localPoint());
        }));
    }
    // Stage (130, 150) is panel (15, 25) and child (5, 15).
    EXPECT_FALSE(engine.send(at(NativePointerKind::Down, 130, 150)));
    ASSERT_EQ(path.size(), 3u);
    EXPECT_EQ(path[0].first, "child");
    EXPECT_EQ(path[0].second, (vexel::Point{5, 15}));
    EXPECT_EQ(path[1].second, (vexel::Point{15, 25}));
    EXPECT_EQ(path[2].second, (vexel::Point{130, 150}));
    EXPECT_EQ(engine.displayList, std::vector{NativePointerKind::Down});
}

TEST_F(NativeStageRoutingTest, AStoppedPressDoesNotReachTheDisplayListButTheReleaseThatFollowsDoes) {
    auto panel = std::make_shared<NativeContainer>();
    panel->name = "panel";
    auto button = box("button", {10, 10, 50, 30});
    // Lies below the button and gives the panel an area of 200 by 200.
    panel->addChild(box("background", {0, 0, 200, 200}));
    panel->addChild(button);
    stage.addChild(panel);
    record(*button, NativePointerKind::Down);
    record(*panel, NativePointerKind::Down);
    record(*panel, NativePointerKind::Up);
    // Logs "stage" if a press gets past the panel; its absence below proves that the stop ends the
    // bubbling.
    record(stage, NativePointerKind::Down);
    // The stopper comes after the panel's own handlers, even when added before them.
    stopAt(*panel, {NativePointerKind::Down, NativePointerKind::Move, NativePointerKind::Click});
    record(*panel, NativePointerKind::Down, NativeHandlerOrder::Normal, " late");

    EXPECT_TRUE(engine.send(at(NativePointerKind::Down, 20, 20)));
    EXPECT_EQ(seen, (std::vector<std::string>{"button", "panel", "panel late"}));
    EXPECT_TRUE(engine.send(at(NativePointerKind::Move, 25, 20)));
    seen.clear();
    // The stopper does not listen for Up, so the release passes. Click is on its list, yet that
    // does not change the result for the release.
    EXPECT_FALSE(engine.send(at(NativePointerKind::Up, 25, 20)));
    EXPECT_EQ(seen, std::vector<std::string>{"panel"});
    // Only the release is there, so neither the press nor the move before it was let through.
    EXPECT_EQ(engine.displayList, std::vector{NativePointerKind::Up});

    // Outside the panel nothing stops the press.
    EXPECT_FALSE(engine.send(at(NativePointerKind::Down, 300, 250)));
    EXPECT_EQ(engine.displayList.back(), NativePointerKind::Down);
}

TEST_F(NativeStageRoutingTest, StoppingPropagationFinishesTheElementButStoppingImmediatelyDoesNot) {
    auto panel = std::make_shared<NativeContainer>();
    panel->name = "panel";
    auto child = box("child", {0, 0, 50, 50});
    panel->addChild(child);
    stage.addChild(panel);
    // Read by reference inside the handler, so one handler can stop in either way between the two
    // presses.
    bool immediately = false;
    tokens.push_back(child->addPointerHandler(NativePointerKind::Down, [&](NativePointerEvent& e) {
        seen.push_back("child first");
        if (immediately) {
            e.stopImmediatePropagation();
        } else {
            e.stopPropagation();
        }
    }));
    record(*child, NativePointerKind::Down, NativeHandlerOrder::Normal, " second");
    record(*panel, NativePointerKind::Down);

    // Both ways report the event as stopped and keep it from the panel. They differ in whether the
    // child's second handler still runs.
    EXPECT_TRUE(stage.handlePointer(at(NativePointerKind::Down, 5, 5)));
    EXPECT_EQ(seen, (std::vector<std::string>{"child first", "child second"}));
    // Lets go of the first press so that the second one starts afresh.
    stage.handlePointer(at(NativePointerKind::Up, 5, 5));
    seen.clear();
    immediately = true;
    EXPECT_TRUE(stage.handlePointer(at(NativePointerKind::Down, 5, 5)));
    EXPECT_EQ(seen, std::vector<std::string>{"child first"});
}

TEST_F(NativeStageRoutingTest, AClickGoesToTheDeepestElementThatBothThePressAndTheReleaseWentThrough) {
    auto panel = std::make_shared<NativeContainer>();
    panel->name = "panel";
    auto left = box("left", {0, 0, 50, 50});
    auto right = box("right", {60, 0, 50, 50});
    panel->addChild(left);
    panel->addChild(right);
    stage.addChild(panel);
    // The stage gets no recorder, so a click that only it receives leaves the log empty.
    for (auto* e : {static_cast<NativeElement*>(left.get()), static_cast<NativeElement*>(right.get()),
                    static_cast<NativeElement*>(panel.get())}) {
        record(*e, NativePointerKind::Click);
    }
    struct Case {
        double downX, upX;
        std::vector<std::string> clicks;
    };
    // Left covers x 0 to 50 and right 60 to 110. From 10 to 70 the two paths share just the panel
    // and the stage, so the click starts at the panel and neither box sees it.
    const Case cases[] = {
        {10, 20, {"left", "panel"}},
        {10, 70, {"panel"}},  // pressed on one, released on the other
        {10, 300, {}},        // released outside the panel: only the stage shares both
    };
    for (const auto& c : cases) {
        seen.clear();
        stage.handlePointer(at(NativePointerKind::Down, c.downX, 10));
        stage.handlePointer(at(NativePointerKind::Up, c.upX, 10));
        EXPECT_EQ(seen, c.clicks) << c.downX << " -> " << c.upX;
    }
    seen.clear();
    stage.handlePointer(at(NativePointerKind::Up, 10, 10));  // a release with no press makes no click
    EXPECT_TRUE(seen.empty());
}

TEST_F(NativeStageRoutingTest, RemovedElementsAndDroppedHandlersGetNothing) {
    auto a = box("a", {0, 0, 100, 100});
    stage.addChild(a);
    record(*a, NativePointerKind::Down);
    stage.handlePointer(at(NativePointerKind::Down, 10, 10));
    EXPECT_EQ(seen.size(), 1u);
    // Dropping the subscription takes the handler off although the element stays on the stage.
    tokens.clear();
    stage.handlePointer(at(NativePointerKind::Down, 10, 10));
    EXPECT_EQ(seen.size(), 1u);
    // A fresh handler, so that the silence after the removal below comes from the missing element
    // and not from a missing handler.
    record(*a, NativePointerKind::Down);
    a->removeFromParent();
    EXPECT_EQ(a->parent(), nullptr);
    stage.handlePointer(at(NativePointerKind::Down, 10, 10));
    EXPECT_EQ(seen.size(), 1u);
}

TEST_F(NativeStageRoutingTest, AHandlerThatThrowsIsReportedAndTheEventGoesOn) {
    std::vector<std::string> errors;
    vexel::setErrorHook([&](const vexel::UncaughtError& e) { errors.push_back(e.message); });
    auto a = box("a", {0, 0, 100, 100});
    stage.addChild(a);
    tokens.push_back(a->addPointerHandler(
        NativePointerKind::Down, [](NativePointerEvent&) { throw std::runtime_error("bad handler"); }));
    record(stage, NativePointerKind::Down);
    // A handler that throws does not count as one that stops: the result is false and the press
    // bubbles on to the stage.
    EXPECT_FALSE(stage.handlePointer(at(NativePointerKind::Down, 10, 10)));
    EXPECT_EQ(errors, std::vector<std::string>{"bad handler"});
    EXPECT_EQ(seen, std::vector<std::string>{"stage"});
    // The hook writes to a local vector, so it must be taken out before this test returns.
    vexel::setErrorHook(nullptr);
}

TEST_F(NativeStageRoutingTest, TheWheelIsUsedUpOnlyWhereSomethingScrolls) {
    auto area = std::make_shared<vexel::NativeScrollArea>(200, 100);
    std::string text;
    for (int i = 0; i < 30; ++i) text += "line\n";
    // Thirty lines of 16 pixels are far more than an area 100 high can show, so there is something
    // to scroll.
    area->setText(text);
    stage.addChild(area);
    stage.addChild(box("beside", {250, 0, 100, 100}));
    NativePointerInput wheel{NativePointerKind::Wheel, 50, 50, -1, 0};
    EXPECT_TRUE(engine.send(wheel));
    EXPECT_GT(area->scrollY(), 0);
    // x 300 is on the plain shape, which does not use the wheel.
    wheel.x = 300;
    EXPECT_FALSE(engine.send(wheel));
    // One entry: the first notch was used by the scroll area and did not get through.
    EXPECT_EQ(engine.displayList, std::vector{NativePointerKind::Wheel});
}

}  // namespace

/*
 * Checks the display tree helpers of SpritesUtils on small trees of groups and quads: searches by
 * type and name, the recursive touch flag, accumulated scale, conversion between coordinate spaces
 * and the text dump of a tree. A second fixture installs the stage click handler, sends touches
 * through the stage and follows the blinking of the touched node by advancing the stage's time.
 * The stage is shared through Config, so each fixture resets everything after a test.
 */
#include <gtest/gtest.h>

#include <memory>

#include "game/mobile/Config.h"
#include "game/utils/Input.h"
#include "game/utils/KeyCodes.h"
#include "game/utils/SpritesUtils.h"
#include "vexel/animation/Animator.h"
#include "vexel/display/ColorQuad.h"
#include "vexel/display/DisplayGroup.h"
#include "vexel/display/Stage.h"
#include "vexel/runtime/TestReset.h"

namespace nestora {
namespace {

using vexel::ColorQuad;
using vexel::DisplayGroup;
using vexel::DisplayNode;

std::shared_ptr<DisplayGroup> group(const std::string& name = "") {
    auto g = std::make_shared<DisplayGroup>();
    g->setName(name);
    return g;
}

// The 10 by 10 size matters to callers: it gives the bounds in the tree dump and the area a touch
// has to hit.
std::shared_ptr<ColorQuad> quad(const std::string& name = "") {
    auto q = std::make_shared<ColorQuad>(10, 10, 0xFFFFFF);
    q->setName(name);
    return q;
}

class SpritesUtilsTest : public ::testing::Test {
protected:
    void TearDown() override { vexel::resetEverything(); }
};

TEST_F(SpritesUtilsTest, ADirectChildOfTheTypeBeatsADeeperOne) {
    auto root = group();
    auto first = group();
    auto deep = quad("deep");
    first->addChild(deep);
    auto direct = quad("direct");
    // The group holding the deep quad comes first, so a plain depth-first walk would find that
    // one; the direct children are checked before any subtree is entered.
    root->addChild(first);
    root->addChild(direct);
    EXPECT_EQ(SpritesUtils::getRecursiveChildByType<ColorQuad>(root.get()), direct);
}

TEST_F(SpritesUtilsTest, ADeepMatchInAnEarlyChildBeatsAShallowerOneInALaterChild) {
    auto root = group();
    auto early = group();
    auto earlyInner = group();
    auto deep = quad("deep");
    // This quad lies three levels below the root and the other only two. The search finishes the
    // whole subtree of one child before it enters the next, so it is not breadth-first.
    earlyInner->addChild(deep);
    early->addChild(earlyInner);
    auto late = group();
    late->addChild(quad("shallow"));
    root->addChild(early);
    root->addChild(late);
    EXPECT_EQ(SpritesUtils::getRecursiveChildByType<ColorQuad>(root.get()), deep);
    EXPECT_EQ(SpritesUtils::getRecursiveChildByType<vexel::Stage>(root.get()), nullptr);
    EXPECT_EQ(SpritesUtils::getRecursiveChildByType<ColorQuad>(nullptr), nullptr);
}

TEST_F(SpritesUtilsTest, SearchByNamePrefersDirectChildrenThenSubtreesInOrder) {
    auto root = group();
    auto a = group("a");
    auto inA = quad("x");
    a->addChild(inA);
    auto b = group("b");
    auto inB = quad("y");
    b->addChild(inB);
    root->addChild(a);
    root->addChild(b);
    EXPECT_EQ(SpritesUtils::getDescendantByName(root.get(), "y"), inB);
    auto directX = quad("x");
    // Added last, yet it wins over the quad of the same name inside the first group, because
    // direct children are compared first.
    root->addChild(directX);
    EXPECT_EQ(SpritesUtils::getDescendantByName(root.get(), "x"), directX);
    EXPECT_EQ(SpritesUtils::getDescendantByName(root.get(), "none"), nullptr);
    EXPECT_EQ(SpritesUtils::getDescendantByName(nullptr, "x"), nullptr);
}

TEST_F(SpritesUtilsTest, TouchableFlagSkipsTextChildrenAndEverythingBelowThem) {
    auto panel = group("PANEL");
    auto title = group("TEXT_TITLE");
    auto underTitle = quad();
    title->addChild(underTitle);
    // A group without a name is still entered, so the button below it loses its flag too.
    auto unnamed = group();
    auto button = quad("BTN_OK");
    unnamed->addChild(button);
    panel->addChild(title);
    panel->addChild(unnamed);
    SpritesUtils::setTouchableRecursive(panel.get(), false);
    EXPECT_FALSE(panel->touchable());
    EXPECT_FALSE(unnamed->touchable());
    EXPECT_FALSE(button->touchable());
    // The walk stops at the text child: it keeps its own flag, and nothing under it is visited.
    EXPECT_TRUE(title->touchable());
    EXPECT_TRUE(underTitle->touchable());
}

TEST_F(SpritesUtilsTest, ScaleIsTheProductUpToButNotIncludingTheAncestor) {
    auto top = group();
    top->setScale(2);
    auto middle = group();
    middle->setScaleX(3);
    middle->setScaleY(0.5);
    auto leaf = quad();
    leaf->setScaleX(0.5);
    middle->addChild(leaf);
    top->addChild(middle);
    // Per axis: 0.5 x 3 x 2 = 3 for x and 1 x 0.5 x 2 = 1 for y. An ancestor given as the second
    // argument is left out, so stopping at top drops the factor 2 and gives 1.5 and 0.5.
    EXPECT_EQ(SpritesUtils::getScaleRecursive(leaf.get()), (vexel::Point{3, 1}));
    EXPECT_EQ(SpritesUtils::getScaleRecursive(leaf.get(), middle.get()), (vexel::Point{0.5, 1}));
    EXPECT_EQ(SpritesUtils::getScaleRecursive(leaf.get(), top.get()), (vexel::Point{1.5, 0.5}));
    // A null node yields the neutral scale, so a caller can multiply by it.
    EXPECT_EQ(SpritesUtils::getScaleRecursive(nullptr), (vexel::Point{1, 1}));
}

TEST_F(SpritesUtilsTest, PointsMoveBetweenSpacesThroughTheStage) {
    auto stage = std::make_shared<vexel::Stage>();
    // The conversion goes through the stage held in Config, so it is set before the calls.
    Config::vexelStage = stage;
    auto a = group();
    a->setPosition(100, 50);
    a->setScale(2);
    auto b = group();
    b->setPosition(10, 10);
    stage->addChild(a);
    stage->addChild(b);
    // The point (5, 5) in the first group is 5 x 2 + 100 = 110 and 5 x 2 + 50 = 60 on the stage;
    // subtracting the second group's position (10, 10) gives (100, 50). Without a target the stage
    // point itself is returned.
    EXPECT_EQ(SpritesUtils::fromOneCoordinateSpaceToAnother({5, 5}, a.get(), b.get()),
              (vexel::Point{100, 50}));
    EXPECT_EQ(SpritesUtils::fromOneCoordinateSpaceToAnother({5, 5}, a.get()), (vexel::Point{110, 60}));
}

TEST_F(SpritesUtilsTest, TheParentsTreeListsEachNodeOnceUnderItsAncestors) {
    auto root = group("root");
    auto panel = group("panel");
    auto a = quad("a");
    auto b = quad("b");
    b->setTouchable(false);
    panel->addChild(a);
    panel->addChild(b);
    root->addChild(panel);
    // The first quad is passed twice but printed once. Shared ancestors are also printed once,
    // above their children, and the final sign shows whether a node is touchable.
    const std::string tree = SpritesUtils::traceParentsTree({a.get(), b.get(), a.get()});
    EXPECT_EQ(tree,
              "[object vexel::DisplayGroup] \"root\" (0, 0) [10, 10] {1, 1} (+)\n"
              "|  [object vexel::DisplayGroup] \"panel\" (0, 0) [10, 10] {1, 1} (+)\n"
              "|  |  <0> [object vexel::ColorQuad] \"a\" (0, 0) [10, 10] {1, 1} (+)\n"
              "|  |  <1> [object vexel::ColorQuad] \"b\" (0, 0) [10, 10] {1, 1} (-)\n");
}

}  // namespace
}  // namespace nestora

namespace nestora {
namespace {

class StageClickTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The stage goes into Config before initStageClick(), which takes no argument.
        Config::vexelStage = stage;
        target->setName("TARGET");
        target->setPosition(100, 100);
        stage->addChild(target);
        SpritesUtils::initStageClick();
    }
    void TearDown() override {
        vexel::resetEverything();  // now, while the hooks that capture the fixture are valid
    }
    void touchTarget() {
        // The target covers 100 to 110 on both axes, so this press and release at one point lands
        // in its middle.
        stage->touchProcessor().touchBegan(1, 105, 105);
        stage->touchProcessor().touchEnded(1, 105, 105);
    }

    std::shared_ptr<vexel::Stage> stage = std::make_shared<vexel::Stage>();
    std::shared_ptr<ColorQuad> target = quad();
};

TEST_F(StageClickTest, WithoutCtrlATouchDoesNothing) {
    touchTarget();
    EXPECT_EQ(SpritesUtils::lastTrace(), "");
    EXPECT_EQ(stage->numChildren(), 1);
}

TEST_F(StageClickTest, ACtrlTouchTracesTheNodeAndBlinksItThreeTimes) {
    // No key-up follows, so Ctrl counts as held during the touch.
    Input::handleKeyDown(*KeyCodes::codeOf("CONTROL"));
    touchTarget();
    EXPECT_NE(SpritesUtils::lastTrace().find("\"TARGET\""), std::string::npos) << SpritesUtils::lastTrace();
    int coverShown = 0;
    for (int step = 0; step <= 5; ++step) {
        // The stage normally holds only the target; a second child is the cover drawn while the
        // target is hidden.
        const bool covered = stage->numChildren() == 2;
        coverShown += covered ? 1 : 0;
        EXPECT_EQ(target->visible(), !covered) << step;
        EXPECT_EQ(covered, step % 2 == 0) << step;
        // Each phase lasts 250 ms: the cover shows at steps 0, 2 and 4 and the target at 1, 3 and
        // 5. That makes three blinks in 1500 ms, after which the cover is gone and the target
        // visible.
        stage->advanceTime(250);
    }
    EXPECT_EQ(coverShown, 3);
    EXPECT_TRUE(target->visible());
    EXPECT_EQ(stage->numChildren(), 1);
}

}  // namespace
}  // namespace nestora

/*
 * Checks the geometry of display nodes with numbers worked out by hand. A node's position, pivot,
 * rotation and scale together map its own space into its parent's, and bounds, width, height and
 * point conversion all rest on that mapping. Rotation is in radians and, with y pointing down,
 * turns clockwise. Results are compared within a small tolerance where sines and cosines take
 * part.
 */
#include <gtest/gtest.h>

#include <numbers>
#include <string>

#include "vexel/display/ColorQuad.h"
#include "vexel/display/DisplayGroup.h"
#include "vexel/display/Stage.h"

namespace vexel {
namespace {

// The tolerance is needed because a quarter turn isn't exact in floating point: the cosine of pi /
// 2 comes out as a tiny number and not 0.
void expectRect(const Rect& r, double x, double y, double w, double h) {
    EXPECT_NEAR(r.x, x, 1e-9);
    EXPECT_NEAR(r.y, y, 1e-9);
    EXPECT_NEAR(r.width, w, 1e-9);
    EXPECT_NEAR(r.height, h, 1e-9);
}

TEST(Bounds, RotatedChildInParentAndStageSpace) {
    auto stage = std::make_shared<Stage>();
    auto group = std::make_shared<DisplayGroup>();
    group->setPosition(100, 200);
    group->setScale(2);
    auto quad = std::make_shared<ColorQuad>(100, 50);
    quad->setRotation(std::numbers::pi / 2);  // spans x -50..0, y 0..100 in the group
    group->addChild(quad);
    stage->addChild(group);

    expectRect(quad->getBounds(group.get()), -50, 0, 50, 100);
    // The group doubles the box and then shifts it: x -50..0 becomes -100..0 and then 0..100, and
    // y 0..100 becomes 0..200 and then 200..400.
    expectRect(quad->getBounds(stage.get()), 0, 200, 100, 200);
    expectRect(group->getBounds(stage.get()), 0, 200, 100, 200);
    // In its own space a node's rotation has no part, so the plain 100 by 50 comes back.
    expectRect(quad->getBounds(quad.get()), 0, 0, 100, 50);
    // Width and height are measured in the parent's space. The quarter turn swaps them, while the
    // group's scale of 2 doesn't count.
    EXPECT_NEAR(quad->width(), 50, 1e-9);
    EXPECT_NEAR(quad->height(), 100, 1e-9);
}

TEST(Bounds, FortyFiveDegreesGrowsTheBox) {
    auto quad = std::make_shared<ColorQuad>(10, 10);
    quad->setRotation(std::numbers::pi / 4);
    // The corners land at (0, 0), (7.07, 7.07), (0, 14.14) and (-7.07, 7.07), so the box is one
    // diagonal wide and reaches half of it to the left.
    double d = 10 * std::sqrt(2.0);
    expectRect(quad->getBounds(nullptr), -d / 2, 0, d, d);
}

TEST(Bounds, GroupBoundsUniteChildrenAndEmptyGroupSitsAtItsOrigin) {
    auto root = std::make_shared<DisplayGroup>();
    auto group = std::make_shared<DisplayGroup>();
    group->setPosition(30, 40);
    root->addChild(group);
    expectRect(group->getBounds(root.get()), 30, 40, 0, 0);

    auto a = std::make_shared<ColorQuad>(10, 10);
    a->setPosition(-5, 0);
    auto b = std::make_shared<ColorQuad>(10, 10);
    b->setPosition(20, 30);
    group->addChild(a);
    group->addChild(b);
    // In the group the children span x -5..30 and y 0..40; the group's position then adds 30 and
    // 40.
    expectRect(group->getBounds(root.get()), 25, 40, 35, 40);
    // Bounds between siblings' spaces go through the common parent.
    expectRect(a->getBounds(b.get()), -25, -30, 10, 10);
}

TEST(Bounds, SettingWidthAndHeightScales) {
    auto quad = std::make_shared<ColorQuad>(40, 20);
    quad->setWidth(100);
    quad->setHeight(10);
    EXPECT_DOUBLE_EQ(quad->scaleX(), 2.5);
    EXPECT_DOUBLE_EQ(quad->scaleY(), 0.5);
    quad->setScaleX(0);
    // At scale 0 the measured width is 0 and gives nothing to divide by, so the unscaled 40 is
    // used: 80 / 40 = 2.
    quad->setWidth(80);  // measured unscaled when squashed to nothing
    EXPECT_DOUBLE_EQ(quad->scaleX(), 2);
}

// One placement for two nested nodes. Position, rotation and scaleX go to the outer group; the
// pivot and scaleY go to the inner quad. The scales must not be 0, or the way back wouldn't exist.
struct SpaceCase {
    double x, y, pivotX, pivotY, rotation, scaleX, scaleY;
};

class LocalGlobalRoundTrip : public ::testing::TestWithParam<SpaceCase> {};

TEST_P(LocalGlobalRoundTrip, GlobalToLocalUndoesLocalToGlobal) {
    const auto& c = GetParam();
    auto root = std::make_shared<DisplayGroup>();
    auto outer = std::make_shared<DisplayGroup>();
    outer->setPosition(c.x, c.y);
    outer->setRotation(c.rotation);
    outer->setScaleX(c.scaleX);
    auto inner = std::make_shared<ColorQuad>(10, 10);
    inner->setPivotX(c.pivotX);
    inner->setPivotY(c.pivotY);
    // A different angle from the outer one, so the two turns don't cancel. Together with the
    // uneven scales this gives a skewed mapping, which a simple undoing of angle and scale
    // wouldn't reverse.
    inner->setRotation(-c.rotation / 3);
    inner->setScaleY(c.scaleY);
    outer->addChild(inner);
    root->addChild(outer);

    for (Point p : {Point{0, 0}, Point{3.5, -7}, Point{120, 44}}) {
        Point global = inner->localToGlobal(p);
        Point back = inner->globalToLocal(global);
        EXPECT_NEAR(back.x, p.x, 1e-9);
        EXPECT_NEAR(back.y, p.y, 1e-9);
    }
    // The pivot sits on the node's position in the parent.
    Point pivotInParent = outer->globalToLocal(inner->localToGlobal({c.pivotX, c.pivotY}));
    EXPECT_NEAR(pivotInParent.x, 0, 1e-9);
    EXPECT_NEAR(pivotInParent.y, 0, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(Cases, LocalGlobalRoundTrip,
                         ::testing::Values(SpaceCase{0, 0, 0, 0, 0, 1, 1},
                                           SpaceCase{10, 20, 5, 5, 0.3, 2, 0.5},
                                           SpaceCase{-40, 7, 0, 12, 2.5, -1, 3},
                                           SpaceCase{100, 100, 50, 25, -1.2, 0.25, 4}),
                         [](const ::testing::TestParamInfo<SpaceCase>& param) {
                             // Test names may hold only letters, digits and underscores and must
                             // differ, so the index is used and not the numbers of the case.
                             return "Placement" + std::to_string(param.index);
                         });

// Pins one result to absolute numbers. The round trip above would also pass if both directions
// shared the same mistake.
TEST(Bounds, LocalToGlobalOfAKnownPoint) {
    auto root = std::make_shared<DisplayGroup>();
    auto node = std::make_shared<ColorQuad>(10, 10);
    node->setPosition(100, 50);
    node->setPivotX(10);
    node->setScale(2);
    node->setRotation(std::numbers::pi / 2);
    root->addChild(node);
    // (10, 0) is the pivot: it lands on the position. (10, 5) is 5 below it, scaled 2,
    // turned a quarter clockwise: 10 to the left.
    Point p = node->localToGlobal({10, 5});
    EXPECT_NEAR(p.x, 90, 1e-9);
    EXPECT_NEAR(p.y, 50, 1e-9);
}

}  // namespace
}  // namespace vexel

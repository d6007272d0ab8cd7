/*
 * Checks which node a point falls on. hitTest() takes a point in the space of the node it is
 * called on and carries it down through each child's placement. The search favours the topmost
 * child and answers with the deepest node found, or null. Visibility, alpha, touchability, clip
 * rectangles and masks each narrow the search, and a node passed over lets the one beneath it be
 * found.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <numbers>
#include <string>

#include "vexel/display/ColorQuad.h"
#include "vexel/display/DisplayGroup.h"

namespace vexel {
namespace {

// A 100x50 quad named "box" inside a group named "holder", both placed by the case.
struct HitCase {
    // Shown when a case fails and also turned into the test's name, so the labels must stay
    // distinct even with their spaces replaced.
    std::string label;
    // Placement of the holder in the root, with the rotation in radians and one scale for both
    // axes.
    double groupX, groupY, groupRotation, groupScale;
    // Placement of the box inside the holder. Here the two axes scale separately, so a case can
    // mirror the box.
    double boxX, boxY, boxPivotX, boxPivotY, boxRotation, boxScaleX, boxScaleY;
    Point probe;           // in the root's space
    std::string expected;  // name of the hit node, "" for none
};

class HitTestTable : public ::testing::TestWithParam<HitCase> {};

TEST_P(HitTestTable, FindsTheDeepestNodeUnderThePoint) {
    const auto& c = GetParam();
    auto root = std::make_shared<DisplayGroup>();
    auto holder = std::make_shared<DisplayGroup>();
    holder->setName("holder");
    holder->setPosition(c.groupX, c.groupY);
    holder->setRotation(c.groupRotation);
    holder->setScale(c.groupScale);
    auto box = std::make_shared<ColorQuad>(100, 50);
    box->setName("box");
    box->setPosition(c.boxX, c.boxY);
    box->setPivotX(c.boxPivotX);
    box->setPivotY(c.boxPivotY);
    box->setRotation(c.boxRotation);
    box->setScaleX(c.boxScaleX);
    box->setScaleY(c.boxScaleY);
    holder->addChild(box);
    root->addChild(holder);

    DisplayNode* hit = root->hitTest(c.probe);
    // A miss comes back as null, which is turned into an empty name to match the table.
    EXPECT_EQ(hit ? hit->name() : "", c.expected) << c.label;
}

constexpr double Quarter = std::numbers::pi / 2;

// To follow a case, undo the placements from the outside in. In "scaled group inside" the probe
// (240, 90) becomes (190, 90) without the position and (95, 45) without the scale, inside 100 x
// 50; (40, 10) gives x = -5 and misses. With the pivot at (50, 25) the box spans 150..250 x
// 175..225, so (260, 210) misses, though it would hit if the pivot were ignored. Turned as well,
// it spans 175..225 x 150..250 and catches (210, 160).
INSTANTIATE_TEST_SUITE_P(
    Cases, HitTestTable,
    ::testing::Values(
        HitCase{"inside plain", 0, 0, 0, 1, 10, 10, 0, 0, 0, 1, 1, {60, 30}, "box"},
        HitCase{"right of plain", 0, 0, 0, 1, 10, 10, 0, 0, 0, 1, 1, {111, 30}, ""},
        HitCase{"scaled twice covers more", 0, 0, 0, 1, 0, 0, 0, 0, 0, 2, 2, {190, 90}, "box"},
        HitCase{"scaled group moves the box", 50, 0, 0, 2, 0, 0, 0, 0, 0, 1, 1, {40, 10}, ""},
        HitCase{"scaled group inside", 50, 0, 0, 2, 0, 0, 0, 0, 0, 1, 1, {240, 90}, "box"},
        // Turned a quarter clockwise around its origin, the box spans x -50..0, y 0..100.
        HitCase{"rotated box below origin", 0, 0, 0, 1, 0, 0, 0, 0, Quarter, 1, 1, {-25, 90}, "box"},
        HitCase{"rotated box not at its old place", 0, 0, 0, 1, 0, 0, 0, 0, Quarter, 1, 1, {90, 25}, ""},
        HitCase{"rotated group", 0, 0, Quarter, 1, 0, 0, 0, 0, 0, 1, 1, {-25, 90}, "box"},
        // Pivot at the centre: the box is centred on its position.
        HitCase{"pivoted centre", 200, 200, 0, 1, 0, 0, 50, 25, 0, 1, 1, {160, 180}, "box"},
        HitCase{"pivoted misses the unpivoted place", 200, 200, 0, 1, 0, 0, 50, 25, 0, 1, 1, {260, 210}, ""},
        HitCase{"pivoted and rotated", 200, 200, 0, 1, 0, 0, 50, 25, Quarter, 1, 1, {210, 160}, "box"},
        HitCase{"mirrored box", 0, 0, 0, 1, 0, 0, 0, 0, 0, -1, 1, {-50, 25}, "box"}),
    [](const ::testing::TestParamInfo<HitCase>& param) {
        std::string name;
        // Spaces aren't allowed in test names, so they become underscores. The cast is needed
        // because isalnum is undefined for negative values, which a plain char can hold.
        for (char ch : param.param.label) name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
        return name;
    });

TEST(HitTest, UntouchableSubtreeIsSkippedAndTheNodeBelowIsHit) {
    auto root = std::make_shared<DisplayGroup>();
    auto below = std::make_shared<ColorQuad>(100, 100);
    below->setName("below");
    auto cover = std::make_shared<DisplayGroup>();
    auto coverQuad = std::make_shared<ColorQuad>(100, 100);
    coverQuad->setName("cover");
    cover->addChild(coverQuad);
    root->addChild(below);
    root->addChild(cover);

    // The answer is the quad inside the covering group, not the group itself.
    EXPECT_EQ(root->hitTest({50, 50}), coverQuad.get());
    // Only the group is switched off. Its quad is still touchable by its own flag, yet it can't be
    // reached through the group.
    cover->setTouchable(false);
    EXPECT_EQ(root->hitTest({50, 50}), below.get());
    below->setTouchable(false);
    EXPECT_EQ(root->hitTest({50, 50}), nullptr);
}

TEST(HitTest, InvisibleAndTransparentNodesAreNotHit) {
    auto root = std::make_shared<DisplayGroup>();
    auto below = std::make_shared<ColorQuad>(100, 100);
    auto top = std::make_shared<ColorQuad>(100, 100);
    root->addChild(below);
    root->addChild(top);
    top->setVisible(false);
    EXPECT_EQ(root->hitTest({10, 10}), below.get());
    top->setVisible(true);
    top->setAlpha(0);
    EXPECT_EQ(root->hitTest({10, 10}), below.get());
    // Only an alpha of exactly 0 takes a node out; a barely visible one still catches the point.
    top->setAlpha(0.01);
    EXPECT_EQ(root->hitTest({10, 10}), top.get());
}

TEST(HitTest, TheTopmostOfOverlappingChildrenWins) {
    auto root = std::make_shared<DisplayGroup>();
    auto first = std::make_shared<ColorQuad>(100, 100);
    auto second = std::make_shared<ColorQuad>(100, 100);
    root->addChild(first);
    root->addChild(second);
    // Later children are drawn over earlier ones, so the last one wins; swapping the two turns the
    // answer round.
    EXPECT_EQ(root->hitTest({5, 5}), second.get());
    root->swapChildren(first.get(), second.get());
    EXPECT_EQ(root->hitTest({5, 5}), first.get());
}

TEST(HitTest, ClipRectAndMaskLimitHits) {
    auto group = std::make_shared<DisplayGroup>();
    auto quad = std::make_shared<ColorQuad>(100, 100);
    group->addChild(quad);
    // Both probes lie on the quad, so only the clip's right edge at 50 tells them apart.
    group->setClipRect(Rect{0, 0, 50, 50});
    EXPECT_EQ(group->hitTest({40, 40}), quad.get());
    EXPECT_EQ(group->hitTest({60, 40}), nullptr);

    // The clip has to go first, or (80, 80) would miss because of it and say nothing about the
    // mask.
    group->setClipRect(std::nullopt);
    // This mask has no parent, so its position is taken in the group's own space, where it covers
    // 70..90 both ways. It limits the hits without being hit itself.
    auto mask = std::make_shared<ColorQuad>(20, 20);
    mask->setPosition(70, 70);
    group->setMask(mask);
    EXPECT_EQ(group->hitTest({40, 40}), nullptr);
    EXPECT_EQ(group->hitTest({80, 80}), quad.get());

    // A mask that is itself on the display list keeps its own place.
    auto root = std::make_shared<DisplayGroup>();
    // The shift tells the two spaces apart. The next mask covers x 110..130 in the root; read in
    // the group's space it would cover 210..230, and the probe at 115 would miss.
    group->setX(100);
    root->addChild(group);
    auto placed = std::make_shared<ColorQuad>(20, 20);
    placed->setPosition(110, 0);
    root->addChild(placed);
    group->setMask(placed);
    EXPECT_EQ(root->hitTest({115, 5}), placed.get());  // the mask is on top
    // An untouchable mask can't be hit any more but still limits the group: x = 115 lies under it
    // and reaches the quad, while 105 is on the quad but left of the mask.
    placed->setTouchable(false);
    EXPECT_EQ(root->hitTest({115, 5}), quad.get());
    EXPECT_EQ(root->hitTest({105, 5}), nullptr);
}

}  // namespace
}  // namespace vexel

namespace vexel {
namespace {

TEST(HitTestSquashed, NodeScaledToNothingCatchesNoHits) {
    auto root = std::make_shared<DisplayGroup>();
    auto below = std::make_shared<ColorQuad>(100, 100);
    auto flat = std::make_shared<ColorQuad>(100, 100);
    root->addChild(below);
    root->addChild(flat);
    // A scale of 0 can't be undone, so there is no way to carry the point into this node's space.
    // It has to be skipped, and the search goes on to the quad beneath.
    flat->setScaleY(0);
    EXPECT_EQ(root->hitTest({50, 50}), below.get());
}

}  // namespace
}  // namespace vexel

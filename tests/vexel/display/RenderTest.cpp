/*
 * Renders small node trees and checks the painter calls they produce: their order, stage
 * rectangles, tint and alpha, and the pairs of calls that clips, masks and filters put around a
 * node's drawing. Some trees are rendered through a stage, others by calling render() on a node
 * with an identity matrix and full alpha, where the node's own position and scale still apply.
 */
#include <gtest/gtest.h>

#include <numbers>

#include "RecordingPainter.h"
#include "vexel/display/ColorQuad.h"
#include "vexel/display/DisplayGroup.h"
#include "vexel/display/Filter.h"
#include "vexel/display/ImageNode.h"
#include "vexel/display/Stage.h"

namespace vexel {
namespace {

using testing::RecordingPainter;

std::shared_ptr<ColorQuad> quad(double w, double h, uint32_t color) {
    return std::make_shared<ColorQuad>(w, h, color);
}

TEST(Render, ChildrenDrawInOrderWithStageRectanglesAndMultipliedAlpha) {
    auto stage = std::make_shared<Stage>();
    auto group = std::make_shared<DisplayGroup>();
    group->setPosition(10, 20);
    group->setAlpha(0.5);
    auto a = quad(10, 10, 0xFF0000);
    auto b = quad(5, 5, 0x00FF00);
    b->setPosition(3, 4);
    b->setAlpha(0.5);
    group->addChild(a);
    group->addChild(b);
    stage->addChild(group);

    RecordingPainter painter;
    stage->render(painter);
    ASSERT_EQ(painter.kinds(), (std::vector<std::string>{"rect", "rect"}));
    EXPECT_EQ(painter.calls[0].tint, 0xFF0000u);
    EXPECT_EQ(painter.calls[0].stageRect, (Rect{10, 20, 10, 10}));
    EXPECT_DOUBLE_EQ(painter.calls[0].alpha, 0.5);
    // Positions add up through the group, 10 + 3 and 20 + 4, and alphas multiply, 0.5 * 0.5 =
    // 0.25.
    EXPECT_EQ(painter.calls[1].stageRect, (Rect{13, 24, 5, 5}));
    EXPECT_DOUBLE_EQ(painter.calls[1].alpha, 0.25);
}

TEST(Render, InvisibleAndTransparentSubtreesAreSkipped) {
    auto stage = std::make_shared<Stage>();
    auto hidden = std::make_shared<DisplayGroup>();
    // The colours 1, 2 and 3 act as ids here: the single recorded tint tells which quad got
    // through.
    hidden->addChild(quad(1, 1, 1));
    hidden->setVisible(false);
    auto clear = std::make_shared<DisplayGroup>();
    clear->addChild(quad(1, 1, 2));
    clear->setAlpha(0);
    stage->addChild(hidden);
    stage->addChild(clear);
    stage->addChild(quad(1, 1, 3));
    RecordingPainter painter;
    stage->render(painter);
    ASSERT_EQ(painter.calls.size(), 1u);
    EXPECT_EQ(painter.calls[0].tint, 3u);
}

TEST(Render, ImageDrawsItsTextureWithTint) {
    auto texture = Texture::fromPixels(PixelBuffer(8, 4), "pic");
    auto image = std::make_shared<ImageNode>(texture);
    image->setColor(0x808080);
    image->setScale(2);
    RecordingPainter painter;
    image->render(painter, Matrix{}, 1.0);
    ASSERT_EQ(painter.kinds(), std::vector<std::string>{"image"});
    EXPECT_EQ(painter.calls[0].texture, texture.get());
    EXPECT_EQ(painter.calls[0].tint, 0x808080u);
    // The image takes its size from the 8x4 texture, and the scale of 2 doubles it.
    EXPECT_EQ(painter.calls[0].stageRect, (Rect{0, 0, 16, 8}));

    image->setTexture(Texture::fromPixels(PixelBuffer(2, 2), "small"));
    EXPECT_DOUBLE_EQ(image->width(), 16);  // keeps its rectangle until readjusted
    // Takes the size of the new texture: 2 wide times the scale of 2 gives 4.
    image->readjustSize();
    EXPECT_DOUBLE_EQ(image->width(), 4);
}

TEST(Render, ClipRectIsPushedInStageSpaceAroundTheChildren) {
    auto group = std::make_shared<DisplayGroup>();
    group->setPosition(100, 0);
    group->setScale(2);
    group->setClipRect(Rect{0, 0, 10, 20});
    group->addChild(quad(50, 50, 1));
    RecordingPainter painter;
    group->render(painter, Matrix{}, 1.0);
    ASSERT_EQ(painter.kinds(), (std::vector<std::string>{"clip", "rect", "unclip"}));
    // The clip is set in the group's own space, so it is scaled and moved with the group: 10x20
    // becomes 20x40, starting at x 100.
    EXPECT_EQ(painter.calls[0].stageRect, (Rect{100, 0, 20, 40}));
}

TEST(Render, QuadMaskWithoutRotationBecomesAClipOtherMasksGoToThePainter) {
    auto group = std::make_shared<DisplayGroup>();
    group->setPosition(10, 10);
    group->addChild(quad(50, 50, 1));
    auto mask = quad(20, 30, 0);
    mask->setPosition(5, 5);
    group->setMask(mask);
    RecordingPainter painter;
    group->render(painter, Matrix{}, 1.0);
    ASSERT_EQ(painter.kinds(), (std::vector<std::string>{"clip", "rect", "unclip"}));
    // The mask is positioned inside the group, so its corner on the stage is 10 + 5 on both axes.
    EXPECT_EQ(painter.calls[0].stageRect, (Rect{15, 15, 20, 30}));

    // Turned a quarter, the 20x30 mask at (5, 5) of the group spans x -25..5, y 5..25 there.
    mask->setRotation(std::numbers::pi / 2);
    // The painter is used for a second frame, so the first frame's calls have to go or the kinds
    // would not match.
    painter.calls.clear();
    group->render(painter, Matrix{}, 1.0);
    ASSERT_EQ(painter.kinds(), (std::vector<std::string>{"mask", "rect", "unmask"}));
    const Rect& r = painter.calls[0].stageRect;
    // Adding the group's 10 turns x -25..5 into -15..15 and y 5..25 into 15..35, hence 30 wide and
    // 20 high. The quarter turn is not exact in floating point, so the values are compared with a
    // tolerance.
    EXPECT_NEAR(r.x, -15, 1e-9);
    EXPECT_NEAR(r.y, 15, 1e-9);
    EXPECT_NEAR(r.width, 30, 1e-9);
    EXPECT_NEAR(r.height, 20, 1e-9);
}

class Darken : public Filter {
public:
    // The recording painter does not run filters, so the body can stay empty; the test needs only
    // a filter to attach.
    void apply(PixelBuffer&) const override {}
};

TEST(Render, FilterWrapsTheNodesDrawing) {
    auto q = quad(10, 10, 1);
    q->setPosition(4, 4);
    q->setFilter(std::make_shared<Darken>());
    RecordingPainter painter;
    q->render(painter, Matrix{}, 1.0);
    ASSERT_EQ(painter.kinds(), (std::vector<std::string>{"filter", "rect", "unfilter"}));
    // The bounds handed over are the quad's stage rectangle, with no margin added for this filter.
    EXPECT_EQ(painter.calls[0].stageRect, (Rect{4, 4, 10, 10}));
}

TEST(Render, FlattenedGroupLetsThePainterServeItsCache) {
    auto group = std::make_shared<DisplayGroup>();
    group->addChild(quad(1, 1, 1));
    group->flatten();
    RecordingPainter painter;
    group->render(painter, Matrix{}, 1.0);
    EXPECT_EQ(painter.flattenedBegins, 1);
    EXPECT_EQ(painter.kinds(), std::vector<std::string>{"rect"});  // no cache yet: drawn
    painter.calls.clear();
    // From here on the painter claims to hold the cached drawing, so the group must not draw its
    // children.
    painter.serveFlattened = true;
    group->render(painter, Matrix{}, 1.0);
    EXPECT_TRUE(painter.calls.empty());
    group->unflatten();
    // serveFlattened is still true, so the quad can appear only because the group has stopped
    // asking the painter for a cache.
    group->render(painter, Matrix{}, 1.0);
    EXPECT_EQ(painter.kinds(), std::vector<std::string>{"rect"});
}

}  // namespace
}  // namespace vexel

// Masks, filters, flattened groups and render textures drawn by the SDL painter.

#include "tests/vexel/render/RenderTestSupport.h"
#include "vexel/display/ColorQuad.h"
#include "vexel/display/DisplayGroup.h"
#include "vexel/display/Filter.h"
#include "vexel/display/ImageNode.h"
#include "vexel/render/RenderTexture.h"

namespace {

using namespace render_test;
using vexel::ColorQuad;
using vexel::DisplayGroup;
using vexel::ImageNode;
using vexel::Matrix;
using vexel::PixelBuffer;
using vexel::Texture;

// Opaque on the left half, transparent on the right: a mask that is no plain rectangle quad.
std::shared_ptr<ImageNode> leftHalfMask(int size) {
    PixelBuffer p(size, size);
    // Only alpha is written; for size 16, columns 0..7 become opaque and 8..15 stay as the buffer
    // was created.
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size / 2; ++x) p.at(x, y)[3] = 255;
    auto t = Texture::fromPixels(std::move(p), "half");
    // Smoothing would blur the step between the opaque and the transparent half, which the tests
    // sample near.
    t->source()->smoothing = false;
    return std::make_shared<ImageNode>(t);
}

// Turns every pixel it sees opaque green; with padding, the margin around the drawing too.
class PaintGreen : public vexel::Filter {
public:
    explicit PaintGreen(int pad = 0) : pad_(pad) {}
    void apply(PixelBuffer& pixels) const override {
        ++applied;
        // Steps over four bytes, one RGBA pixel, at a time; the bound keeps all four writes inside
        // the buffer.
        for (size_t i = 0; i + 3 < pixels.rgba.size(); i += 4) {
            pixels.rgba[i] = 0;
            pixels.rgba[i + 1] = 255;
            pixels.rgba[i + 2] = 0;
            pixels.rgba[i + 3] = 255;
        }
    }
    int padding() const override { return pad_; }
    // Counts the runs so that a test can tell a kept result from a new one; mutable because
    // apply() is const.
    mutable int applied = 0;

private:
    int pad_;
};

class PainterEffectsTest : public RenderFixture {
protected:
    PixelBuffer draw(vexel::DisplayNode& node, int size = 32) {
        // The canvas is made by the first call and reused by later ones, so a different size
        // passed later in the same test has no effect. The tests that draw twice rely on the
        // second picture not showing leftovers of the first.
        if (!canvas) canvas = target(size, size);
        return canvas->drawToPixels([&](vexel::Painter& p) { node.render(p, Matrix::identity(), 1.0); });
    }
    // Being a member of the derived fixture, it is destroyed before the base's window, whose
    // painter it was created with.
    std::unique_ptr<vexel::RenderTarget> canvas;
};

TEST_F(PainterEffectsTest, MaskShowsTheContentOnlyWhereTheMaskIsOpaque) {
    auto quad = std::make_shared<ColorQuad>(16, 16, 0xFF0000);
    quad->setPosition(4, 4);
    // The mask lies in the quad's own coordinates and moves with it: the quad covers x 4..19, so
    // the opaque half covers 4..11 and the rest of the quad is hidden.
    quad->setMask(leftHalfMask(16));
    auto px = draw(*quad);
    EXPECT_TRUE(near(px, 5, 10, kRed));
    EXPECT_TRUE(near(px, 10, 10, kRed));
    // SDL's software renderer samples textures loosely at their edges: stay two pixels clear.
    EXPECT_TRUE(near(px, 14, 10, kClear));
    EXPECT_TRUE(near(px, 19, 10, kClear));
    EXPECT_TRUE(near(px, 2, 10, kClear)) << "nothing outside the content";
}

TEST_F(PainterEffectsTest, TwoMaskedNodesInOneDrawingKeepTheirOwnResults) {
    auto group = std::make_shared<DisplayGroup>();
    auto red = std::make_shared<ColorQuad>(16, 16, 0xFF0000);
    red->setMask(leftHalfMask(16));
    auto blue = std::make_shared<ColorQuad>(16, 16, 0x0000FF);
    blue->setY(16);
    // Both masks have the same size and pattern, so only the colours can show that one node was
    // given the other's masked result.
    blue->setMask(leftHalfMask(16));
    group->addChild(red);
    group->addChild(blue);
    auto px = draw(*group);
    EXPECT_TRUE(near(px, 4, 8, kRed));
    EXPECT_TRUE(near(px, 4, 24, kBlue));
    EXPECT_TRUE(near(px, 14, 8, kClear));
    EXPECT_TRUE(near(px, 14, 24, kClear));
}

TEST_F(PainterEffectsTest, MovedMaskIsDrawnAgainNotServedFromTheCache) {
    auto quad = std::make_shared<ColorQuad>(16, 16, 0xFF0000);
    auto mask = leftHalfMask(16);
    quad->setMask(mask);
    // Only the mask changes between the two draws, the quad itself is not touched. A result cached
    // for the quad therefore has to notice changes in its mask as well.
    auto first = draw(*quad);
    EXPECT_TRUE(near(first, 6, 8, kRed));
    EXPECT_TRUE(near(first, 10, 8, kClear));
    mask->setX(4);  // the opaque half now covers 4..11
    auto second = draw(*quad);
    EXPECT_TRUE(near(second, 2, 8, kClear));
    EXPECT_TRUE(near(second, 10, 8, kRed));
}

TEST_F(PainterEffectsTest, MaskedContentInsideAnOuterClipStaysClipped) {
    auto group = std::make_shared<DisplayGroup>();
    // The clip keeps x 0..5 and the mask keeps 0..7. The pixel at x 7 passes the mask, so it is
    // clear only if the clip still holds while masked content is drawn.
    group->setClipRect(vexel::Rect{0, 0, 6, 32});
    auto quad = std::make_shared<ColorQuad>(16, 16, 0x0000FF);
    quad->setMask(leftHalfMask(16));
    group->addChild(quad);
    auto px = draw(*group);
    EXPECT_TRUE(near(px, 3, 8, kBlue));
    EXPECT_TRUE(near(px, 7, 8, kClear));
}

TEST_F(PainterEffectsTest, FilterRewritesTheDrawingAndItsPadding) {
    auto quad = std::make_shared<ColorQuad>(8, 8, 0xFF0000);
    quad->setPosition(10, 10);
    // The quad covers 10..17, and three pixels of padding widen that to 7..20. The samples at 7, 6
    // and 21 are the first column inside and the nearest ones outside on either side.
    quad->setFilter(std::make_shared<PaintGreen>(3));
    auto px = draw(*quad);
    EXPECT_TRUE(near(px, 12, 12, kGreen));
    EXPECT_TRUE(near(px, 7, 12, kGreen)) << "the padding belongs to the filter's result";
    EXPECT_TRUE(near(px, 6, 12, kClear));
    EXPECT_TRUE(near(px, 21, 12, kClear));
}

TEST_F(PainterEffectsTest, FilterResultIsKeptUntilTheNodeChanges) {
    auto group = std::make_shared<DisplayGroup>();
    auto quad = std::make_shared<ColorQuad>(8, 8, 0xFF0000);
    group->addChild(quad);
    auto green = std::make_shared<PaintGreen>();
    group->setFilter(green);
    draw(*group);
    draw(*group);
    EXPECT_EQ(green->applied, 1) << "unchanged: the kept result is drawn";
    // The filter sits on the group while the change is made in its child, so the change has to
    // reach the parent's kept result. Column 11 exists only at the new width, which rules out the
    // old picture.
    quad->setSize(12, 8);
    auto px = draw(*group);
    EXPECT_EQ(green->applied, 2);
    EXPECT_TRUE(near(px, 11, 4, kGreen)) << "the result follows the change";
}

TEST_F(PainterEffectsTest, FlattenedGroupReplaysItsBatchUntilSomethingBelowChanges) {
    auto group = std::make_shared<DisplayGroup>();
    auto a = std::make_shared<ColorQuad>(8, 8, 0xFF0000);
    auto b = std::make_shared<ColorQuad>(8, 8, 0x0000FF);
    b->setX(8);
    group->addChild(a);
    group->addChild(b);
    group->flatten();

    // Draws one frame and returns the counts of that frame alone, so successive calls can be
    // compared.
    auto frameOf = [&] {
        window->renderFrame([&](vexel::Painter& p) { group->render(p, Matrix::identity(), 1.0); });
        return window->lastFrameStats();
    };
    // The first frame after flatten() still walks the children, recording the batch as it draws
    // them.
    EXPECT_EQ(frameOf().quads, 2);
    const auto replay = frameOf();
    EXPECT_EQ(replay.quads, 0) << "the children were not walked again";
    // Zero quads alone would also fit a group that was not drawn at all; a draw call shows that
    // the batch was sent.
    EXPECT_GE(replay.drawCalls, 1);

    b->setColor(0x00FF00);
    PixelBuffer px;
    window->renderFrame([&](vexel::Painter& p) { group->render(p, Matrix::identity(), 1.0); }, &px);
    EXPECT_EQ(window->lastFrameStats().quads, 2) << "a change below re-records the batch";
    EXPECT_TRUE(near(px, 12, 4, kGreen));
    EXPECT_TRUE(near(px, 4, 4, kRed));

    group->setPosition(20, 20);  // a new place is another batch too
    window->renderFrame([&](vexel::Painter& p) { group->render(p, Matrix::identity(), 1.0); }, &px);
    EXPECT_TRUE(near(px, 24, 24, kRed));
    // The old place shows the window's opaque black background, not the transparent clear of a
    // render target.
    EXPECT_TRUE(near(px, 4, 4, {0, 0, 0, 255}));
}

TEST_F(PainterEffectsTest, ReplayedBatchMatchesTheDrawnOne) {
    auto group = std::make_shared<DisplayGroup>();
    for (int i = 0; i < 4; ++i) {
        auto q = std::make_shared<ColorQuad>(6, 6, 0x2040FF);
        q->setPosition(i * 7, i * 3);
        // Turned edges and partial alpha give fractional positions and blended colours, where a
        // replay that rounded differently would show up in the exact comparison below.
        q->setRotation(0.3 * i);
        q->setAlpha(0.6);
        group->addChild(q);
    }
    group->flatten();
    PixelBuffer drawn, replayed;
    window->renderFrame([&](vexel::Painter& p) { group->render(p, Matrix::identity(), 1.0); }, &drawn);
    window->renderFrame([&](vexel::Painter& p) { group->render(p, Matrix::identity(), 1.0); }, &replayed);
    // Confirms that the second picture came from the batch; otherwise the comparison would only
    // set two fresh drawings against each other.
    EXPECT_EQ(window->lastFrameStats().quads, 0);
    EXPECT_EQ(drawn.rgba, replayed.rgba);
}

TEST_F(PainterEffectsTest, RenderTextureHoldsWhatWasDrawnIntoIt) {
    auto texture = vexel::RenderTexture::create(painter(), 16, 16);
    ASSERT_TRUE(texture);
    auto quad = std::make_shared<ColorQuad>(8, 8, 0xFF0000);
    texture->draw(*quad);
    // Drawing again adds to what the texture holds: the first square fills 0..7 both ways, the
    // second 8..15, and the corner at (12, 2) stays empty.
    texture->draw(*quad, Matrix::translation(8, 8));
    const PixelBuffer& held = texture->texture()->source()->pixels();
    EXPECT_TRUE(near(held, 2, 2, kRed));
    EXPECT_TRUE(near(held, 12, 12, kRed));
    EXPECT_TRUE(near(held, 12, 2, kClear));

    // An image of it shows the picture like any texture.
    auto image = std::make_shared<ImageNode>(texture->texture());
    // The image is shifted by 4, so (6, 6) shows texel (2, 2) and (18, 6) shows the empty texel
    // (14, 2).
    image->setPosition(4, 4);
    auto px = draw(*image);
    EXPECT_TRUE(near(px, 6, 6, kRed));
    EXPECT_TRUE(near(px, 18, 6, kClear));

    // Clears the same texture object in place; its source must then report the emptied pixels.
    texture->clear();
    EXPECT_TRUE(near(texture->texture()->source()->pixels(), 2, 2, kClear));
}

}  // namespace

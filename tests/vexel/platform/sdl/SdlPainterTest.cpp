/*
 * Draws through the painter and checks single pixels of the result or the counts in its
 * statistics. Most tests draw into a small render target with drawToPixels() and compare points
 * inside and just outside the expected shape. Others render a window frame and read how many draw
 * calls, quads or uploads it took. Together they pin down what batching must not change: draws may
 * be collected and sent later, but the picture has to look as if each was carried out in its turn.
 */
#include <cmath>
#include <numbers>

#include "tests/vexel/render/RenderTestSupport.h"

namespace {

using namespace render_test;
using vexel::BlendMode;
using vexel::Matrix;
using vexel::Rect;
using vexel::Texture;
using vexel::TextureSource;

// Written as RRGGBBAA for building pixels. The colours given to drawRect are RRGGBB with the alpha
// as a separate argument, so the two forms must not be mixed.
constexpr uint32_t R = 0xFF0000FF, G = 0x00FF00FF, B = 0x0000FFFF, W = 0xFFFFFFFF;

// An 8x8 picture of four 4x4 cells, red and green above blue and white, so each corner shows which
// way up a texture was drawn. Every call makes a new source.
std::shared_ptr<Texture> checker() {
    auto t = Texture::fromPixels(grid(2, 2, 4, {R, G, B, W}), "checker");
    // Without this the stretched cells would blend into each other at their edges.
    t->source()->smoothing = false;
    return t;
}

class PainterTest : public RenderFixture {};

TEST_F(PainterTest, PlainQuadCoversExactlyItsRectangle) {
    auto t = target(32, 32);
    auto px = t->drawToPixels([](vexel::Painter& p) {
        p.drawRect({}, {4, 4, 8, 8}, nullptr, 0xFF0000, 1.0);
    });
    // The rectangle starts at 4 and is 8 long, so 4 and 11 are its first and last pixels while 3
    // and 12 must stay clear. The tolerance of 0 allows no soft edges.
    EXPECT_TRUE(near(px, 4, 4, kRed, 0));
    EXPECT_TRUE(near(px, 11, 11, kRed, 0));
    EXPECT_TRUE(near(px, 3, 8, kClear, 0));
    EXPECT_TRUE(near(px, 12, 8, kClear, 0));
    EXPECT_TRUE(near(px, 8, 12, kClear, 0));
}

TEST_F(PainterTest, TextureCellsLandInTheirQuadrants) {
    auto tex = checker();
    auto t = target(16, 16);
    auto px = t->drawToPixels([&](vexel::Painter& p) {
        p.drawRect({}, {0, 0, 16, 16}, tex.get(), 0xFFFFFF, 1.0);
    });
    // Stretched to twice its size, each cell covers 8x8 pixels, so 3 and 12 lie well inside the
    // first and second cell.
    EXPECT_TRUE(near(px, 3, 3, kRed));
    EXPECT_TRUE(near(px, 12, 3, kGreen));
    EXPECT_TRUE(near(px, 3, 12, kBlue));
    EXPECT_TRUE(near(px, 12, 12, kWhite));
}

TEST_F(PainterTest, MatrixRotatesTheTexturedQuadClockwise) {
    auto tex = checker();
    auto t = target(16, 16);
    // A quarter turn about the origin, then back into view: the picture's top-left corner
    // ends at the top-right.
    const Matrix m = Matrix::rotation(std::numbers::pi / 2).then(Matrix::translation(16, 0));
    auto px = t->drawToPixels([&](vexel::Painter& p) {
        p.drawRect(m, {0, 0, 16, 16}, tex.get(), 0xFFFFFF, 1.0);
    });
    // The centre of the red cell at (4,4) turns to (-4,4), and the shift by 16 brings it to
    // (12,4). Shifting first would turn the whole picture out of the target.
    EXPECT_TRUE(near(px, 12, 3, kRed));
    EXPECT_TRUE(near(px, 12, 12, kGreen));
    EXPECT_TRUE(near(px, 3, 3, kBlue));
    EXPECT_TRUE(near(px, 3, 12, kWhite));
}

TEST_F(PainterTest, RegionStoredTurnedClockwiseShowsUpright) {
    // An atlas whose left column holds a 2x1 picture [red green] stored turned clockwise
    // (red above green); the right column is filler that must not show.
    auto atlas = std::make_shared<TextureSource>(grid(2, 2, 4, {R, B, G, B}), "atlas");
    atlas->smoothing = false;
    Texture region(atlas, {0, 0, 4, 8}, std::nullopt, true, 1.0);
    // The stored area is 4 wide and 8 high; because it is turned, the texture reports the upright
    // size with the two swapped.
    ASSERT_EQ(region.width(), 8);
    ASSERT_EQ(region.height(), 4);
    auto t = target(16, 8);
    auto px = t->drawToPixels([&](vexel::Painter& p) {
        p.drawRect({}, {0, 0, 16, 8}, &region, 0xFFFFFF, 1.0);
    });
    // Drawn at twice its size the picture fills 16x8, red in the left half and green in the right.
    // Blue at either point would mean that the filler column was read.
    EXPECT_TRUE(near(px, 3, 4, kRed));
    EXPECT_TRUE(near(px, 12, 4, kGreen));
}

TEST_F(PainterTest, TrimmedRegionSitsAtItsOffsetInsideTheFrame) {
    auto atlas = std::make_shared<TextureSource>(grid(2, 1, 4, {R, B}), "atlas");
    atlas->smoothing = false;
    // A 4x4 region placed at (2, 3) of an 8x8 picture, drawn twice as large.
    Texture trimmed(atlas, {0, 0, 4, 4}, Rect{-2, -3, 8, 8}, false, 1.0);
    auto t = target(16, 16);
    auto px = t->drawToPixels([&](vexel::Painter& p) {
        // The negative frame origin places the region at (2,3) within the 8x8 picture. At twice
        // the size it covers x 4 to 11 and y 6 to 13, and the points just outside must stay clear
        // because the trimmed border is not drawn.
        p.drawRect({}, {0, 0, 16, 16}, &trimmed, 0xFFFFFF, 1.0);
    });
    EXPECT_TRUE(near(px, 4, 6, kRed));
    EXPECT_TRUE(near(px, 11, 13, kRed));
    EXPECT_TRUE(near(px, 3, 8, kClear));
    EXPECT_TRUE(near(px, 12, 8, kClear));
    EXPECT_TRUE(near(px, 8, 5, kClear));
    EXPECT_TRUE(near(px, 8, 14, kClear));
}

TEST_F(PainterTest, TintAndAlphaGoIntoTheVertexColour) {
    auto tex = checker();
    auto t = target(16, 16);
    auto px = t->drawToPixels([&](vexel::Painter& p) {
        p.drawRect({}, {0, 0, 16, 16}, nullptr, 0x0000FF, 1.0);
        p.drawRect({}, {0, 0, 8, 16}, nullptr, 0xFF0000, 0.5);
        // The tint is multiplied into the texture: 0x80 is 128 of 255, so a full red of 255 comes
        // out as 128 and white as mid grey. The tolerance of 2 in the checks leaves room for
        // rounding.
        p.drawRect({}, {8, 0, 8, 16}, tex.get(), 0x808080, 1.0);
    });
    EXPECT_TRUE(near(px, 4, 4, {128, 0, 127, 255}, 2));      // half red over blue
    EXPECT_TRUE(near(px, 10, 4, {128, 0, 0, 255}, 2));       // red cell, tinted grey
    EXPECT_TRUE(near(px, 14, 12, {128, 128, 128, 255}, 2));  // white cell, tinted grey
}

TEST_F(PainterTest, ReadBackOfTranslucentDrawingHasStraightAlpha) {
    auto t = target(8, 8);
    auto px = t->drawToPixels([](vexel::Painter& p) {
        p.drawRect({}, {0, 0, 8, 8}, nullptr, 0xFF0000, 0.5);
    });
    // Red stays at 255 and only the alpha is halved. Pixels still multiplied by their alpha would
    // read 128, 0, 0, 128.
    EXPECT_TRUE(near(px, 4, 4, {255, 0, 0, 128}, 2));
}

struct BlendCase {
    BlendMode mode;
    Rgba expected;
};

// Prints the mode's name in a failure. The value of the mode is the index, so the names must stay
// in the order of the enumeration and grow with it.
inline void PrintTo(const BlendCase& c, std::ostream* os) {
    const char* names[] = {"normal", "add", "multiply", "none"};
    *os << names[static_cast<int>(c.mode)];
}

class BlendTest : public PainterTest, public ::testing::WithParamInterface<BlendCase> {};

TEST_P(BlendTest, CombinesWithWhatIsBelow) {
    auto t = target(8, 8);
    auto px = t->drawToPixels([](vexel::Painter& p) {
        p.drawRect({}, {0, 0, 8, 8}, nullptr, 0x646464, 1.0);
        // The lower quad is (100,100,100) and this one (200,50,0). Normal covers it, Add gives
        // 300, 150, 100 with the first capped at 255, and Multiply gives 100 * 200 / 255 = 78 and
        // 100 * 50 / 255 = 20.
        p.drawRect({}, {0, 0, 8, 8}, nullptr, 0xC83200, 1.0, GetParam().mode);
    });
    EXPECT_TRUE(near(px, 4, 4, GetParam().expected, 2));
}

INSTANTIATE_TEST_SUITE_P(Modes, BlendTest,
                         ::testing::Values(BlendCase{BlendMode::Normal, {200, 50, 0, 255}},
                                           BlendCase{BlendMode::Add, {255, 150, 100, 255}},
                                           BlendCase{BlendMode::Multiply, {78, 20, 0, 255}}));

TEST_F(PainterTest, NoBlendingWritesEvenAFullyTransparentQuad) {
    auto t = target(8, 8);
    auto px = t->drawToPixels([](vexel::Painter& p) {
        p.drawRect({}, {0, 0, 8, 8}, nullptr, 0x0000FF, 1.0);
        // An alpha of 0 changes nothing under Normal, but None replaces what is below, alpha
        // included. The painter therefore cannot skip every quad that is fully transparent.
        p.drawRect({}, {0, 0, 4, 8}, nullptr, 0xFF0000, 0.0, BlendMode::Normal);
        p.drawRect({}, {4, 0, 4, 8}, nullptr, 0xFF0000, 0.0, BlendMode::None);
    });
    EXPECT_TRUE(near(px, 1, 4, kBlue));
    EXPECT_EQ(pixel(px, 6, 4).a, 0);
}

TEST_F(PainterTest, ClipsIntersectAndPopBack) {
    auto t = target(32, 32);
    auto px = t->drawToPixels([](vexel::Painter& p) {
        p.pushClip({0, 0, 16, 32});
        // The two clips leave their common part, x 8 to 15 and y 8 to 15, and the red quad shows
        // only there. The first pop brings back the left half for the green strip, and the second
        // removes clipping for the blue one.
        p.pushClip({8, 8, 32, 8});
        p.drawRect({}, {0, 0, 32, 32}, nullptr, 0xFF0000, 1.0);
        p.popClip();
        p.drawRect({}, {0, 24, 32, 8}, nullptr, 0x00FF00, 1.0);
        p.popClip();
        p.drawRect({}, {24, 0, 8, 8}, nullptr, 0x0000FF, 1.0);
    });
    EXPECT_TRUE(near(px, 10, 10, kRed, 0));
    EXPECT_TRUE(near(px, 4, 10, kClear, 0));
    EXPECT_TRUE(near(px, 20, 10, kClear, 0));
    EXPECT_TRUE(near(px, 10, 4, kClear, 0));
    EXPECT_TRUE(near(px, 4, 28, kGreen, 0));
    EXPECT_TRUE(near(px, 20, 28, kClear, 0));
    EXPECT_TRUE(near(px, 28, 4, kBlue, 0));
}

TEST_F(PainterTest, ClipOutsideTheTargetDrawsNothing) {
    auto t = target(16, 16);
    auto px = t->drawToPixels([](vexel::Painter& p) {
        // The clip and the target have nothing in common. The empty result must hide the quad and
        // not be taken for having no clip at all.
        p.pushClip({40, 40, 5, 5});
        p.drawRect({}, {0, 0, 16, 16}, nullptr, 0xFF0000, 1.0);
        p.popClip();
    });
    EXPECT_TRUE(near(px, 8, 8, kClear, 0));
}

TEST_F(PainterTest, TrianglesAreDrawnInStagePixels) {
    auto t = target(16, 16);
    std::vector<vexel::PaintVertex> v = {
        {0, 0, 255, 0, 0, 255}, {16, 0, 255, 0, 0, 255}, {0, 16, 255, 0, 0, 255}};
    // The second triangle names vertex 7 of a list of three. It must be left out while the first
    // is still drawn.
    auto px = t->drawToPixels([&](vexel::Painter& p) { p.drawTriangles(v, {0, 1, 2, 0, 1, 7}, nullptr); });
    EXPECT_TRUE(near(px, 3, 3, kRed, 0));
    // The long side runs where x + y is 16, so (13,13) is outside the triangle and (3,3) inside
    // it.
    EXPECT_TRUE(near(px, 13, 13, kClear, 0));
}

TEST_F(PainterTest, SourceDroppedBeforeTheBatchIsSentStillDraws) {
    auto t = target(8, 8);
    auto px = t->drawToPixels([](vexel::Painter& p) {
        // The texture is released when the callback returns, possibly before the collected quads
        // are sent. The painter has to keep the pixels usable until then, and must not rely on the
        // caller's pointer.
        auto tex = Texture::fromPixels(grid(1, 1, 8, {R}), "short-lived");
        p.drawRect({}, {0, 0, 8, 8}, tex.get(), 0xFFFFFF, 1.0);
    });
    EXPECT_TRUE(near(px, 4, 4, kRed));
}

TEST_F(PainterTest, DrawsOfOneSourceShareADrawCall) {
    auto atlas = Texture::fromPixels(grid(2, 1, 4, {R, G}), "atlas");
    auto left = Texture::fromRegion(atlas, {0, 0, 4, 4});
    auto right = Texture::fromRegion(atlas, {4, 0, 4, 4});
    window->renderFrame([&](vexel::Painter& p) {
        // Two textures alternate, but both are regions of one atlas. Only the source counts for
        // batching, so 100 quads fit in a single call.
        for (int i = 0; i < 100; ++i)
            p.drawRect({}, {double(i % 8), 0, 4, 4}, i % 2 ? left.get() : right.get(), 0xFFFFFF, 1);
    });
    EXPECT_EQ(window->lastFrameStats().drawCalls, 1);
    EXPECT_EQ(window->lastFrameStats().quads, 100);
}

TEST_F(PainterTest, ChangingSourceBlendOrClipStartsANewDrawCall) {
    // Equal pixels are not enough to share a call: each checker has its own source, so alternating
    // between them breaks the batch at every quad.
    auto a = checker();
    auto b = checker();
    window->renderFrame([&](vexel::Painter& p) {
        for (int i = 0; i < 100; ++i) p.drawRect({}, {0, 0, 4, 4}, i % 2 ? a.get() : b.get(), 0xFFFFFF, 1);
    });
    EXPECT_EQ(window->lastFrameStats().drawCalls, 100);

    window->renderFrame([&](vexel::Painter& p) {
        for (int i = 0; i < 10; ++i)
            p.drawRect({}, {0, 0, 4, 4}, a.get(), 0xFFFFFF, 1, i % 2 ? BlendMode::Add : BlendMode::Normal);
    });
    EXPECT_EQ(window->lastFrameStats().drawCalls, 10);

    window->renderFrame([&](vexel::Painter& p) {
        // Three calls: the textured quad, the one without a texture, and the one under a new clip.
        // The last popClip() adds none because nothing is drawn after it.
        p.drawRect({}, {0, 0, 4, 4}, a.get(), 0xFFFFFF, 1);
        p.drawRect({}, {0, 0, 4, 4}, nullptr, 0xFFFFFF, 1);
        p.pushClip({0, 0, 32, 32});
        p.drawRect({}, {0, 0, 4, 4}, nullptr, 0xFFFFFF, 1);
        p.popClip();
    });
    EXPECT_EQ(window->lastFrameStats().drawCalls, 3);
}

TEST_F(PainterTest, NewPixelsAndLostDevicesUploadAgain) {
    auto tex = Texture::fromPixels(grid(1, 1, 4, {R}), "changing");
    auto t = target(4, 4);
    auto draw = [&](vexel::Painter& p) { p.drawRect({}, {0, 0, 4, 4}, tex.get(), 0xFFFFFF, 1); };

    // The frame is opened by hand so that the upload count runs on over several target draws: 1,
    // still 1, then 2 after new pixels and 3 after the reset.
    painter().beginFrame();
    EXPECT_TRUE(near(t->drawToPixels(draw), 2, 2, kRed));
    EXPECT_EQ(painter().stats().uploads, 1);
    t->draw(draw);
    EXPECT_EQ(painter().stats().uploads, 1) << "an unchanged source is not copied again";

    tex->source()->setPixels(grid(1, 1, 4, {G}));
    EXPECT_TRUE(near(t->drawToPixels(draw), 2, 2, kGreen));
    EXPECT_EQ(painter().stats().uploads, 2);

    EXPECT_FALSE(t->contentLost());
    // A reset loses both the texture's copy and the target's content. The target reports this
    // through contentLost() until it is drawn again, while the texture is copied again from pixels
    // still held in memory.
    window->handleRenderReset();
    EXPECT_TRUE(t->contentLost());
    EXPECT_TRUE(near(t->drawToPixels(draw), 2, 2, kGreen));
    EXPECT_EQ(painter().stats().uploads, 3);
    EXPECT_FALSE(t->contentLost());
    painter().endFrame();
}

TEST_F(PainterTest, PixelsChangedMidFrameDoNotRepaintEarlierDraws) {
    auto tex = Texture::fromPixels(grid(1, 1, 4, {R}), "changing");
    auto t = target(8, 4);
    auto px = t->drawToPixels([&](vexel::Painter& p) {
        p.drawRect({}, {0, 0, 4, 4}, tex.get(), 0xFFFFFF, 1);
        // The first quad may still be waiting in the batch here. It has to be sent before the new
        // pixels are copied, or both quads would come out green.
        tex->source()->setPixels(grid(1, 1, 4, {G}));
        p.drawRect({}, {4, 0, 4, 4}, tex.get(), 0xFFFFFF, 1);
    });
    EXPECT_TRUE(near(px, 1, 2, kRed));
    EXPECT_TRUE(near(px, 6, 2, kGreen));
}

TEST_F(PainterTest, RenderTargetInsideAFrameLeavesTheWindowStateAlone) {
    auto t = target(8, 8);
    vexel::PixelBuffer inTarget, frame;
    window->renderFrame(
        [&](vexel::Painter& p) {
            p.pushClip({0, 0, 32, 64});
            p.drawRect({}, {0, 0, 64, 8}, nullptr, 0x0000FF, 1);
            // Switching to the target in the middle of a frame must keep the blue quad drawn
            // before it and give the clip back afterwards. The green quad asks for the full width
            // but is cut at x 32, so (50,40) keeps the black background.
            inTarget = t->drawToPixels([](vexel::Painter& q) {
                q.drawRect({}, {0, 0, 8, 8}, nullptr, 0xFF0000, 1);
            });
            p.drawRect({}, {0, 8, 64, 56}, nullptr, 0x00FF00, 1);
            p.popClip();
        },
        &frame);
    EXPECT_TRUE(near(inTarget, 7, 7, kRed)) << "the window's clip does not reach into the target";
    EXPECT_TRUE(near(frame, 10, 4, kBlue));
    EXPECT_TRUE(near(frame, 10, 40, kGreen));
    EXPECT_TRUE(near(frame, 50, 40, {0, 0, 0, 255})) << "the window's clip holds again after the target";
}

}  // namespace

/*
 * Checks the helpers that judge drawn pictures, then uses them on frames from the painter. The
 * comparison and alpha tests build small buffers in memory and need no renderer. The GoldenScene
 * tests draw through the fixture's 64x64 window, copy the frame out and compare it with a stored
 * picture or with single pixels. They are skipped when the window cannot be opened.
 */
#include "tests/support/GoldenImage.h"

#include <gtest/gtest.h>

#include <numbers>

#include "tests/support/TempDir.h"
#include "tests/vexel/render/RenderTestSupport.h"
#include "vexel/platform/sdl/PixelReadback.h"

namespace {

using namespace render_test;

TEST(GoldenImage, CountsPixelsBeyondTheTolerance) {
    // Cells of 2x2 pixels in a 2x2 grid give a 4x4 picture, so one bad pixel out of 16 makes the
    // ratio 1/16.
    vexel::PixelBuffer a = grid(2, 2, 2, {0x102030FF, 0x102030FF, 0x102030FF, 0x102030FF});
    vexel::PixelBuffer b = a;
    b.at(0, 0)[1] += 2;  // within tolerance 2
    b.at(3, 3)[3] -= 3;  // beyond it, on alpha
    const auto d = nestora::test::compareImages(a, b, 2);
    EXPECT_TRUE(d.sameSize);
    EXPECT_EQ(d.mismatched, 1);
    EXPECT_DOUBLE_EQ(d.ratio, 1.0 / 16);
    EXPECT_EQ(d.largest, 3);
}

TEST(GoldenImage, DifferentSizesNeverMatch) {
    // With tolerance 255 no 8-bit channel difference could count, so only the sizes can make this
    // pair fail.
    const auto d = nestora::test::compareImages(vexel::PixelBuffer(2, 2), vexel::PixelBuffer(2, 3), 255);
    EXPECT_FALSE(d.sameSize);
    EXPECT_DOUBLE_EQ(d.ratio, 1);
    EXPECT_FALSE(nestora::test::matchesGolden(vexel::PixelBuffer(1, 1), "no-such-golden-picture"));
}

TEST(PixelReadback, UnpremultiplyRestoresColoursOfPartlyCoveredPixels) {
    vexel::PixelBuffer p(3, 1);
    // The first pixel is half covered: 64 * 255 / 128 = 127.5 and 32 * 255 / 128 = 63.75, hence
    // 128 and 64 with a tolerance of 1. Alpha 0 leaves nothing to divide by, and alpha 255 divides
    // by one, so both of those pixels must come back unchanged.
    const uint8_t in[] = {64, 32, 0, 128, 10, 20, 30, 0, 1, 2, 3, 255};
    std::copy(std::begin(in), std::end(in), p.rgba.begin());
    vexel::unpremultiply(p);
    EXPECT_TRUE(near(p, 0, 0, {128, 64, 0, 128}, 1));
    EXPECT_TRUE(near(p, 1, 0, {10, 20, 30, 0}, 0));
    EXPECT_TRUE(near(p, 2, 0, {1, 2, 3, 255}, 0));
}

class GoldenScene : public RenderFixture {};

// A small scene touching every path of the painter: textures, a turned and tinted quad,
// translucency, a clip and raw triangles.
TEST_F(GoldenScene, MatchesTheReferencePicture) {
    auto checker =
        vexel::Texture::fromPixels(grid(2, 2, 4, {0xFF0000FF, 0x00FF00FF, 0x0000FFFF, 0xFFFFFFFF}), "c");
    checker->source()->smoothing = false;
    const std::vector<vexel::PaintVertex> tri = {
        {40, 40, 255, 255, 0, 255}, {60, 44, 0, 255, 255, 255}, {44, 60, 255, 0, 255, 255}};
    vexel::PixelBuffer frame;
    window->renderFrame(
        [&](vexel::Painter& p) {
            p.drawRect({}, {0, 0, 64, 64}, nullptr, 0x203040, 1);
            p.drawRect(vexel::Matrix::translation(4, 4), {0, 0, 24, 24}, checker.get(), 0xFFFFFF, 1);
            // Turn first, then move: the quad pivots on its own corner, which lands at (46, 4). In
            // the other order the offset would be turned too and the corner would land near (29.7,
            // 35.4).
            p.drawRect(vexel::Matrix::rotation(std::numbers::pi / 4).then(vexel::Matrix::translation(46, 4)),
                       {0, 0, 16, 16}, checker.get(), 0xFFC080, 0.75);
            p.pushClip({8, 36, 20, 20});
            p.drawRect({}, {0, 30, 40, 40}, nullptr, 0xFFFF00, 0.5);
            // The triangle starts at x 40, outside the clip's 8..27, so it shows only once the
            // clip is popped.
            p.popClip();
            p.drawTriangles(tri, {0, 1, 2}, nullptr, vexel::BlendMode::Add);
        },
        &frame);
    // Edges of the turned quad and the triangle may be rasterised a little differently by
    // another driver (the software fall-back differs on about 3% of them); flat areas must not.
    EXPECT_TRUE(nestora::test::matchesGolden(frame, "render-basic-scene", 3, 0.05));
}

TEST_F(GoldenScene, WindowCaptureIsWhatWasDrawn) {
    vexel::PixelBuffer frame;
    window->renderFrame(
        [](vexel::Painter& p) {
            p.drawRect({}, {0, 0, 32, 64}, nullptr, 0x00FF00, 1);
        },
        &frame);
    // Asserted, not just expected, so that the reads below stay inside the buffer.
    ASSERT_EQ(frame.width, 64);
    ASSERT_EQ(frame.height, 64);
    EXPECT_TRUE(near(frame, 16, 60, kGreen, 0));
    EXPECT_TRUE(near(frame, 48, 2, {0, 0, 0, 255}, 0));
}

}  // namespace

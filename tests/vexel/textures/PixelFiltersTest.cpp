/*
 * Checks the pixel filters on tiny buffers whose results can be worked out by hand: colour
 * matrices on one pixel, blurs on a single opaque dot, and silhouettes and blending on one or two
 * pixels a side. Colours are stored with straight alpha, and much of the testing guards that:
 * transparent neighbours must not darken a blurred colour, and drawing onto an empty pixel must
 * keep the full colour. applyColorMatrix, the blurs and drawOver change the buffer they are given,
 * while silhouette returns a new, larger one.
 */
#include "vexel/textures/PixelFilters.h"

#include <gtest/gtest.h>

namespace {

using vexel::ColorMatrix;
using vexel::PixelBuffer;

PixelBuffer onePixel(uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    PixelBuffer p(1, 1);
    p.rgba = {r, g, b, a};
    return p;
}

// The filter works in place, so the bytes are wrapped in a 1 x 1 buffer and read back afterwards.
std::vector<uint8_t> filtered(const ColorMatrix& m, std::vector<uint8_t> rgba) {
    PixelBuffer p = onePixel(rgba[0], rgba[1], rgba[2], rgba[3]);
    vexel::applyColorMatrix(p, m);
    return p.rgba;
}

TEST(ColorMatrix, BuildersChangeColoursAsExpected) {
    struct Case {
        const char* what;
        ColorMatrix matrix;
        std::vector<uint8_t> in, out;
    };
    // Results are rounded and clamped to 0..255, and alpha stays as it was. Brightness 20.4 turns
    // 10 into 30.4, stored as 30. Contrast 1.5 turns 200 into 128 + 72 * 1.5 = 236, and 20 into
    // 128 - 108 * 1.5 = -34, clamped to 0.
    const std::vector<Case> cases = {
        {"identity", ColorMatrix::identity(), {10, 20, 30, 40}, {10, 20, 30, 40}},
        {"brightness up, clamped", ColorMatrix::brightness(20.4), {10, 240, 100, 77}, {30, 255, 120, 77}},
        {"brightness down, clamped", ColorMatrix::brightness(-50), {10, 240, 100, 77}, {0, 190, 50, 77}},
        {"contrast 1.5 around 128", ColorMatrix::contrast(1.5), {128, 200, 20, 255}, {128, 236, 0, 255}},
        // Grey of the luminance: 0.212671*255 + 0.71516*0 + 0.072169*0 = 54.2 for pure red.
        {"greyscale red", ColorMatrix::saturation(0), {255, 0, 0, 9}, {54, 54, 54, 9}},
        {"greyscale green", ColorMatrix::saturation(0), {0, 255, 0, 255}, {182, 182, 182, 255}},
        {"saturation 1 keeps", ColorMatrix::saturation(1), {12, 200, 99, 255}, {12, 200, 99, 255}},
    };
    for (const auto& c : cases) EXPECT_EQ(filtered(c.matrix, c.in), c.out) << c.what;
}

TEST(ColorMatrix, CombiningAppliesInOrder) {
    // Contrast then brightness differs from brightness then contrast.
    auto cb = ColorMatrix::contrast(2).then(ColorMatrix::brightness(10));
    // The left matrix acts first. Contrast 2 maps v to 2v - 128, so a brightness added before it
    // is doubled as well, which is why the two results differ by 10.
    auto bc = ColorMatrix::brightness(10).then(ColorMatrix::contrast(2));
    EXPECT_EQ(filtered(cb, {100, 100, 100, 255}), (std::vector<uint8_t>{82, 82, 82, 255}));  // 2*100-128+10
    EXPECT_EQ(filtered(bc, {100, 100, 100, 255}), (std::vector<uint8_t>{92, 92, 92, 255}));  // 2*110-128
    // Halving the saturation keeps the luminance, so removing the rest afterwards must reach the
    // same grey as removing it all at once.
    auto sat = ColorMatrix::saturation(0.5).then(ColorMatrix::saturation(0));
    EXPECT_EQ(filtered(sat, {255, 0, 0, 255}), filtered(ColorMatrix::saturation(0), {255, 0, 0, 255}));
}

int alphaSum(const PixelBuffer& p) {
    int sum = 0;
    // Alpha is the fourth byte of each pixel, hence the start at 3 and the step of 4.
    for (size_t i = 3; i < p.rgba.size(); i += 4) sum += p.rgba[i];
    return sum;
}

// Use an odd size so that the dot has equal room on every side: 9 / 2 = 4 leaves four pixels each
// way.
PixelBuffer dotInTheMiddle(int size) {
    PixelBuffer p(size, size);
    uint8_t* c = p.at(size / 2, size / 2);
    c[0] = 255;
    c[1] = 100;
    c[2] = 0;
    c[3] = 255;
    return p;
}

TEST(Blur, BoxSpreadsASinglePixelEvenlyAndKeepsItsColour) {
    PixelBuffer p = dotInTheMiddle(9);
    vexel::boxBlur(p, 1, 1);
    // A 3x3 window: every covered pixel gets 255/9 alpha, the rest stays empty.
    for (int y = 0; y < 9; ++y) {
        for (int x = 0; x < 9; ++x) {
            bool covered = std::abs(x - 4) <= 1 && std::abs(y - 4) <= 1;
            // 255 / 9 = 28.3 is stored as 28.
            EXPECT_EQ(p.at(x, y)[3], covered ? 28 : 0) << x << "," << y;
            // The colour average has to be weighted by alpha. A plain average over nine pixels,
            // eight of them empty, would give a red of 28 instead of 255.
            if (covered) {
                EXPECT_EQ(p.at(x, y)[0], 255);  // no darkening from transparent neighbours
                EXPECT_EQ(p.at(x, y)[1], 100);
            }
        }
    }
}

TEST(Blur, GaussianIsSymmetricAndKeepsTotalAlpha) {
    PixelBuffer p = dotInTheMiddle(21);
    vexel::gaussianBlur(p, 4);
    const int c = 10;
    EXPECT_LT(p.at(c, c)[3], 255);
    EXPECT_GT(p.at(c + 3, c)[3], 0);
    // Compares left with right, top with bottom and one axis with the other, so a shifted window
    // or a pass that treats rows and columns differently shows up.
    for (int d = 1; d <= 4; ++d) {
        EXPECT_EQ(p.at(c - d, c)[3], p.at(c + d, c)[3]) << d;
        EXPECT_EQ(p.at(c, c - d)[3], p.at(c, c + d)[3]) << d;
        EXPECT_EQ(p.at(c + d, c)[3], p.at(c, c + d)[3]) << d;
        EXPECT_GE(p.at(c + d - 1, c)[3], p.at(c + d, c)[3]) << d;  // falls off with distance
    }
    EXPECT_EQ(p.at(c + 5, c)[3], 0);    // reaches no further than the radius
    // Radius 4 covers 9 x 9 = 81 pixels, each rounded on its own, so the sum may drift a little
    // from 255.
    EXPECT_NEAR(alphaSum(p), 255, 12);  // rounding of 81 small values
}

TEST(Silhouette, IsAColouredBlurredCopyWithAMargin) {
    PixelBuffer p(2, 2);
    p.rgba = {0, 0, 0, 255, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    auto s = vexel::silhouette(p, 0x00FF00, 0.5, 0, 1, 3);
    // A margin of 3 on both sides gives 2 + 3 + 3 = 8, and moves the opaque source pixel from (0,
    // 0) to (3, 3).
    ASSERT_EQ(s.width, 8);
    // Half opacity gives 0.5 * 255 = 127.5, rounded to 128; the black source colour is replaced by
    // the green that was asked for.
    EXPECT_EQ(s.at(3, 3)[3], 128);
    EXPECT_EQ(s.at(3, 3)[1], 255);
    EXPECT_EQ(s.at(4, 3)[3], 0);
    auto strong = vexel::silhouette(p, 0xFFFFFF, 1, 2, 10, 3);
    auto soft = vexel::silhouette(p, 0xFFFFFF, 1, 2, 1, 3);
    // Column 5 lies just outside the copied 2 x 2 area, so its alpha comes from the blur alone.
    // Strength 10 must raise it above strength 1.
    EXPECT_GT(strong.at(5, 3)[3], soft.at(5, 3)[3]);
    EXPECT_GT(soft.at(5, 3)[3], 0);
}

TEST(DrawOver, BlendsStraightAlpha) {
    PixelBuffer base = onePixel(0, 0, 255, 255);
    vexel::drawOver(base, onePixel(255, 0, 0, 128), 0, 0);
    // The red covers 128/255 of the pixel: red becomes 255 * 128 / 255 = 128 and blue keeps 255 *
    // 127 / 255 = 127.
    EXPECT_EQ(base.rgba, (std::vector<uint8_t>{128, 0, 127, 255}));
    PixelBuffer empty(1, 1);
    vexel::drawOver(empty, onePixel(255, 0, 0, 128), 0, 0);
    // Over a transparent pixel the red stays 255 and only the alpha is 128; mixing with the empty
    // pixel's black would have dimmed it.
    EXPECT_EQ(empty.rgba, (std::vector<uint8_t>{255, 0, 0, 128}));
    vexel::drawOver(empty, onePixel(0, 255, 0, 255), 5, -3);  // outside: nothing drawn
    EXPECT_EQ(empty.rgba, (std::vector<uint8_t>{255, 0, 0, 128}));
}

}  // namespace

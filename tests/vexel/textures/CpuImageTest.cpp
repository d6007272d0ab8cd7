/*
 * Exercises CpuImage as a shaded layer into which holes are cut: fill() lays down an even colour
 * and opacity, the erase calls lower the alpha inside a shape with a soft rim, and upload() turns
 * the pixels into a texture. Most checks read single alpha values at points chosen well inside, on
 * or far from a shape's edge. The box blur is tested separately on a bare float mask.
 */
#include "vexel/textures/CpuImage.h"

#include <gtest/gtest.h>

#include <numeric>

namespace {

using vexel::CpuImage;

int alphaAt(const CpuImage& image, int x, int y) {
    return image.pixels().at(x, y)[3];
}

TEST(CpuImage, FillSetsColourAndOpacityEverywhere) {
    CpuImage image(3, 2);
    image.fill(0x102030, 0.6);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) {
            const uint8_t* p = image.pixels().at(x, y);
            EXPECT_EQ(p[0], 0x10);
            EXPECT_EQ(p[1], 0x20);
            EXPECT_EQ(p[2], 0x30);
            // An opacity of 0.6 is stored as 0.6 * 255 = 153, the value that stands for untouched
            // shade in the later tests.
            EXPECT_EQ(p[3], 153);
        }
}

TEST(CpuImage, BlurKeepsTheMaskSumAwayFromTheBorderAndSpreadsAnEdge) {
    struct Case {
        double amount;
        int passes;
        bool spreads;
    };
    // An amount of 1.0 must leave the neighbouring cell at zero even after three passes, while 2.5
    // reaches it in one.
    for (const Case c : {Case{1.0, 3, false}, Case{2.5, 1, true}, Case{5.0, 3, true}}) {
        std::vector<float> mask(21 * 21, 0.0f);
        // The single 1 sits in column 10 of row 10, the exact centre, far enough from the border
        // that the blur loses nothing over the edge and the sum stays 1.
        mask[10 * 21 + 10] = 1.0f;
        CpuImage::boxBlur(mask, 21, 21, c.amount, c.amount, c.passes);
        EXPECT_NEAR(std::accumulate(mask.begin(), mask.end(), 0.0), 1.0, 1e-4) << c.amount;
        EXPECT_EQ(mask[10 * 21 + 11] > 0.0f, c.spreads) << c.amount;
        EXPECT_FLOAT_EQ(mask[10 * 21 + 9], mask[10 * 21 + 11]) << "symmetric, " << c.amount;
    }
}

TEST(CpuImage, ErasedRoundRectIsClearInsideShadedOutsideSoftBetween) {
    CpuImage image(60, 60);
    image.fill(0, 0.6);
    image.eraseRoundRect(20, 20, 18, 19, 9, 9, 2.5);
    // The shape covers x from 20 to 38 and y from 20 to 39. Its middle is near (29, 29), and (29,
    // 50) lies 11 pixels below it, beyond the reach of the soft rim.
    EXPECT_EQ(alphaAt(image, 29, 29), 0) << "the middle is clear";
    EXPECT_EQ(alphaAt(image, 2, 2), 153) << "far away stays shaded";
    EXPECT_EQ(alphaAt(image, 29, 50), 153);
    // Across the left edge the alpha climbs step by step: no hard cut.
    int soft = 0;
    // Columns 14 to 26 straddle the left edge at 20. Going right, the alpha may only fall or stay
    // equal, and at least three columns must lie strictly between clear and shaded.
    for (int x = 14; x <= 26; ++x) {
        const int a = alphaAt(image, x, 29);
        if (a > 0 && a < 153) ++soft;
        if (x > 14) {
            EXPECT_LE(a, alphaAt(image, x - 1, 29)) << x;
        }
    }
    EXPECT_GE(soft, 3);
    // A rounded corner erases less than a square one at the same spot.
    CpuImage square(60, 60);
    square.fill(0, 0.6);
    square.eraseRoundRect(20, 20, 18, 19, 0, 0, 2.5);
    // A higher alpha means that less was erased at the corner.
    EXPECT_GT(alphaAt(image, 20, 20), alphaAt(square, 20, 20));
}

TEST(CpuImage, CirclesAddUpAndStayInsideTheImage) {
    CpuImage image(40, 30);
    image.fill(0, 0.6);
    image.eraseCircle(10, 15, 8, 5);
    image.eraseCircle(39, 29, 8, 5);  // reaches past the corner: as clear there as inside
    EXPECT_EQ(alphaAt(image, 10, 15), 0);
    EXPECT_EQ(alphaAt(image, 39, 29), 0);
    EXPECT_EQ(alphaAt(image, 39 - 1, 29 - 1), 0);
    EXPECT_EQ(alphaAt(image, 25, 5), 153);
    auto texture = image.upload("blackout", 0.25);
    ASSERT_TRUE(texture);
    // The scale divides the pixel size: 40 / 0.25 = 160 and 30 / 0.25 = 120. The source keeps its
    // 40 x 30 pixels, so (10, 15) is still the centre of the first circle.
    EXPECT_DOUBLE_EQ(texture->width(), 160);
    EXPECT_DOUBLE_EQ(texture->height(), 120);
    EXPECT_EQ(texture->source()->pixels().at(10, 15)[3], 0);
}

// With no pixels to write to, each call has to return without touching memory.
TEST(CpuImage, ShapesOnAnEmptyImageDoNothing) {
    CpuImage image(0, 0);
    image.fill(0, 0.6);
    image.eraseCircle(0, 0, 5, 5);
    image.eraseRoundRect(0, 0, 5, 5, 2, 2, 2.5);
    EXPECT_TRUE(image.pixels().empty());
}

}  // namespace

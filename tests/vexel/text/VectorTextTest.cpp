/*
 * Renders short strings with VectorText and judges the pictures by which pixels are visible and
 * what colour they have, not by comparing them with stored images. The tests start from the style
 * made by latin(), change a few fields, and mostly render through draw(). Two scanners then read
 * the result: coverage() gives the count and bounding box of visible pixels, expectOnlyColour()
 * checks their colour. Tests for effects render the same text with and without the effect, and use
 * textX and textY to carry positions from the plain picture into the decorated one.
 */
#include "vexel/text/VectorText.h"

#include <gtest/gtest.h>
#include "vexel/runtime/TestReset.h"

namespace {

using vexel::HAlign;
using vexel::PixelBuffer;
using vexel::VectorText;
using vexel::VectorTextImage;
using vexel::VectorTextStyle;

class VectorTextTest : public ::testing::Test {
protected:
    // GoogleTest runs this after every test of the fixture, also when an ASSERT has ended the body
    // early.
    void TearDown() override { vexel::resetEverything(); }

    static VectorTextStyle latin(int size = 24, uint32_t rgb = 0xFF0000) {
        VectorTextStyle s;
        s.fontPath = VectorText::latinFontPath();
        s.size = size;
        s.rgb = rgb;
        return s;
    }
    // A failed render is recorded as a test failure, but the caller still gets an empty image, so
    // the optional is not dereferenced without a value.
    static VectorTextImage draw(const std::string& text, const VectorTextStyle& style) {
        auto image = VectorText::render(text, style);
        EXPECT_TRUE(image.has_value());
        return image ? *image : VectorTextImage{};
    }
};

// The bounds start inverted, so the first visible pixel sets all four. If nothing is visible,
// count stays 0 and each minimum stays above its maximum.
struct Coverage {
    int count = 0;
    int minX = 1 << 30, maxX = -1, minY = 1 << 30, maxY = -1;
};

Coverage coverage(const PixelBuffer& p) {
    Coverage c;
    for (int y = 0; y < p.height; ++y) {
        for (int x = 0; x < p.width; ++x) {
            // Any alpha above zero counts, so faint edge pixels widen the box too.
            if (p.at(x, y)[3] == 0) continue;
            ++c.count;
            c.minX = std::min(c.minX, x), c.maxX = std::max(c.maxX, x);
            c.minY = std::min(c.minY, y), c.maxY = std::max(c.maxY, y);
        }
    }
    return c;
}

// Edge pixels must carry the full text colour and differ only in alpha; premultiplied colour would
// fail here. An ASSERT leaves only this helper, so the calling test goes on after a mismatch.
void expectOnlyColour(const PixelBuffer& p, uint8_t r, uint8_t g, uint8_t b) {
    int solid = 0;
    for (int y = 0; y < p.height; ++y) {
        for (int x = 0; x < p.width; ++x) {
            const uint8_t* px = p.at(x, y);
            if (px[3] == 0) continue;
            ++solid;
            ASSERT_EQ(px[0], r) << x << "," << y;
            ASSERT_EQ(px[1], g);
            ASSERT_EQ(px[2], b);
        }
    }
    // Without this minimum, a fully transparent picture would pass, because the loop would compare
    // nothing.
    EXPECT_GT(solid, 20);
}

TEST_F(VectorTextTest, LatinAndCyrillicTextIsDrawnInItsColour) {
    auto image = draw("Hello Птица", latin(24, 0x3366CC));
    EXPECT_GT(image.pixels.width, 100);
    EXPECT_GT(image.pixels.height, 20);
    expectOnlyColour(image.pixels, 0x33, 0x66, 0xCC);
    // Empty text counts as a success with an empty picture, not as a missing value.
    EXPECT_TRUE(VectorText::render("", latin())->pixels.empty());
}

TEST_F(VectorTextTest, JapaneseTextUsesFullWidthGlyphs) {
    std::string error;
    auto path = VectorText::japaneseFontPath(&error);
    // Without a Japanese font the test is skipped, with the lookup's message as the reason.
    if (!path) GTEST_SKIP() << error;
    VectorTextStyle s = latin(30, 0xFF6600);
    s.fontPath = *path;
    // Five kana, each one em wide; a font without them would draw narrow boxes.
    auto image = draw("\xE3\x81\x93\xE3\x82\x93\xE3\x81\xAB\xE3\x81\xA1\xE3\x81\xAF", s);
    // Five glyphs of 30 pixels make 150, so widths from 140 to 160 pass.
    EXPECT_GE(image.textWidth, 5 * 30 - 10);
    EXPECT_LE(image.textWidth, 5 * 30 + 10);
    expectOnlyColour(image.pixels, 0xFF, 0x66, 0x00);
}

TEST_F(VectorTextTest, ShadowAddsDarkPixelsOffsetFromTheText) {
    auto plain = draw("I", latin(40, 0xFFFFFF));
    VectorTextStyle s = latin(40, 0xFFFFFF);
    s.shadow = vexel::TextShadow{6, 6, 0x000000, 1, 0, 1};
    auto shaded = draw("I", s);
    const Coverage text = coverage(plain.pixels);
    int dark = 0, darkX = 0, darkY = 0;
    for (int y = 0; y < shaded.pixels.height; ++y) {
        for (int x = 0; x < shaded.pixels.width; ++x) {
            const uint8_t* px = shaded.pixels.at(x, y);
            // White text and a black shadow can be told apart by the red channel alone; the alpha
            // limit leaves out faint edges. The sums give the mean position of the dark pixels
            // after division by their count.
            if (px[3] > 200 && px[0] < 30) ++dark, darkX += x, darkY += y;
        }
    }
    ASSERT_GT(dark, 20);
    // The dark pixels lie below and right of the text, by the offset.
    const double textCentreX = shaded.textX + (text.minX + text.maxX) / 2.0;
    // The bounds were measured in the plain picture; textX and textY shift them to where the text
    // sits in the shaded one. The margin of 3 below is half the offset of 6.
    const double textCentreY = shaded.textY + (text.minY + text.maxY) / 2.0;
    EXPECT_GT(darkX / static_cast<double>(dark), textCentreX + 3);
    EXPECT_GT(darkY / static_cast<double>(dark), textCentreY + 3);
    // The text itself still shows in its colour on top.
    const int cx = shaded.textX + (text.minX + text.maxX) / 2,
              cy = shaded.textY + (text.minY + text.maxY) / 2;
    // Red is 255 only if the white text was drawn after the black shadow; the other order would
    // leave dark pixels here.
    EXPECT_EQ(shaded.pixels.at(cx, cy)[0], 255);
}

TEST_F(VectorTextTest, GlowWidensTheCoverage) {
    auto plain = draw("GO", latin(40, 0xFF6600));
    VectorTextStyle s = latin(40, 0xFF6600);
    s.glow = vexel::TextGlow{0xFFFFFF, 1, 6, 4};
    auto glowing = draw("GO", s);
    const Coverage a = coverage(plain.pixels), b = coverage(glowing.pixels);
    EXPECT_GT(b.count, a.count + 100);
    // The plain bounds are shifted by textX and textY first, so a mere move of the text inside a
    // larger picture does not pass as a glow.
    EXPECT_LT(b.minX, glowing.textX + a.minX - 2);
    EXPECT_GT(b.maxX, glowing.textX + a.maxX + 2);
    EXPECT_GT(b.maxY, glowing.textY + a.maxY + 2);
}

TEST_F(VectorTextTest, BoxWidthWrapsAndAligns) {
    VectorTextStyle s = latin(20);
    s.boxWidth = 300;
    s.align = HAlign::Left;
    auto left = draw("Hi", s);
    s.align = HAlign::Right;
    auto right = draw("Hi", s);
    // The reported width is that of the box, not of the two letters, while the visible pixels show
    // to which side they were pushed.
    EXPECT_EQ(left.textWidth, 300);
    EXPECT_LT(coverage(left.pixels).minX, 10);
    EXPECT_GT(coverage(right.pixels).maxX, 290);

    s.boxWidth = 70;  // one word a line
    s.align = HAlign::Center;
    auto oneLine = draw("word", s);
    auto wrapped = draw("word word word word", s);
    // Four words on four lines should be about four times as high as one; 4 pixels are allowed for
    // differences in line spacing.
    EXPECT_GE(wrapped.textHeight, 4 * oneLine.textHeight - 4);
    EXPECT_EQ(wrapped.textWidth, 70);
}

TEST_F(VectorTextTest, AbsentFontFileIsReported) {
    VectorTextStyle s = latin();
    s.fontPath = "/nonexistent/nishikiTeki.ttf";
    std::string error;
    EXPECT_FALSE(VectorText::render("x", s, &error).has_value());
    // The message has to name the file, so that a wrong path can be found from the error alone.
    EXPECT_NE(error.find("nishikiTeki.ttf"), std::string::npos);
}

}  // namespace

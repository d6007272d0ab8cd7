/*
 * Checks the numbers that come out of layoutText(): where glyphs land, where lines break and which
 * size auto-scaling settles on. The grid font keeps the sums simple, since at size 10 a glyph
 * advances 10, a line is 12 high and the picture starts at offset (1, 2). Small helpers reduce a
 * result to line strings or x positions, so that a case can be compared in one expression.
 */
#include "vexel/text/TextLayout.h"

#include <gtest/gtest.h>

#include "tests/vexel/text/FontFixture.h"
#include "vexel/text/Utf8.h"

namespace {

using vexel::HAlign;
using vexel::layoutText;
using vexel::Rect;
using vexel::TextFormat;
using vexel::VAlign;

// The drawn glyphs of each line as text (spaces draw nothing, so they do not appear).
std::vector<std::string> lines(const vexel::TextLayoutResult& r) {
    // Sizing by the line count keeps blank lines: in "AB\n\nB" no glyph belongs to the middle
    // line, yet it must appear as an empty entry.
    std::vector<std::string> out(static_cast<size_t>(r.lineCount));
    for (const auto& g : r.glyphs) out[static_cast<size_t>(g.line)] += vexel::encodeUtf8({g.codePoint});
    return out;
}

std::vector<double> xs(const vexel::TextLayoutResult& r) {
    std::vector<double> out;
    // This is the left edge of the picture, offset included, so a line that begins at 0 reports 1
    // at size 10.
    for (const auto& g : r.glyphs) out.push_back(g.rect.x);
    return out;
}

TextFormat topLeft() {
    // Text is centred both ways by default, which would mix the box size into every expected
    // position. Wrapping and kerning keep their defaults, which are on.
    TextFormat f;
    f.hAlign = HAlign::Left;
    f.vAlign = VAlign::Top;
    return f;
}

TEST(TextLayout, BreaksAndWrapsLines) {
    auto font = nestora::test::gridFont();
    ASSERT_TRUE(font);
    TextFormat noWrap = topLeft();
    noWrap.wordWrap = false;
    struct Case {
        const char* text;
        double width;
        TextFormat format;
        std::vector<std::string> lines;
    };
    // A word too long for a line does not start in the space left on the current one: "AB AAAAAA"
    // at width 40 breaks after "AB", and only then is the long word cut into 4 and 2. Without
    // wrapping, the width of 30 breaks nothing.
    const std::vector<Case> cases = {
        {"AB\nBA", 100, topLeft(), {"AB", "BA"}},
        {"AB\r\nBA", 100, topLeft(), {"AB", "BA"}},
        {"AB\n\nB", 100, topLeft(), {"AB", "", "B"}},
        {"AB AB AB", 50, topLeft(), {"ABAB", "AB"}},  // "AB AB" is exactly 50 wide
        {"AB AB AB", 49, topLeft(), {"AB", "AB", "AB"}},
        {"AAAAAAA", 30, topLeft(), {"AAA", "AAA", "A"}},  // a word longer than the line
        {"AB AAAAAA", 40, topLeft(), {"AB", "AAAA", "AA"}},
        {"AB AB AB", 30, noWrap, {"ABABAB"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(lines(layoutText(*font, c.text, c.width, 200, c.format)), c.lines) << c.text;

    auto wrapped = layoutText(*font, "AB AB AB", 50, 200, topLeft());
    // The jump from 11 to 31 is the space between the words. The space at the break is not carried
    // over, so the second line starts at 1 again.
    EXPECT_EQ(xs(wrapped), (std::vector<double>{1, 11, 31, 41, 1, 11}));
    EXPECT_DOUBLE_EQ(wrapped.glyphs[4].rect.y, 12 + 2);
}

TEST(TextLayout, AlignsInsideTheBox) {
    auto font = nestora::test::gridFont();
    // "AB" is 20 wide, one line 12 high, in a 100 x 50 box; glyphs sit at offset (1, 2).
    struct Case {
        HAlign h;
        VAlign v;
        double x, y;
    };
    // Centred, x is (100 - 20) / 2 + 1 = 41 and y is (50 - 12) / 2 + 2 = 21. At the right and
    // bottom they are 100 - 20 + 1 = 81 and 50 - 12 + 2 = 40.
    const std::vector<Case> cases = {
        {HAlign::Left, VAlign::Top, 1, 2},
        {HAlign::Center, VAlign::Center, 41, 21},
        {HAlign::Right, VAlign::Bottom, 81, 40},
        {HAlign::Right, VAlign::Top, 81, 2},
    };
    for (const auto& c : cases) {
        TextFormat f;
        f.hAlign = c.h;
        f.vAlign = c.v;
        auto r = layoutText(*font, "AB", 100, 50, f);
        ASSERT_EQ(r.glyphs.size(), 2u);
        EXPECT_EQ(r.glyphs[0].rect, (Rect{c.x, c.y, 8, 10}));
        // The bounds enclose the glyph pictures, not the advances: the B starts 10 after the A and
        // is 8 wide, which makes 18 and not 20.
        EXPECT_EQ(r.bounds, (Rect{c.x, c.y, 18, 10}));
    }
    // Each line is centred on its own; a trailing space does not count.
    TextFormat centred;
    auto two = layoutText(*font, "ABAB \nAB", 100, 50, centred);
    // The first line is 40 wide and starts at 30; counting its trailing space would have moved it
    // to 25. The second is 20 wide and starts at 40.
    EXPECT_EQ(xs(two), (std::vector<double>{31, 41, 51, 61, 41, 51}));
}

TEST(TextLayout, AutoScaleShrinksUntilTheTextFits) {
    auto font = nestora::test::gridFont();
    TextFormat f = topLeft();
    f.autoScale = true;
    f.wordWrap = false;
    auto wide = layoutText(*font, "ABABABABAB", 50, 50, f);  // 100 wide at size 10
    // The width shrinks with the size, so 100 becomes 50 at size 5, and an exact fit is accepted.
    // Advances and offsets shrink too, which puts the second glyph at 5 + 0.5.
    EXPECT_DOUBLE_EQ(wide.size, 5);
    EXPECT_LE(wide.bounds.right(), 50);
    EXPECT_DOUBLE_EQ(wide.glyphs[1].rect.x, 5.5);
    EXPECT_DOUBLE_EQ(wide.glyphs[1].scale, 0.5);
    EXPECT_DOUBLE_EQ(wide.glyphs[1].rect.width, 4);

    auto tall = layoutText(*font, "AB\nAB", 100, 12, f);  // 24 high at size 10
    EXPECT_DOUBLE_EQ(tall.size, 5);
    EXPECT_LE(tall.textHeight, 12);

    f.size = 20;
    // With wrapping on, the fit is judged after the breaks are made: two lines at size 20 are 48
    // high, well within 100.
    auto wrapping = layoutText(*font, "AB AB", 50, 100, [&] {
        auto g = f;
        g.wordWrap = true;
        return g;
    }());
    EXPECT_DOUBLE_EQ(wrapping.size, 20);  // wraps into two lines of 40 at size 20 and fits as is
    EXPECT_EQ(wrapping.lineCount, 2);

    // Any starting size ends on the largest whole step that fits, even where a step of one
    // point no longer changes the size.
    for (double huge : {3e6, 1e20}) {
        f.size = huge;
        // Doubles near 1e20 lie 16384 apart, so taking 1 away changes nothing, and that case ends
        // at 1. From 3e6 the result is 5, as from size 10.
        EXPECT_DOUBLE_EQ(layoutText(*font, "ABABABABAB", 50, 50, f).size, huge > 1e15 ? 1 : 5) << huge;
    }
    f.size = 10.5;  // fractional sizes step down by whole points
    // At 5.5 the text is still 55 wide; the next step, 4.5, makes it 45 and fits.
    EXPECT_DOUBLE_EQ(layoutText(*font, "ABABABABAB", 50, 50, f).size, 4.5);

    f.size = 10;
    auto small = layoutText(*font, "A", 500, 500, f);
    EXPECT_DOUBLE_EQ(small.size, 10);  // never grows
    f.autoScale = false;
    EXPECT_DOUBLE_EQ(layoutText(*font, "ABABABABAB", 50, 50, f).size, 10);
}

TEST(TextLayout, KerningShiftsThePair) {
    auto font = nestora::test::gridFont();
    TextFormat f = topLeft();
    // W lands at 10 - 3 + 1 = 8, and the last A follows 10 later because W before A has no
    // kerning. A width of 0 sets no limit, so the text stays on one line even with wrapping on.
    EXPECT_EQ(xs(layoutText(*font, "AWA", 0, 0, f)), (std::vector<double>{1, 8, 18}));
    f.kerning = false;
    EXPECT_EQ(xs(layoutText(*font, "AWA", 0, 0, f)), (std::vector<double>{1, 11, 21}));
    f.kerning = true;
    f.size = 20;
    // Size 20 doubles everything, the kerning too: 20 - 6 + 2 = 16.
    EXPECT_EQ(xs(layoutText(*font, "AW", 0, 0, f)), (std::vector<double>{2, 16}));  // scales with the size
    // Centring uses the kerned width (17 at size 10).
    TextFormat c;
    EXPECT_DOUBLE_EQ(layoutText(*font, "AW", 100, 12, c).glyphs[0].rect.x, (100 - 17) / 2.0 + 1);
}

TEST(TextLayout, DecodesCyrillicAndHandlesMissingGlyphs) {
    TextFormat f = topLeft();
    auto font = nestora::test::gridFont();
    // Each of these letters takes two bytes, so six bytes must give three glyphs spaced by
    // characters, not by bytes.
    auto cyr = layoutText(*font, "\xD0\x94\xD0\xB0\xD0\x94", 0, 0, f);  // ДаД
    ASSERT_EQ(cyr.glyphs.size(), 3u);
    EXPECT_EQ(cyr.glyphs[1].codePoint, 0x430u);
    EXPECT_EQ(cyr.glyphs[1].texture, font->glyph(0x430)->texture);
    EXPECT_EQ(xs(cyr), (std::vector<double>{1, 11, 21}));

    // A replaced character reports the code point of the question mark, not its own.
    EXPECT_EQ(lines(layoutText(*font, "AxB", 0, 0, f)), (std::vector<std::string>{"A?B"}));
    auto plain = nestora::test::gridFont(false);
    auto skipped = layoutText(*plain, "AxB", 0, 0, f);
    EXPECT_EQ(lines(skipped), (std::vector<std::string>{"AB"}));
    // With no fallback glyph the character takes up no room, so B moves up to where x would have
    // stood.
    EXPECT_EQ(xs(skipped), (std::vector<double>{1, 11}));
    auto empty = layoutText(*font, "", 100, 50, f);
    EXPECT_TRUE(empty.glyphs.empty());
    EXPECT_TRUE(empty.bounds.isEmpty());
}

TEST(TextLayout, LeadingSpacesTheLines) {
    auto font = nestora::test::gridFont();
    TextFormat f = topLeft();
    f.leading = 4;
    auto r = layoutText(*font, "A\nB\nW", 0, 0, f);
    ASSERT_EQ(r.glyphs.size(), 3u);
    EXPECT_DOUBLE_EQ(r.glyphs[1].rect.y, 12 + 4 + 2);
    EXPECT_DOUBLE_EQ(r.glyphs[2].rect.y, 2 * 16 + 2);
    // Leading goes between lines, not after the last one: three lines have two gaps, which gives
    // 44 and not 48.
    EXPECT_DOUBLE_EQ(r.textHeight, 3 * 12 + 2 * 4);
}

}  // namespace

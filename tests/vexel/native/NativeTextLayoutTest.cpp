/*
 * Checks how text is cut into lines, where the caret can stand, and that measured widths agree
 * with what is drawn. Lines come back as begin and end offsets into UTF-32 text, so the helpers
 * decode UTF-8 first and encode each slice again for comparison. The layout tests measure with a
 * fixed-width engine, which makes the expected breaks plain arithmetic; the others use
 * VectorTextEngine.
 */
#include "vexel/native/NativeTextLayout.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "tests/vexel/native/NativeTestSupport.h"
#include "vexel/runtime/TestReset.h"
#include "vexel/text/Utf8.h"
#include "vexel/text/VectorText.h"

namespace {

using vexel::NativeTextLine;
using vexel::NativeTextStyle;

// Layout offsets count code points, so a two-byte Cyrillic letter is a single step here.
std::u32string u32(const std::string& utf8) {
    const auto cps = vexel::decodeUtf8(utf8);
    return {cps.begin(), cps.end()};
}

std::vector<std::string> cut(const std::string& text, bool multiline, double wrap) {
    nativetest::FixedWidthEngine engine;
    const auto t = u32(text);
    std::vector<std::string> out;
    for (const NativeTextLine& line : vexel::layoutNativeText(t, {}, multiline, wrap, engine)) {
        out.push_back(vexel::nativeUtf8(std::u32string_view(t).substr(line.begin, line.end - line.begin)));
    }
    return out;
}

TEST(NativeTextLayoutTest, LinesBreakAtLineBreaksAndWrapAtTheLastSpaceThatFits) {
    struct Case {
        const char* what;
        std::string text;
        bool multiline;
        double wrap;
        std::vector<std::string> lines;
    };
    // The engine gives 10 units a character. At a wrap of 70, "aaa bbb" fills the line exactly and
    // the space after it hangs over the edge. At 80, "hello world" would need 110, so the break
    // goes back to the first space.
    const Case cases[] = {
        {"empty text is one empty line", "", true, 0, {""}},
        {"line breaks", "a\n\nb", true, 0, {"a", "", "b"}},
        {"a final break opens a last line", "a\n", true, 0, {"a", ""}},
        {"single line ignores breaks", "a\nb", false, 0, {"a\nb"}},
        {"wrap at spaces, the space hangs", "hello world foo", true, 80, {"hello ", "world ", "foo"}},
        {"a space exactly at the edge", "aaa bbb ccc", true, 70, {"aaa bbb ", "ccc"}},
        {"a word longer than the line is cut", "abcdefghijkl", true, 50, {"abcde", "fghij", "kl"}},
        {"Cyrillic wraps by characters, never inside one", "яяяяяя", true, 40, {"яяяя", "яя"}},
        {"wrap inside paragraphs", "ab cd\nef gh", true, 30, {"ab ", "cd", "ef ", "gh"}},
        {"a line narrower than one character still takes one", "abc", true, 5, {"a", "b", "c"}},
    };
    for (const auto& c : cases) EXPECT_EQ(cut(c.text, c.multiline, c.wrap), c.lines) << c.what;
}

TEST(NativeTextLayoutTest, CaretPlacesAreThePrefixWidthsAndTheNearestIsChosen) {
    nativetest::FixedWidthEngine engine;
    const auto text = u32("xyЖz");
    // The line covers offsets 1 to 4, "yЖz". Positions count from the line's start, but the chosen
    // caret is an offset in the whole text: 14 is nearest to 10, index 1, and adding the begin
    // gives 2. Points outside the line go to its ends.
    const NativeTextLine line{1, 4, 30};
    const auto positions = vexel::nativeCaretPositions(text, line, {}, engine);
    EXPECT_EQ(positions, (std::vector<double>{0, 10, 20, 30}));
    EXPECT_EQ(vexel::nativeNearestCaret(positions, line, -3), 1u);
    EXPECT_EQ(vexel::nativeNearestCaret(positions, line, 14), 2u);
    EXPECT_EQ(vexel::nativeNearestCaret(positions, line, 16), 3u);
    EXPECT_EQ(vexel::nativeNearestCaret(positions, line, 99), 4u);
}

class VectorTextEngineTest : public ::testing::Test {
protected:
    // Runs before the engine member is destroyed, as GoogleTest calls TearDown ahead of the
    // fixture's destructor.
    void TearDown() override { vexel::resetEverything(); }
    vexel::VectorTextEngine engine;
};

TEST_F(VectorTextEngineTest, MeasuredWidthsMatchTheDrawnLinesAndGrowWithEachCharacter) {
    NativeTextStyle style;
    style.size = 20;
    const std::string text = "Hello, мир";
    const double width = engine.lineWidth(text, style);
    auto drawn = engine.renderLine(text, style);
    ASSERT_NE(drawn, nullptr);
    EXPECT_NEAR(drawn->width(), width, 1.0);
    EXPECT_GE(engine.lineHeight(style), drawn->height() - 1);

    const auto cps = u32(text);
    const auto positions = vexel::nativeCaretPositions(cps, {0, cps.size(), width}, style, engine);
    for (size_t i = 1; i < positions.size(); ++i) EXPECT_GT(positions[i], positions[i - 1]) << i;
    // Exact equality: the caret after the last character stands where the measured line ends.
    EXPECT_EQ(positions.back(), width);

    NativeTextStyle bold = style;
    bold.bold = true;
    EXPECT_GT(engine.lineWidth(text, bold), width);
    EXPECT_EQ(engine.renderLine("", style), nullptr);
}

TEST_F(VectorTextEngineTest, AMissingFontMeasuresNothingAndDrawsNothing) {
    NativeTextStyle style;
    style.fontPath = "/nonexistent/font.ttf";
    EXPECT_EQ(engine.lineWidth("abc", style), 0);
    EXPECT_EQ(engine.renderLine("abc", style), nullptr);
    // The line height stays positive even when the font can't be read.
    EXPECT_GT(engine.lineHeight(style), 0);
}

}  // namespace

/*
 * Checks a text label that lays out its string with a registered bitmap font and draws each glyph
 * as an image of its own. The font's round metrics let glyph positions be worked out by hand and
 * compared exactly. Layout happens on demand, when the label is drawn or asked for its layout or
 * bounds, and layoutPasses() shows whether an earlier one was reused. The font registry and the
 * log sink are global, so the fixture fills them before each test and resets them after it.
 */
#include "vexel/display/TextLabel.h"

#include <gtest/gtest.h>

#include "RecordingPainter.h"
#include "tests/vexel/text/FontFixture.h"
#include "vexel/display/Stage.h"
#include "vexel/runtime/LogSink.h"
#include "vexel/runtime/TestReset.h"

namespace vexel {
namespace {

using testing::PaintCall;
using testing::RecordingPainter;

// The grid font: glyphs 8x10 at offset (1, 2), advance 10, line height 12, size 10.
class TextLabelTest : public ::testing::Test {
protected:
    void SetUp() override {
        font = nestora::test::gridFont();
        // A fatal failure in SetUp keeps the test body from running, so the tests can use font and
        // stage unchecked.
        ASSERT_TRUE(font);
        FontRegistry::registerFont("grid", font);
        setLogSink([this](const std::string& line) { logged.push_back(line); });
        stage = std::make_shared<Stage>();
    }
    void TearDown() override {
        vexel::resetEverything();  // now, while the hooks that capture the fixture are valid
    }

    std::shared_ptr<TextLabel> label(double w, double h, const std::string& text) {
        // Size 0 selects the font's own size, which is 10 here, as drawnSize() shows in the auto
        // scale test.
        auto l = std::make_shared<TextLabel>(w, h, text, "grid", 0, 0x336699);
        stage->addChild(l);
        return l;
    }
    std::vector<PaintCall> draw() {
        RecordingPainter painter;
        stage->render(painter);
        return painter.calls;
    }

    std::shared_ptr<BitmapFont> font;
    std::shared_ptr<Stage> stage;
    std::vector<std::string> logged;
};

TEST_F(TextLabelTest, GlyphsArePlacedByTheAlignmentInsideTheBox) {
    // "AB" is 20 wide and one 12-point line; the box is 100 x 50 at (5, 7).
    struct Case {
        HAlign h;
        VAlign v;
        double firstX, firstY;
    };
    // Each coordinate is box position + alignment offset + glyph offset. Centring gives (100 - 20)
    // / 2 = 40 across and (50 - 12) / 2 = 19 down; right and bottom give 100 - 20 = 80 and 50 - 12
    // = 38.
    const Case cases[] = {
        {HAlign::Left, VAlign::Top, 5 + 0 + 1, 7 + 0 + 2},
        {HAlign::Center, VAlign::Top, 5 + 40 + 1, 7 + 0 + 2},
        {HAlign::Right, VAlign::Top, 5 + 80 + 1, 7 + 0 + 2},
        {HAlign::Left, VAlign::Center, 5 + 0 + 1, 7 + 19 + 2},
        {HAlign::Center, VAlign::Center, 5 + 40 + 1, 7 + 19 + 2},
        {HAlign::Right, VAlign::Bottom, 5 + 80 + 1, 7 + 38 + 2},
        {HAlign::Left, VAlign::Bottom, 5 + 0 + 1, 7 + 38 + 2},
    };
    auto l = label(100, 50, "AB");
    l->setPosition(5, 7);
    l->setAlpha(0.5);
    for (const auto& c : cases) {
        l->setHAlign(c.h);
        l->setVAlign(c.v);
        auto calls = draw();
        ASSERT_EQ(calls.size(), 2u);
        EXPECT_EQ(calls[0].kind, "image");
        EXPECT_EQ(calls[0].stageRect, (Rect{c.firstX, c.firstY, 8, 10}));
        // The second glyph follows by the advance of 10, not by the glyph width of 8.
        EXPECT_EQ(calls[1].stageRect, (Rect{c.firstX + 10, c.firstY, 8, 10}));
        EXPECT_EQ(calls[0].texture, font->glyph(U'A')->texture.get());
        EXPECT_EQ(calls[1].texture, font->glyph(U'B')->texture.get());
        EXPECT_EQ(calls[0].tint, 0x336699u);
        EXPECT_DOUBLE_EQ(calls[0].alpha, 0.5);
        // These bounds cover the glyph images, in the label's space. With left alignment A starts
        // at 1 and B ends at 10 + 1 + 8 = 19, so the width is 18, and the height is the glyph's
        // 10, not the line's 12.
        EXPECT_EQ(l->textBounds(), (Rect{c.firstX - 5, c.firstY - 7, 18, 10}));
    }
}

TEST_F(TextLabelTest, LineBreaksAndCyrillicGoThroughTheLayout) {
    auto l = label(100, 0, "\xD0\x94\xD0\xB0\nBA");  // "Да" over "BA"
    l->setHAlign(HAlign::Left);
    auto calls = draw();
    // Two bytes of UTF-8 make one Cyrillic glyph, and the line break itself draws nothing, so
    // there are four images.
    ASSERT_EQ(calls.size(), 4u);
    EXPECT_EQ(calls[0].texture, font->glyph(0x414)->texture.get());
    EXPECT_EQ(calls[1].texture, font->glyph(0x430)->texture.get());
    EXPECT_EQ(calls[2].stageRect, (Rect{1, 12 + 2, 8, 10}));
    EXPECT_EQ(l->layout().lineCount, 2);
}

TEST_F(TextLabelTest, TheLayoutIsKeptUntilTextFormatOrBoxChange) {
    auto l = label(100, 50, "AB");
    draw();
    draw();
    EXPECT_EQ(l->layoutPasses(), 1u);

    const uint64_t v = l->contentVersion();
    l->setText("AB");
    l->setPosition(3, 3);
    l->setColor(0xFF0000);
    EXPECT_EQ(draw()[0].tint, 0xFF0000u);
    EXPECT_EQ(l->layoutPasses(), 1u) << "moving or tinting needs no layout";
    // The version rises even though the layout is kept, because a new tint changes what a cached
    // drawing should show.
    EXPECT_GT(l->contentVersion(), v);

    struct Change {
        const char* what;
        std::function<void(TextLabel&)> apply;
    };
    // The changes pile up on one label, so each has to differ from what the earlier ones left
    // behind.
    const Change changes[] = {
        {"text", [](TextLabel& t) { t.setText("BA"); }},
        {"size", [](TextLabel& t) { t.setFontSize(20); }},
        {"box", [](TextLabel& t) { t.setBoxSize(60, 50); }},
        {"h align", [](TextLabel& t) { t.setHAlign(HAlign::Right); }},
        {"v align", [](TextLabel& t) { t.setVAlign(VAlign::Bottom); }},
        {"auto scale", [](TextLabel& t) { t.setAutoScale(true); }},
        {"word wrap", [](TextLabel& t) { t.setWordWrap(false); }},
        {"kerning", [](TextLabel& t) { t.setKerning(false); }},
        {"leading", [](TextLabel& t) { t.setLeading(4); }},
        {"font", [](TextLabel& t) { t.setFontName("other"); }},
    };
    for (const auto& c : changes) {
        const uint64_t passes = l->layoutPasses();
        const uint64_t version = l->contentVersion();
        c.apply(*l);
        EXPECT_GT(l->contentVersion(), version) << c.what;
        // Only the last change uses this name. In the earlier rounds the call also shows that
        // registering a font under a name the label does not use costs it no layout.
        FontRegistry::registerFont("other", font);
        draw();
        draw();
        EXPECT_EQ(l->layoutPasses(), passes + 1) << c.what;
    }
}

TEST_F(TextLabelTest, AutoScaleShrinksTheTextIntoTheBox) {
    auto fixed = label(40, 12, "AAAAAAAA");
    fixed->setHAlign(HAlign::Left);
    EXPECT_DOUBLE_EQ(fixed->drawnSize(), 10);
    // Eight advances of 10 make 80, which is two lines of 40. They take 24 in height where the box
    // has 12.
    EXPECT_EQ(fixed->layout().lineCount, 2);  // wraps and overflows the box

    auto scaled = label(40, 12, "AAAAAAAA");
    scaled->setHAlign(HAlign::Left);
    scaled->setAutoScale(true);
    // At half size the eight advances of 5 fill the width of 40 exactly, on one line, and each
    // glyph shrinks from 8 to 4 wide.
    EXPECT_DOUBLE_EQ(scaled->drawnSize(), 5);
    EXPECT_EQ(scaled->layout().lineCount, 1);
    const Rect box = scaled->localBounds();
    for (const auto& g : scaled->layout().glyphs) {
        EXPECT_EQ(g.rect.width, 4);
        EXPECT_LE(g.rect.right(), box.right());
        EXPECT_LE(g.rect.bottom(), box.bottom());
    }
}

TEST_F(TextLabelTest, AMissingFontDrawsNothingAndLogsOnce) {
    // Built by hand because label() uses the registered font.
    auto l = std::make_shared<TextLabel>(100, 50, "AB", "absent");
    stage->addChild(l);
    EXPECT_TRUE(draw().empty());
    // New text makes the label look for its font again, yet the miss must not be logged a second
    // time.
    l->setText("BA");
    EXPECT_TRUE(draw().empty());
    EXPECT_TRUE(l->textBounds().isEmpty());
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_NE(logged[0].find("absent"), std::string::npos);

    // The font arriving later is picked up on the next frame.
    FontRegistry::registerFont("absent", font);
    // No setter runs between this reading and the check below, so the rise has to come from the
    // label finding the font while it draws.
    const uint64_t v = l->contentVersion();
    EXPECT_EQ(draw().size(), 2u);
    EXPECT_GT(l->contentVersion(), v) << "a flattened parent must see the new drawing";
}

TEST_F(TextLabelTest, AReplacedFontIsLaidOutAgain) {
    auto l = label(100, 50, "AB");
    draw();
    auto other = nestora::test::gridFont();
    // The name stays the same and only the font object behind it changes. The label has to notice
    // this while drawing, since none of its setters is called.
    FontRegistry::registerFont("grid", other);
    auto calls = draw();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].texture, other->glyph(U'A')->texture.get());
    EXPECT_EQ(l->layoutPasses(), 2u);
}

TEST_F(TextLabelTest, BoundsAreTheBoxWithZeroSidesTakenFromTheText) {
    struct Case {
        double w, h;
        Rect bounds;
    };
    // A side given as zero is measured and the other is kept: two advances make 20 across, and two
    // lines of 12 make 24 down.
    const Case cases[] = {
        {100, 50, {0, 0, 100, 50}},
        {0, 0, {0, 0, 20, 24}},  // "AB" over "A": the widest line, two lines
        {0, 50, {0, 0, 20, 50}},
        {100, 0, {0, 0, 100, 24}},
    };
    for (const auto& c : cases) {
        auto l = label(c.w, c.h, "AB\nA");
        EXPECT_EQ(l->localBounds(), c.bounds) << c.w << "x" << c.h;
        // The label stays at the stage's origin, so its bounds there equal its local ones.
        EXPECT_EQ(l->getBounds(stage.get()), c.bounds);
    }
}

TEST_F(TextLabelTest, HitsLandAnywhereInTheBox) {
    auto l = label(100, 50, "A");
    l->setPosition(10, 10);
    EXPECT_EQ(stage->hitTest({10 + 95, 10 + 45}), l.get()) << "no glyph there, still inside the box";
    // The box covers stage x 10 to 110, so 111 misses it, and the stage answers for the empty
    // spot.
    EXPECT_EQ(stage->hitTest({10 + 101, 10 + 10}), stage.get());
    l->setTouchable(false);
    EXPECT_EQ(stage->hitTest({10 + 50, 10 + 25}), stage.get());
}

TEST_F(TextLabelTest, ANonBatchableLabelIsItsOwnCachedBatch) {
    auto l = label(100, 50, "AB");
    // Such a label asks the painter for a cached drawing, just as a flattened group does.
    l->setBatchable(false);
    RecordingPainter cold;
    stage->render(cold);
    EXPECT_EQ(cold.flattenedBegins, 1);
    EXPECT_EQ(cold.flattenedEnds, 1);
    EXPECT_EQ(cold.calls.size(), 2u);

    RecordingPainter cached;
    cached.serveFlattened = true;
    stage->render(cached);
    EXPECT_EQ(cached.flattenedBegins, 1);
    // No end call follows when the painter serves its cache; it pairs only with a begin that
    // returned false.
    EXPECT_EQ(cached.flattenedEnds, 0);
    EXPECT_TRUE(cached.calls.empty());

    l->setBatchable(true);
    // The painter still offers its cache and keeps its earlier counts, so a begin count that stays
    // at 1 means the label did not ask.
    stage->render(cached);
    EXPECT_EQ(cached.flattenedBegins, 1) << "a batchable label draws into its parent's stream";
    EXPECT_EQ(cached.calls.size(), 2u);
}

TEST_F(TextLabelTest, DisposedLabelsLeaveNothingAlive) {
    const int64_t before = DisplayNode::liveCount();
    std::weak_ptr<BitmapFont> held = font;
    {
        auto l = label(100, 50, "AB");
        draw();
        FontRegistry::remove("grid");
        // The registry and the fixture have both given up the font, which leaves the label as its
        // last owner.
        font.reset();
        EXPECT_FALSE(held.expired()) << "the layout keeps its font while shown";
        // l is still in scope, so the font is released by the disposal and not by the label's
        // destructor.
        l->removeFromParent(true);
        EXPECT_TRUE(held.expired()) << "a disposed label lets its font go";
    }
    EXPECT_EQ(DisplayNode::liveCount(), before);
}

}  // namespace
}  // namespace vexel

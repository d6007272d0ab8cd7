/*
 * Checks a text label that rasterises its whole string into one texture and draws it as a single
 * image. The fixture puts labels on a stage; a test renders the stage into a recording painter and
 * compares the calls with the label's own counters, bounds and pixels. Several tests hinge on
 * renderPasses(), which has to rise when the pixels must change and stay put when only their
 * placement does. The log sink captures the fixture, so global state is reset before the fixture
 * goes away.
 */
#include "vexel/display/RasterTextLabel.h"

#include <gtest/gtest.h>

#include "RecordingPainter.h"
#include "vexel/display/Stage.h"
#include "vexel/runtime/LogSink.h"
#include "vexel/runtime/TestReset.h"

namespace vexel {
namespace {

using testing::PaintCall;
using testing::RecordingPainter;

class RasterTextLabelTest : public ::testing::Test {
protected:
    void SetUp() override {
        setLogSink([this](const std::string& line) { logged.push_back(line); });
        stage = std::make_shared<Stage>();
    }
    void TearDown() override {
        vexel::resetEverything();  // now, while the hooks that capture the fixture are valid
    }

    // The stage shares ownership with the returned pointer, so a label lives on until both have
    // let go of it.
    std::shared_ptr<RasterTextLabel> label(int w, int h, const std::string& text) {
        auto l = std::make_shared<RasterTextLabel>(w, h, text, VectorText::latinFontPath(), 20, 0x00FF00);
        stage->addChild(l);
        return l;
    }
    // A fresh painter for each call keeps the result to one frame. The texture pointers in it are
    // raw and do not keep a texture alive.
    std::vector<PaintCall> draw() {
        RecordingPainter painter;
        stage->render(painter);
        return painter.calls;
    }

    std::shared_ptr<Stage> stage;
    std::vector<std::string> logged;
};

// Columns and rows of a label's drawing that hold ink, in the label's space.
struct Ink {
    // The edges start inverted, so the first inked pixel sets all four through min and max. A
    // drawing without ink leaves left greater than right.
    double left = 1e9, right = -1e9, top = 1e9, bottom = -1e9;
};

Ink inkOf(const RasterTextLabel& l) {
    Ink ink;
    // Held in a local so that the pixels p refers to stay alive during the scan.
    const std::shared_ptr<Texture> texture = l.texture();
    const PixelBuffer& p = texture->source()->pixels();
    const Rect at = l.imageRect();
    for (int y = 0; y < p.height; ++y) {
        for (int x = 0; x < p.width; ++x) {
            // Alpha below half counts as empty, so the faint antialiased rim of a glyph does not
            // widen the result.
            if (p.at(x, y)[3] < 128) continue;
            ink.left = std::min(ink.left, at.x + x);
            // Right and bottom are exclusive edges: a lone inked pixel at x = 3 of an image placed
            // at -2 gives left 1 and right 2.
            ink.right = std::max(ink.right, at.x + x + 1);
            ink.top = std::min(ink.top, at.y + y);
            ink.bottom = std::max(ink.bottom, at.y + y + 1);
        }
    }
    return ink;
}

TEST_F(RasterTextLabelTest, TextIsDrawnOnceUntilSomethingChanges) {
    auto l = label(200, 60, "Hello");
    auto first = draw();
    auto second = draw();
    ASSERT_EQ(first.size(), 1u);
    ASSERT_EQ(second.size(), 1u);
    EXPECT_EQ(first[0].kind, "image");
    EXPECT_EQ(first[0].texture, second[0].texture);
    EXPECT_EQ(l->renderPasses(), 1u);

    // The text is the same and the width stays 200. Position, vertical alignment and box height
    // move the finished image without touching its pixels.
    l->setText("Hello");
    l->setPosition(30, 40);
    l->setVAlign(VAlign::Top);
    l->setBoxSize(200, 90);
    auto moved = draw();
    EXPECT_EQ(l->renderPasses(), 1u) << "placement changes reuse the drawing";
    EXPECT_EQ(moved[0].texture, first[0].texture);
    // The label is unscaled at stage y 40, so the image lands at 40 plus its own offset inside the
    // label.
    EXPECT_EQ(moved[0].stageRect.y, 40 + l->imageRect().y);

    // Held, so the new drawing's texture cannot take the old one's address once it is freed
    // (an optimised build without the sanitizer's quarantine reuses it at once).
    const auto firstTexture = l->texture();
    ASSERT_EQ(firstTexture.get(), first[0].texture);
    const uint64_t v = l->contentVersion();
    l->setText("Goodbye");
    EXPECT_GT(l->contentVersion(), v);
    auto changed = draw();
    // A second frame after the change shows that the new drawing is reused too: the count goes
    // from 1 to 2, not 3.
    draw();
    EXPECT_EQ(l->renderPasses(), 2u);
    ASSERT_EQ(changed.size(), 1u);
    EXPECT_NE(changed[0].texture, firstTexture.get());
}

TEST_F(RasterTextLabelTest, EveryStyleChangeDrawsAgain) {
    auto l = label(200, 60, "Hello");
    // The changes pile up on one label, so each entry has to differ from the state left by those
    // before it. An entry that sets a value already in place would add no pass and fail.
    const std::pair<const char*, std::function<void(RasterTextLabel&)>> changes[] = {
        {"size", [](RasterTextLabel& t) { t.setFontSize(30); }},
        {"colour", [](RasterTextLabel& t) { t.setColor(0xFF0000); }},
        {"bold", [](RasterTextLabel& t) { t.setBold(true); }},
        {"shadow", [](RasterTextLabel& t) { t.setShadow(TextShadow{}); }},
        {"glow", [](RasterTextLabel& t) { t.setGlow(TextGlow{}); }},
        {"h align", [](RasterTextLabel& t) { t.setHAlign(HAlign::Right); }},
        {"box width", [](RasterTextLabel& t) { t.setBoxSize(150, 60); }},
        {"font", [](RasterTextLabel& t) { t.setFontPath(VectorText::latinFontPath(true)); }},
    };
    // The first drawing is made up front, so its pass is not charged to the first change.
    draw();
    for (const auto& [what, apply] : changes) {
        const uint64_t passes = l->renderPasses();
        apply(*l);
        draw();
        draw();
        EXPECT_EQ(l->renderPasses(), passes + 1) << what;
    }
}

TEST_F(RasterTextLabelTest, TheImageIsPlacedByTheAlignmentInsideTheBox) {
    constexpr int W = 240, H = 100;
    auto l = label(W, H, "Hi");
    struct Case {
        HAlign h;
        VAlign v;
    };
    const Case cases[] = {
        {HAlign::Left, VAlign::Top}, {HAlign::Center, VAlign::Center}, {HAlign::Right, VAlign::Bottom}};
    for (const auto& c : cases) {
        l->setHAlign(c.h);
        l->setVAlign(c.v);
        // No frame is drawn in this test, so the getters have to bring the drawing up to date
        // themselves after the alignment changes.
        const Rect text = l->textBounds();
        const Ink ink = inkOf(*l);
        switch (c.h) {
            case HAlign::Left:
                // A glyph may stand slightly off its origin, so the ink gets a few pixels of
                // slack, while the text rectangle below is checked exactly.
                EXPECT_LT(ink.left, 4);
                break;
            case HAlign::Center:
                EXPECT_NEAR((ink.left + ink.right) / 2, W / 2.0, 2);
                break;
            case HAlign::Right:
                EXPECT_GT(ink.right, W - 4);
                break;
        }
        switch (c.v) {
            case VAlign::Top:
                EXPECT_EQ(text.y, 0);
                break;
            case VAlign::Center:
                // Both halves are cut to whole numbers before subtracting: a text height of 25
                // gives 50 - 12 = 38, where (100 - 25) / 2 would give 37.5.
                EXPECT_EQ(text.y, H / 2 - static_cast<int>(text.height) / 2);
                break;
            case VAlign::Bottom:
                EXPECT_EQ(text.bottom(), H);
                break;
        }
        EXPECT_GE(ink.top, text.y);
        EXPECT_LE(ink.bottom, text.bottom());
        EXPECT_LE(ink.right, W);
    }
}

TEST_F(RasterTextLabelTest, EffectsGrowTheImageButNotTheTextPlace) {
    auto plain = label(200, 80, "Hi");
    auto glowing = label(200, 80, "Hi");
    glowing->setGlow(TextGlow{0xFFFFFF, 1, 10, 10});
    EXPECT_EQ(glowing->textBounds(), plain->textBounds());
    const Rect image = glowing->imageRect();
    // A negative x means the image begins left of the box, so the glow is not cut off at the box
    // edge.
    EXPECT_LT(image.x, 0);
    EXPECT_LT(image.y, plain->textBounds().y);
    EXPECT_GT(image.width, plain->imageRect().width);
    EXPECT_EQ(glowing->localBounds(), (Rect{0, 0, 200, 80})) << "the glow reaches outside the box";
}

TEST_F(RasterTextLabelTest, AZeroBoxTakesTheTextSize) {
    auto l = label(0, 0, "Hello");
    const Rect text = l->textBounds();
    EXPECT_EQ(text.x, 0);
    EXPECT_EQ(text.y, 0);
    EXPECT_GT(text.width, 30);
    EXPECT_EQ(l->localBounds(), (Rect{0, 0, text.width, text.height}));
    // One unit inside the far corner hits and one unit past the right edge misses, so the touch
    // area follows the measured text, not the zero size passed in.
    EXPECT_EQ(l->hitTest({text.width - 1, text.height - 1}), l.get());
    EXPECT_EQ(l->hitTest({text.width + 1, 1}), nullptr);
}

TEST_F(RasterTextLabelTest, AFontThatCannotBeOpenedDrawsNothingAndIsNotRetriedEachFrame) {
    auto l = label(100, 40, "Hello");
    l->setFontPath("/nonexistent/font.ttf");
    EXPECT_TRUE(draw().empty());
    EXPECT_TRUE(draw().empty());
    // The failed attempt counts as the one pass. Its outcome is remembered, so the second frame
    // neither tries again nor logs again.
    EXPECT_EQ(l->renderPasses(), 1u);
    EXPECT_EQ(logged.size(), 1u);
    EXPECT_EQ(l->localBounds(), (Rect{0, 0, 100, 40}));

    // Setting another path drops the remembered failure, and the label draws again.
    l->setFontPath(VectorText::latinFontPath());
    EXPECT_EQ(draw().size(), 1u);
}

TEST_F(RasterTextLabelTest, AnEmptyTextDrawsNothing) {
    auto l = label(100, 40, "");
    EXPECT_TRUE(draw().empty());
    // Empty text does not even start a pass, unlike a font that fails to open, which costs one.
    EXPECT_EQ(l->renderPasses(), 0u);
    EXPECT_FALSE(l->texture());
}

TEST_F(RasterTextLabelTest, JapaneseTextIsDrawn) {
    std::string error;
    auto path = VectorText::japaneseFontPath(&error);
    // The font comes from the machine running the test, so its absence skips the test instead of
    // failing it.
    if (!path) GTEST_SKIP() << error;
    auto l = label(300, 60, "\xE3\x81\x93\xE3\x82\x93\xE3\x81\xAB\xE3\x81\xA1\xE3\x81\xAF");  // five kana
    l->setFontPath(*path);
    l->setFontSize(30);
    const Ink ink = inkOf(*l);
    // Five full-width glyphs at size 30 advance about 150, so asking for more than 120 leaves room
    // for the blank margins at both ends.
    EXPECT_GT(ink.right - ink.left, 4 * 30) << "full-width glyphs, not the boxes of a font without them";
}

TEST_F(RasterTextLabelTest, DisposalReleasesTheTextureAndTheNode) {
    // The fixture's stage exists already, so it is part of both counts and cancels out.
    const int64_t before = DisplayNode::liveCount();
    std::weak_ptr<Texture> texture;
    {
        auto l = label(100, 40, "Hello");
        draw();
        texture = l->texture();
        ASSERT_FALSE(texture.expired());
        l->removeFromParent(true);
        // l still owns the label here, so the texture goes because of the disposal and not because
        // the label was destroyed.
        EXPECT_TRUE(texture.expired()) << "a disposed label keeps no drawing";
    }
    EXPECT_EQ(DisplayNode::liveCount(), before);
}

}  // namespace
}  // namespace vexel

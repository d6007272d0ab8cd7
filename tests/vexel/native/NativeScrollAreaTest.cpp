/*
 * Checks how a scroll area lays out its text, limits its scroll position, follows appended text
 * and reacts to the wheel and to drags. Most numbers follow from one geometry: an area 100 high
 * shows 92 pixels of text at 16 per line, so 20 lines can scroll by 228. Input goes through the
 * stage in stage coordinates, while the thumb and track are given in the area's own, so tests add
 * the area's position.
 */
#include "vexel/native/NativeScrollArea.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "tests/vexel/native/NativeTestSupport.h"
#include "vexel/native/NativeStage.h"

namespace {

using vexel::NativePointerKind;
using vexel::NativeScrollArea;
using vexel::NativeStage;

// Puts a newline between lines but none after the last, so lines(20) makes 20 lines and not a 21st
// empty one. A count of zero gives an empty string.
std::string lines(int count, const std::string& prefix = "line") {
    std::string out;
    for (int i = 0; i < count; ++i) out += prefix + std::to_string(i) + (i + 1 < count ? "\n" : "");
    return out;
}

class NativeScrollAreaTest : public ::testing::Test {
protected:
    nativetest::NativeFakes fakes;
    NativeStage stage{400, 300};
    // 100 high: 92 pixels of text between the paddings, 16 per line.
    std::shared_ptr<NativeScrollArea> area = std::make_shared<NativeScrollArea>(200, 100);

    void SetUp() override {
        area->x = 50;
        area->y = 50;
        stage.addChild(area);
    }
};

TEST_F(NativeScrollAreaTest, ScrollingIsClampedToTheText) {
    area->setText(lines(20));
    ASSERT_EQ(area->lineCount(), 20u);
    EXPECT_EQ(area->maxScrollY(), 20 * 16 - 92);
    struct Case {
        double to, expected;
    };
    // The range is 0 to 320 - 92 = 228: -5 is raised to 0, 100 stays and 1000 is cut to 228.
    for (const Case c : {Case{-5, 0}, Case{100, 100}, Case{1000, 228}}) {
        area->setScrollY(c.to);
        EXPECT_EQ(area->scrollY(), c.expected) << c.to;
    }
    // One line of 16 pixels fits into 92, so the range shrinks to nothing and the old position of
    // 228 has to be pulled back to 0.
    area->setText("short");
    EXPECT_EQ(area->scrollY(), 0);
    area->setScrollY(50);
    EXPECT_EQ(area->scrollY(), 0);
    EXPECT_FALSE(area->scrollBarShown());
}

TEST_F(NativeScrollAreaTest, AppendingKeepsAViewAtTheEndAtTheEndAndLeavesOtherViewsWhereTheyAre) {
    // An empty area counts as being at its end, so even the first append scrolls down.
    area->appendText(lines(20));
    EXPECT_TRUE(area->atEnd());
    EXPECT_EQ(area->scrollY(), 228);
    area->appendText("\nmore");
    EXPECT_EQ(area->scrollY(), 228 + 16);
    area->setScrollY(10);
    area->appendText("\nand more");
    EXPECT_EQ(area->scrollY(), 10);
    area->scrollToEnd();
    EXPECT_EQ(area->scrollY(), area->maxScrollY());
}

TEST_F(NativeScrollAreaTest, TextAddedInPiecesIsLaidOutAsTheWholeText) {
    const std::string words = "alpha beta gamma delta epsilon zeta eta theta iota kappa lambda mu\nnu xi";
    // The cuts fall inside "alpha" (3), at the start of "delta" (17) and "theta" (40), and just
    // after the newline (67), so wrapping has to resume from each kind of place.
    for (size_t cut : {size_t{3}, size_t{17}, size_t{40}, size_t{67}}) {
        NativeScrollArea pieces(120, 100), whole(120, 100);
        whole.setText(words);
        pieces.appendText(words.substr(0, cut));
        pieces.appendText(words.substr(cut));
        EXPECT_EQ(pieces.text(), words);
        ASSERT_EQ(pieces.lineCount(), whole.lineCount()) << cut;
        // The newline alone makes two lines; more than two shows that words were wrapped as well.
        EXPECT_GT(whole.lineCount(), 2u);
        for (size_t i = 0; i < whole.lineCount(); ++i) {
            EXPECT_EQ(pieces.lines()[i].begin, whole.lines()[i].begin) << cut << " line " << i;
            EXPECT_EQ(pieces.lines()[i].end, whole.lines()[i].end) << cut << " line " << i;
        }
    }
}

TEST_F(NativeScrollAreaTest, TheWheelAndDraggingScroll) {
    area->setText(lines(20));
    stage.handlePointer({NativePointerKind::Wheel, 100, 100, -1, 0});
    EXPECT_EQ(area->scrollY(), 3 * 16);
    // Five notches would go back 240 pixels from 48, so the position stops at 0.
    stage.handlePointer({NativePointerKind::Wheel, 100, 100, 5, 0});
    EXPECT_EQ(area->scrollY(), 0);

    // Dragging the text up by 30 pixels shows 30 pixels further down.
    stage.handlePointer({NativePointerKind::Down, 100, 120, 0, 0});
    stage.handlePointer({NativePointerKind::Move, 100, 90, 0, 0});
    stage.handlePointer({NativePointerKind::Move, 300, 60, 0, 0});  // the drag goes on outside the area
    stage.handlePointer({NativePointerKind::Up, 300, 60, 0, 0});
    EXPECT_EQ(area->scrollY(), 60);

    // Dragging the thumb over its whole free run scrolls over the whole text.
    area->setScrollY(0);
    // The thumb is placed relative to the area; two pixels in from its corner is a point surely on
    // it.
    const auto thumb = area->scrollBarThumb();
    // The thumb's top can travel the track's height less its own, and that distance stands for the
    // whole scroll range.
    const double room = area->scrollBarTrack().height - thumb.height;
    const double thumbX = area->x + thumb.x + 2, thumbY = area->y + thumb.y + 2;
    stage.handlePointer({NativePointerKind::Down, thumbX, thumbY, 0, 0});
    stage.handlePointer({NativePointerKind::Move, thumbX, thumbY + room / 2, 0, 0});
    EXPECT_NEAR(area->scrollY(), area->maxScrollY() / 2, 0.01);
    stage.handlePointer({NativePointerKind::Move, thumbX, thumbY + room * 3, 0, 0});
    stage.handlePointer({NativePointerKind::Up, thumbX, thumbY + room * 3, 0, 0});
    EXPECT_EQ(area->scrollY(), area->maxScrollY());
    EXPECT_EQ(area->scrollBarThumb().bottom(), area->scrollBarTrack().bottom());

    // A press on the track above the thumb goes back one view.
    stage.handlePointer({NativePointerKind::Down, thumbX, area->y + 2, 0, 0});
    stage.handlePointer({NativePointerKind::Up, thumbX, area->y + 2, 0, 0});
    EXPECT_EQ(area->scrollY(), area->maxScrollY() - 92);
}

TEST_F(NativeScrollAreaTest, OnlyTheLinesInViewAreDrawn) {
    area->setText(lines(200));
    area->setScrollY(16 * 100);
    nativetest::RecordingPainter painter(*fakes.engine);
    stage.render(painter);
    ASSERT_FALSE(fakes.engine->rendered.empty());
    EXPECT_LE(fakes.engine->rendered.size(), 9u);
    EXPECT_EQ(fakes.engine->rendered.front(), "line99");  // the one half above the view
    const size_t drawn = fakes.engine->rendered.size();
    stage.render(painter);
    EXPECT_EQ(fakes.engine->rendered.size(), drawn);  // kept while in view
}

}  // namespace

/*
 * Renders small element trees into a recording painter and compares the calls, in order, with
 * expected text lines. Each recorded call becomes one string with its kind, any text and its
 * rectangle in whole stage pixels, so a failure reads as a list of drawing steps. Colour and alpha
 * are not in the strings; tests read them from the painter's calls, which keep the same indexes.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/vexel/native/NativeTestSupport.h"
#include "vexel/native/NativeButton.h"
#include "vexel/native/NativeImage.h"
#include "vexel/native/NativeLabel.h"
#include "vexel/native/NativeScrollArea.h"
#include "vexel/native/NativeShape.h"
#include "vexel/native/NativeStage.h"

namespace {

using nativetest::PaintCall;
using vexel::Rect;

std::string describe(const PaintCall& c) {
    // Indexed by the kind's enum value, so the order here must match the enumerators of
    // PaintCall::Kind.
    const char* kinds[] = {"fill", "text", "triangles", "clip", "unclip"};
    std::string out = kinds[c.kind];
    if (c.kind == PaintCall::Text) out += " " + c.text;
    if (c.kind != PaintCall::PopClip) {
        // The casts drop fractions, which also hides the tiny excess size that recorded triangle
        // boxes carry.
        out += " " + std::to_string(static_cast<int>(c.rect.x)) + "," +
               std::to_string(static_cast<int>(c.rect.y)) + " " +
               std::to_string(static_cast<int>(c.rect.width)) + "x" +
               std::to_string(static_cast<int>(c.rect.height));
    }
    return out;
}

class NativeStageRenderTest : public ::testing::Test {
protected:
    nativetest::NativeFakes fakes;
    vexel::NativeStage stage{400, 300};
    // Needs the engine that fakes creates, so it has to be declared after fakes.
    nativetest::RecordingPainter painter{*fakes.engine};

    // Clears the calls first, so both the result and painter.calls describe a single render.
    std::vector<std::string> drawn() {
        painter.calls.clear();
        stage.render(painter);
        std::vector<std::string> out;
        for (const auto& c : painter.calls) out.push_back(describe(c));
        return out;
    }
};

TEST_F(NativeStageRenderTest, ElementsAreDrawnInChildOrderAndTheScrollAreaClipsItsText) {
    auto dim = std::make_shared<vexel::NativeShape>();
    dim->fillRect({0, 0, 400, 300}, 0xFFFFFF, 0.5);
    stage.addChild(dim);

    auto panel = std::make_shared<vexel::NativeContainer>();
    panel->x = panel->y = 10;
    panel->alpha = 0.5;
    auto title = std::make_shared<vexel::NativeLabel>("Log");
    title->x = title->y = 5;
    panel->addChild(title);
    auto hidden = std::make_shared<vexel::NativeShape>();
    hidden->fillRect({0, 0, 10, 10}, 0xFF0000);
    hidden->visible = false;
    panel->addChild(hidden);
    stage.addChild(panel);

    auto area = std::make_shared<vexel::NativeScrollArea>(200, 100);
    area->x = 20;
    area->y = 40;
    area->setBorder(std::nullopt);
    area->setText("a\nb");
    stage.addChild(area);

    auto button = std::make_shared<vexel::NativeButton>("OK", 40, 20);
    button->x = 300;
    button->y = 250;
    stage.addChild(button);
    auto graph =
        std::make_shared<vexel::NativeImage>(vexel::Texture::fromPixels(vexel::PixelBuffer(70, 50), "graph"));
    graph->x = 0;
    graph->y = 200;
    stage.addChild(graph);

    // The title is at 10 + 5 + 2 = 17 both ways. "OK" is bold, 2 x 12 = 24 wide, and centred in
    // the button: x is 300 + (40 - 24) / 2 = 308 and y is 250 + (20 - 16) / 2 = 252. The hidden
    // shape leaves no call.
    EXPECT_EQ(drawn(), (std::vector<std::string>{
                           "fill 0,0 400x300",
                           "text Log 17,17 30x16",  // the label's padding inside the panel
                           "fill 20,40 200x100",    // the area's background
                           "clip 20,40 190x100",    // its text, left of the bar
                           "text a 24,44 10x16", "text b 24,60 10x16", "unclip",
                           "triangles 300,250 40x20",  // the button, its outline, its label
                           "triangles 300,250 40x20", "text OK 308,252 24x16",
                           "text ? 0,200 70x50",  // a picture
                       }));
    EXPECT_DOUBLE_EQ(painter.calls[0].alpha, 0.5);
    EXPECT_DOUBLE_EQ(painter.calls[1].alpha, 0.5);  // the panel's alpha reaches its children
    EXPECT_EQ(painter.calls[1].rgb, 0x000000u);

    // Scrolled, the lines move up under the same clip, and the bar is drawn beside them.
    std::string many;
    for (int i = 0; i < 12; ++i) many += "l" + std::to_string(i) + "\n";
    area->setText(many);
    // Line l0 moves from y 44 to 36 and still reaches below the clip's top at 40. Line l6 is at 44
    // + 96 - 8 = 132; l7 would start at 148, past the clip's end at 140.
    area->setScrollY(8);
    dim->visible = false;
    panel->visible = false;
    button->removeFromParent();
    graph->visible = false;
    // With the others hidden or removed, the first call is the area's background and the clip
    // comes second.
    const auto calls = drawn();
    ASSERT_GE(calls.size(), 4u);
    EXPECT_EQ(calls[1], "clip 20,40 190x100");
    EXPECT_EQ(calls[2], "text l0 24,36 20x16");
    const auto unclip = std::find(calls.begin(), calls.end(), "unclip");
    ASSERT_NE(unclip, calls.end());
    EXPECT_EQ(*(unclip - 1), "text l6 24,132 20x16");    // the last line that reaches into the view
    EXPECT_EQ(*(unclip + 1), "fill 210,40 10x100");      // the bar's track
    EXPECT_EQ((unclip + 2)->substr(0, 9), "triangles");  // and its thumb
    EXPECT_EQ(unclip + 3, calls.end());
}

TEST_F(NativeStageRenderTest, AHiddenStageDrawsNothing) {
    auto dim = std::make_shared<vexel::NativeShape>();
    dim->fillRect({0, 0, 10, 10}, 0);
    stage.addChild(dim);
    stage.visible = false;
    EXPECT_TRUE(drawn().empty());
}

TEST_F(NativeStageRenderTest, ShapesKeepToTheirRectangles) {
    auto shape = std::make_shared<vexel::NativeShape>();
    shape->x = 100;
    shape->y = 100;
    shape->scaleX = 2;
    shape->fillRoundRect({0, 0, 50, 20}, 6, 0x002244, 0.6);
    shape->strokeRect({0, 30, 50, 20}, 2, 0x00FF00);
    shape->line({0, 60}, {50, 60}, 4, 0xFF0000);
    stage.addChild(shape);
    // Bounds are in the shape's own units, so scaleX does not count. The line at y 60 is 4 thick
    // and reaches down to 62.
    EXPECT_EQ(shape->localBounds(), (Rect{0, 0, 50, 62}));
    const auto calls = drawn();
    // Widths and x offsets double with scaleX. The outline's sides are 2 x 2 = 4 wide and 20 - 2 -
    // 2 = 16 high between its top and bottom, and the right one starts at 100 + (50 - 2) x 2 =
    // 196.
    EXPECT_EQ(calls, (std::vector<std::string>{
                         "triangles 100,100 100x20",
                         "fill 100,130 100x2",
                         "fill 100,148 100x2",
                         "fill 100,132 4x16",
                         "fill 196,132 4x16",
                         "triangles 100,158 100x4",
                     }));
    EXPECT_EQ(painter.calls[0].rgb, 0x002244u);
    // Triangle alpha is recorded from a byte, so it is compared with a tolerance.
    EXPECT_NEAR(painter.calls[0].alpha, 0.6, 0.01);
}

}  // namespace

/*
 * Drives a button and a check box with pointer input sent to the stage, then checks the state and
 * callbacks they end up with. Each test puts one control on the stage, sends presses, moves and
 * releases in stage coordinates and reads the control back. Text measures come from the installed
 * fakes, so label widths and hit areas are fixed numbers.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "tests/vexel/native/NativeTestSupport.h"
#include "vexel/native/NativeButton.h"
#include "vexel/native/NativeCheckBox.h"
#include "vexel/native/NativeStage.h"

namespace {

using vexel::NativeButton;
using vexel::NativeCheckBox;
using vexel::NativePointerKind;
using vexel::NativeStage;

class NativeControlsTest : public ::testing::Test {
protected:
    // Declared before the stage so that the fakes are installed first and taken out only after the
    // stage is gone.
    nativetest::NativeFakes fakes;
    NativeStage stage{400, 300};

    void pointer(NativePointerKind kind, double x, double y) { stage.handlePointer({kind, x, y, 0, 0}); }
    // The Move takes the pointer to the release point first, so a control can notice it leaving or
    // arriving before the Up.
    void click(double downX, double downY, double upX, double upY) {
        pointer(NativePointerKind::Down, downX, downY);
        pointer(NativePointerKind::Move, upX, upY);
        pointer(NativePointerKind::Up, upX, upY);
    }
};

TEST_F(NativeControlsTest, AButtonClicksOnlyWhenPressedAndReleasedOnIt) {
    auto button = std::make_shared<NativeButton>("Copy", 80, 24);
    button->x = 100;
    button->y = 100;
    stage.addChild(button);
    int clicks = 0;
    button->onClick = [&] { ++clicks; };
    struct Case {
        double downX, upX;
        bool enabled;
        int clicks;
    };
    const Case cases[] = {
        {110, 170, true, 1},   // press and release on it
        {110, 250, true, 0},   // released outside
        {50, 110, true, 0},    // pressed outside, released on it
        {110, 120, false, 0},  // disabled
    };
    // The button covers x 100 to 180 and y 100 to 124. At height 110 only x decides: 170 is on it,
    // 250 and 50 are not.
    for (const auto& c : cases) {
        clicks = 0;
        button->enabled = c.enabled;
        click(c.downX, 110, c.upX, 110);
        EXPECT_EQ(clicks, c.clicks) << c.downX << " -> " << c.upX;
        EXPECT_FALSE(button->pressed());
    }
}

TEST_F(NativeControlsTest, AButtonLooksPressedWhileHeldAndHoveredWhileThePointerIsOverIt) {
    auto button = std::make_shared<NativeButton>("Close", 80, 24);
    stage.addChild(button);
    pointer(NativePointerKind::Move, 10, 10);
    EXPECT_TRUE(button->hovered());
    pointer(NativePointerKind::Down, 10, 10);
    EXPECT_TRUE(button->pressed());
    pointer(NativePointerKind::Move, 200, 10);
    EXPECT_FALSE(button->hovered());
    EXPECT_TRUE(button->pressed());  // still held, released elsewhere: no click
    pointer(NativePointerKind::Up, 200, 10);
    EXPECT_FALSE(button->pressed());

    // A press whose release was lost is let go by the next press, without a click.
    int clicks = 0;
    button->onClick = [&] { ++clicks; };
    pointer(NativePointerKind::Down, 10, 10);
    pointer(NativePointerKind::Down, 300, 200);
    EXPECT_FALSE(button->pressed());
    // The second press landed away from the button, so this release over it has no press there to
    // complete.
    pointer(NativePointerKind::Up, 10, 10);
    EXPECT_EQ(clicks, 0);
}

TEST_F(NativeControlsTest, ACheckBoxTogglesOnEachClickAndReportsTheNewState) {
    auto box = std::make_shared<NativeCheckBox>("MY SMART", false);
    box->x = 20;
    box->y = 20;
    stage.addChild(box);
    std::vector<bool> changes;
    box->onChange = [&](bool on) { changes.push_back(on); };
    // The label is part of the box: 14 + 6 + 8 characters of 10 pixels, plus padding.
    const double labelX = 20 + NativeCheckBox::kBoxSize + NativeCheckBox::kGap + 50;
    click(25, 25, 25, 25);
    EXPECT_TRUE(box->checked());
    click(labelX, 25, labelX, 25);
    EXPECT_FALSE(box->checked());
    click(25, 25, 300, 25);  // released outside
    EXPECT_FALSE(box->checked());
    box->setChecked(true);  // set by the program: no report
    // The two completed clicks reported; the release outside and the call from the program did
    // not.
    EXPECT_EQ(changes, (std::vector<bool>{true, false}));
    box->enabled = false;
    click(25, 25, 25, 25);
    // The value is still the one the program set: the click on the disabled box left it alone.
    EXPECT_TRUE(box->checked());
}

}  // namespace

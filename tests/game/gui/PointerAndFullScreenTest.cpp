/*
 * Drives a bare native stage with hand-made pointer events and reads back its pointer shape and
 * display state. The code under test finds the stage through the global Config::stage, which SetUp
 * creates anew for each test. The full screen tests follow a two-step path: a press only arms the
 * handler, and the next release seen by the stage does the switching. The debug button is tested
 * the same way, by moving the pointer on and off it.
 */
#include <gtest/gtest.h>

#include "game/gui/buttons/DebugButton.h"
#include "game/gui/vexel/FullscreenButtonHandler.h"
#include "game/gui/vexel/VexelMouseCursor.h"
#include "game/mobile/Config.h"
#include "vexel/native/NativeStage.h"
#include "vexel/runtime/TestReset.h"

namespace nestora {
namespace {

using vexel::NativePointerKind;
using vexel::PointerShape;
using vexel::StageDisplayState;

class PointerAndFullScreenTest : public ::testing::Test {
protected:
    void SetUp() override { Config::stage = std::make_shared<vexel::NativeStage>(768, 1024); }
    void TearDown() override {
        vexel::resetEverything();  // now, while the hooks that capture the fixture are valid
    }
    // Feeds an event in at the stage's entry point, so hit testing and listeners run as they do
    // for real input. The position matters only to tests that aim at a node.
    void pointer(NativePointerKind kind, double x = 10, double y = 10) {
        Config::stage->handlePointer({kind, x, y, 0, 0});
    }
};

TEST_F(PointerAndFullScreenTest, CursorSwitchesBetweenHandAndArrow) {
    VexelMouseCursor::mouseHover();
    EXPECT_EQ(Config::stage->pointerShape(), PointerShape::Hand);
    VexelMouseCursor::mouseOver();
    EXPECT_EQ(Config::stage->pointerShape(), PointerShape::Arrow);
    Config::stage.reset();
    VexelMouseCursor::mouseHover();  // no stage: nothing to switch
}

TEST_F(PointerAndFullScreenTest, FullScreenSwitchesOnceAtTheNextRelease) {
    // The press alone changes nothing on the stage; it leaves the handler armed until a release
    // arrives.
    FullscreenButtonHandler::onFullscreenBtnPressed();
    EXPECT_TRUE(FullscreenButtonHandler::isArmed());
    pointer(NativePointerKind::Move);
    pointer(NativePointerKind::Down);
    EXPECT_EQ(Config::stage->displayState(), StageDisplayState::Normal) << "not before the release";
    // Two armed switches would cancel each other out, Normal to FullScreen and back. Finding
    // FullScreen after the release proves that the repeated press did not add a second one.
    FullscreenButtonHandler::onFullscreenBtnPressed();  // a second press before the release
    pointer(NativePointerKind::Up, 500, 900);           // released anywhere
    EXPECT_EQ(Config::stage->displayState(), StageDisplayState::FullScreen);
    EXPECT_FALSE(FullscreenButtonHandler::isArmed());
    // A release with nothing armed must leave the state alone, so the handler may not go on
    // reacting after its one switch.
    pointer(NativePointerKind::Up);
    EXPECT_EQ(Config::stage->displayState(), StageDisplayState::FullScreen) << "switched once";

    // The same press and release also lead back, since the switch goes to the opposite of the
    // current state.
    FullscreenButtonHandler::onFullscreenBtnPressed();
    pointer(NativePointerKind::Up);
    EXPECT_EQ(Config::stage->displayState(), StageDisplayState::Normal);
}

TEST_F(PointerAndFullScreenTest, ExitFullscreenLeavesItOnlyOffMobile) {
    struct Case {
        bool mobile;
        StageDisplayState before, after;
    };
    // The mobile row starts in full screen and must stay there. The last row checks that leaving
    // is harmless when the stage is already normal.
    const std::vector<Case> cases = {
        {true, StageDisplayState::FullScreen, StageDisplayState::FullScreen},
        {false, StageDisplayState::FullScreen, StageDisplayState::Normal},
        {false, StageDisplayState::Normal, StageDisplayState::Normal},
    };
    for (const auto& c : cases) {
        Config::isMobile = c.mobile;
        // Each row sets its own starting state, so the result of the row before does not leak into
        // it.
        Config::stage->setDisplayState(c.before);
        FullscreenButtonHandler::exitFullscreen();
        EXPECT_EQ(Config::stage->displayState(), c.after) << (c.mobile ? "mobile" : "desktop layouts");
    }
}

TEST_F(PointerAndFullScreenTest, DebugButtonUnderlinesWhileHoveredAndShowsTheHandInButtonMode) {
    auto button = std::make_shared<DebugButton>("Win 1", 100, 40);
    button->name = "Win 1";
    button->x = 50;
    button->y = 50;
    Config::stage->addChild(button);
    EXPECT_EQ(button->label().text(), "Win 1");
    EXPECT_TRUE(button->label().style().bold);
    EXPECT_EQ(button->label().style().size, 10);
    EXPECT_EQ(button->label().style().colour, DebugButton::LABEL_COLOUR);

    // The point lies ten units inside the button's position on both axes; 400, 400 further down is
    // well away from it.
    pointer(NativePointerKind::Move, 60, 60);
    EXPECT_TRUE(button->underlined());
    EXPECT_EQ(Config::stage->pointerShape(), PointerShape::Arrow) << "no hand without button mode";
    pointer(NativePointerKind::Move, 400, 400);
    EXPECT_FALSE(button->underlined());

    // Switched on while the pointer is outside, so the next move is a real entry and the hand can
    // be attributed to it.
    button->setButtonMode(true);
    pointer(NativePointerKind::Move, 60, 60);
    EXPECT_EQ(Config::stage->pointerShape(), PointerShape::Hand);
    pointer(NativePointerKind::Move, 400, 400);
    EXPECT_EQ(Config::stage->pointerShape(), PointerShape::Arrow);

    // The label's style carries colour, size and weight together, so a new colour must be put into
    // the existing style and not into a fresh one.
    button->setLabelColor(0xFF0000);
    EXPECT_EQ(button->label().style().colour, 0xFF0000u);
    EXPECT_EQ(button->labelColor(), 0xFF0000u);
    EXPECT_TRUE(button->label().style().bold) << "recolouring keeps the rest of the style";
}

}  // namespace
}  // namespace nestora

/*
 * Checks the static mouse and keyboard state that Input keeps for the game. Events arrive through
 * a NativeStage of 800 by 600, through the application's lifecycle, or by calling Input's handlers
 * directly. Key presses and releases last for one frame, so those tests step the FrameLoop between
 * events. A listener counts each time the pointer is released or lost.
 */
#include <gtest/gtest.h>

#include <memory>

#include "game/utils/Input.h"
#include "game/utils/KeyCodes.h"
#include "vexel/native/NativeShape.h"
#include "vexel/native/NativeStage.h"
#include "vexel/runtime/Clock.h"
#include "vexel/runtime/FrameLoop.h"
#include "vexel/runtime/Lifecycle.h"
#include "vexel/runtime/TestReset.h"

namespace nestora {
namespace {

using vexel::NativePointerKind;

class InputTest : public ::testing::Test {
protected:
    void SetUp() override {
        vexel::setClock(std::make_shared<vexel::VirtualClock>());
        Input::initialize(stage);
        lostToken =
            Input::dispatcher().addEventListener(Input::MOUSE_UP_OR_LOST, [this](vexel::Event&) { ++lost; });
    }
    void TearDown() override {
        lostToken.reset();
        vexel::resetEverything();  // now, while the hooks that capture the fixture are valid
    }
    void pointer(NativePointerKind kind, double x, double y) { stage->handlePointer({kind, x, y, 0, 0}); }
    void frame() { vexel::FrameLoop::instance().stepFrame(); }
    // Dereferences the lookup, so the name must be in the key table.
    static uint32_t code(const char* name) { return *KeyCodes::codeOf(name); }

    std::shared_ptr<vexel::NativeStage> stage = std::make_shared<vexel::NativeStage>(800, 600);
    vexel::Subscription lostToken;
    int lost = 0;
};

TEST_F(InputTest, BeforeAnyMouseEventThePositionIsFarAway) {
    EXPECT_EQ(Input::mousePos, (vexel::Point{-1000, -1000}));
    EXPECT_FALSE(Input::mouseDetected);
    EXPECT_FALSE(Input::mouseTrackable);
}

TEST_F(InputTest, PositionsAreClampedToTheStageAndFarOnesIgnored) {
    struct Case {
        double x, y;
        vexel::Point expected;
    };
    // The order of the cases matters: the ignored position must leave the result of the case
    // before it. Had it been clamped, y would be 10 instead of 0.
    const Case cases[] = {
        {100, 200, {100, 200}},
        {-20, 700, {0, 600}},
        {900, -5, {800, 0}},
        {1000000, 10, {800, 0}},  // left as it was
    };
    for (const auto& c : cases) {
        Input::handleMouseMove({c.x, c.y});
        EXPECT_EQ(Input::mousePos, c.expected) << c.x << "," << c.y;
    }
    EXPECT_TRUE(Input::mouseDetected);
    EXPECT_TRUE(Input::mouseTrackable);
}

TEST_F(InputTest, TheStagesPointerEventsFeedTheState) {
    pointer(NativePointerKind::Move, 30, 40);
    EXPECT_EQ(Input::mousePos, (vexel::Point{30, 40}));
    pointer(NativePointerKind::Down, 50, 60);
    EXPECT_TRUE(Input::mouseIsDown);
    // The release also carries a position, which is stored, and it raises the counted event once.
    pointer(NativePointerKind::Up, 55, 65);
    EXPECT_FALSE(Input::mouseIsDown);
    EXPECT_EQ(Input::mousePos, (vexel::Point{55, 65}));
    EXPECT_EQ(lost, 1);
}

TEST_F(InputTest, AHeldKeyIsPressedInItsFirstFrameOnlyAndReleasedForOneFrame) {
    Input::handleKeyDown(code("A"));
    EXPECT_TRUE(Input::kp("A"));
    EXPECT_TRUE(Input::kd("A"));
    frame();
    // A repeated key-down for a held key does not count as a new press.
    Input::handleKeyDown(code("A"));  // the key repeats while held
    EXPECT_FALSE(Input::kp("A"));
    EXPECT_TRUE(Input::kd("A"));
    frame();
    Input::handleKeyUp(code("A"));
    EXPECT_TRUE(Input::ku("A"));
    EXPECT_FALSE(Input::kd("A"));
    frame();
    EXPECT_FALSE(Input::ku("A"));
}

TEST_F(InputTest, SeveralNamesAskWhetherAnyOfThemIsHeld) {
    Input::handleKeyDown(*KeyCodes::fromWindowName("Left Ctrl"));
    EXPECT_TRUE(Input::kd("SHIFT", "CONTROL"));
    // A name that is not in the table counts as not held instead of failing.
    EXPECT_FALSE(Input::kd("SHIFT", "ALT", "NO_SUCH_KEY"));
}

TEST_F(InputTest, DeactivatingWithTheButtonHeldLosesThePointer) {
    pointer(NativePointerKind::Down, 10, 10);
    // Acts as a release: the button goes up and the listener is told once. The last position
    // stays, but is no longer trackable.
    vexel::Lifecycle::instance().notifyDeactivate();
    EXPECT_FALSE(Input::mouseIsDown);
    EXPECT_FALSE(Input::mouseTrackable);
    EXPECT_EQ(Input::mousePos, (vexel::Point{10, 10}));
    EXPECT_EQ(lost, 1);
}

TEST_F(InputTest, APositionInAnElementsOwnCoordinates) {
    auto panel = std::make_shared<vexel::NativeShape>();
    panel->x = 100;
    panel->y = 50;
    panel->scaleX = panel->scaleY = 2;
    stage->addChild(panel);
    Input::handleMouseMove({120, 70});
    // The element's offset is subtracted first and its scale divided out after: (120 - 100) / 2 =
    // 10 and (70 - 50) / 2 = 10.
    EXPECT_EQ(Input::mousePositionIn(*panel), (vexel::Point{10, 10}));
}

TEST_F(InputTest, WindowKeyNamesMapToTheTable) {
    EXPECT_EQ(KeyCodes::fromWindowName("Return"), KeyCodes::codeOf("ENTER"));
    // A single letter matches in either case; 65 is the code of a capital A.
    EXPECT_EQ(KeyCodes::fromWindowName("a"), 65u);
    EXPECT_EQ(KeyCodes::fromWindowName("F12"), 123u);
    // An unknown window name gives an empty optional, so it has to be checked before use.
    EXPECT_FALSE(KeyCodes::fromWindowName("Volume Up").has_value());
}

}  // namespace
}  // namespace nestora

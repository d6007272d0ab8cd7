/*
 * Checks an alert with one or two buttons in its two forms. With the platform service, scripted
 * answers choose the button and the callbacks run on the next frame. Without it, the same call
 * puts a MsgBox on the stage, which can be pressed directly or through touches. The callbacks add
 * a word to a shared list, which shows which button counted and in what order.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/mobile/Config.h"
#include "game/utils/Log.h"
#include "game/utils/MsgBox.h"
#include "game/utils/NativeAlert.h"
#include "game/utils/SpritesUtils.h"
#include "vexel/display/Stage.h"
#include "vexel/runtime/Clock.h"
#include "vexel/runtime/FrameLoop.h"
#include "vexel/runtime/TestReset.h"
#include "vexel/services/NativeAlert.h"

namespace nestora {
namespace {

class NativeAlertTest : public ::testing::Test {
protected:
    void SetUp() override {
        vexel::setClock(std::make_shared<vexel::VirtualClock>());
        stage = std::make_shared<vexel::Stage>(768, 1024);
        Config::vexelStage = stage;
        Config::stageWidth = 768;
        Config::stageHeight = 1024;
    }
    void TearDown() override {
        // The switch is static and would otherwise carry over into later tests.
        NativeAlert::setSupported(true);
        vexel::resetEverything();  // now, while the hooks that capture the fixture are valid
    }
    // Searches the whole stage for a box and gives null when none is open.
    std::shared_ptr<MsgBox> shownBox() { return SpritesUtils::getRecursiveChildByType<MsgBox>(stage.get()); }

    std::shared_ptr<vexel::Stage> stage;
    std::vector<std::string> calls;
};

TEST_F(NativeAlertTest, TheNativeAlertRunsTheCallbackOfTheButtonPressed) {
    // Answers are button indexes, used up in the order the alerts are shown: 1 is Quit in the
    // first alert, 0 is Fine in the second.
    vexel::NativeAlert::scriptAnswers({1, 0});
    NativeAlert::show(
        "Title", "Text", "Retry", [&] { calls.push_back("retry"); }, "Quit",
        [&] { calls.push_back("quit"); });
    NativeAlert::show("One", "Only", "Fine", [&] { calls.push_back("fine"); });
    // Nothing waits for the answer.
    EXPECT_TRUE(calls.empty());
    // A single frame delivers both answers.
    vexel::FrameLoop::instance().stepFrame();
    EXPECT_EQ(calls, (std::vector<std::string>{"quit", "fine"}));
    const auto& shown = vexel::NativeAlert::shown();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].buttons, (std::vector<std::string>{"Retry", "Quit"}));
    EXPECT_EQ(shown[1].buttons, (std::vector<std::string>{"Fine"}));
    // With the service in use no box is put on the stage.
    EXPECT_EQ(shownBox(), nullptr);
}

TEST_F(NativeAlertTest, WithoutTheServiceTheSameAlertIsABoxCentredOnTheStage) {
    NativeAlert::setSupported(false);
    NativeAlert::show(
        "Title", "Text", "Retry", [&] { calls.push_back("retry"); }, "Quit",
        [&] { calls.push_back("quit"); });
    auto box = shownBox();
    ASSERT_NE(box, nullptr);
    // 384 and 512 are half of the 768 by 1024 stage; half a unit is allowed for rounding.
    EXPECT_NEAR(box->x() + box->width() / 2, 384, 0.5);
    EXPECT_NEAR(box->y() + box->height() / 2, 512, 0.5);
    ASSERT_EQ(box->buttonCount(), 2);
    // Two buttons stand either side of the row's middle, 20 apart.
    EXPECT_EQ(box->buttonRect(0), (vexel::Rect{30, 170, 80, 20}));
    // The first button spans 30 to 110 and this one 130 to 210, which leaves the gap of 20 around
    // 120.
    EXPECT_EQ(box->buttonRect(1), (vexel::Rect{130, 170, 80, 20}));
    // Pressing by index runs the callback and also takes the box off the stage.
    box->press(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"quit"}));
    EXPECT_EQ(shownBox(), nullptr);
    EXPECT_TRUE(vexel::NativeAlert::shown().empty());
}

TEST_F(NativeAlertTest, ABoxWithOneButtonCentresItInTheRow) {
    auto box = MsgBox::show("Title", "Text");
    ASSERT_EQ(box->buttonCount(), 1);
    // 80 to 160 has its middle at 120, the same point the two-button row is centred on.
    EXPECT_EQ(box->buttonRect(0), (vexel::Rect{80, 170, 80, 20}));
    // The black backing is 10 wider and 20 taller than the content.
    EXPECT_EQ(box->width(), 240);
    // Taking off the backing leaves content of 230 by 190.
    EXPECT_EQ(box->height(), 210);
}

TEST_F(NativeAlertTest, ATapOnAButtonRunsItsCallbackAndClosesTheBox) {
    // Counted before the box exists, so the fixture's stage is already included.
    const int64_t before = vexel::DisplayNode::liveCount();
    auto box = MsgBox::show("Title", "Text", "OK", [&] { calls.push_back("ok"); });
    const vexel::Rect r = box->buttonRect(0);
    // The button's rectangle is in the box's coordinates while touches come in stage coordinates,
    // hence the conversion. The offset of 5 puts the point well inside.
    const vexel::Point p = box->localToGlobal({r.x + 5, r.y + 5});
    auto& touches = stage->touchProcessor();
    touches.touchBegan(1, p.x, p.y);
    touches.touchEnded(1, p.x, p.y);
    EXPECT_EQ(calls, (std::vector<std::string>{"ok"}));
    EXPECT_EQ(box->parent(), nullptr);
    // A second press of a closed box does nothing.
    box->press(0);
    EXPECT_EQ(calls.size(), 1u);
    // The test holds a reference to the closed box; it must be released before the nodes are
    // counted, otherwise the comparison would find them alive.
    box.reset();
    EXPECT_EQ(vexel::DisplayNode::liveCount(), before);
}

}  // namespace
}  // namespace nestora

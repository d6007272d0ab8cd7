// The dialog-items panel: one button per named part, once per key, and the red blink.

#include "game/utils/JSONDialogItemsDebugPanel.h"

#include <gtest/gtest.h>

#include "tests/game/gui/ScreenFixture.h"
#include "tests/game/gui/TestPlayers.h"
#include "vexel/display/ColorQuad.h"
#include "vexel/native/NativeButton.h"
#include "vexel/native/NativeStage.h"
#include "vexel/runtime/TestReset.h"

namespace nestora::test {
namespace {

// Puts up a dialog whose parts cover the cases of the listing: two named containers, one container
// with an empty name and one bare quad. Only the two named containers should get buttons. The
// dialog lives on the display stage, while the panel and its buttons live on a separate native
// stage.
class DialogItemsPanelTest : public ScreenFixture {
protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        native = std::make_shared<vexel::NativeStage>(768, 1024);
        // The panel takes its place from the width of this stage, 768, so it must be set before
        // anything is shown.
        Config::stage = native;
        Config::vexelStage = stage;
        piece = onStage(std::make_shared<TestDialog>("P", L(layoutOf(1, {}))));
        for (const char* name : {"BTN_OK", "", "TEXT_TITLE"}) {
            auto part = std::make_shared<vexel::DisplayGroup>();
            part->setName(name);
            part->addChild(std::make_shared<vexel::ColorQuad>(40, 20));
            piece->dialog()->addChild(part);
        }
        piece->dialog()->addChild(std::make_shared<vexel::ColorQuad>(10, 10));  // not a container
    }
    void TearDown() override {
        vexel::resetEverything();  // now, while the hooks that capture the fixture are valid
        // Released only after the reset, and before the base fixture takes down its own stage.
        piece.reset();
        native.reset();
        ScreenFixture::TearDown();
    }
    // Lists the buttons in child order, and gives an empty list while there is no panel.
    std::vector<std::string> buttonNames() const {
        std::vector<std::string> names;
        const auto& cont = JSONDialogItemsDebugPanel::instance().panel();
        for (size_t i = 0; cont && i < cont->numChildren(); ++i)
            if (auto b = std::dynamic_pointer_cast<vexel::NativeButton>(cont->childAt(i)))
                names.push_back(b->name);
        return names;
    }
    std::shared_ptr<vexel::NativeStage> native;
    std::shared_ptr<TestDialog> piece;
};

TEST_F(DialogItemsPanelTest, ListsTheNamedContainersBelowAnEmptyRowAndMakesTheFlagActive) {
    EXPECT_FALSE(JSONDialogItemsDebugPanel::active());
    auto& panel = JSONDialogItemsDebugPanel::instance();
    panel.show(piece);
    EXPECT_TRUE(JSONDialogItemsDebugPanel::active());
    EXPECT_EQ(buttonNames(), (std::vector<std::string>{"close", "BTN_OK", "TEXT_TITLE"}));
    // The panel stands 110 from the right edge by default, and 10 from the left edge when the
    // third argument is false.
    EXPECT_EQ(panel.x0(), 768 - 110);
    auto ok = std::dynamic_pointer_cast<vexel::NativeButton>(panel.panel()->childByName("BTN_OK"));
    // Rows are 20 high, and the first part is in row 2.
    EXPECT_EQ(ok->y, 2 * 20) << "rows 0 (close) and 1 (empty) come first";
    panel.hide();
    EXPECT_FALSE(JSONDialogItemsDebugPanel::active());
    panel.show(piece, 0, false);
    EXPECT_EQ(panel.x0(), 10);
}

TEST_F(DialogItemsPanelTest, AKeyServesOnceAndADelayShowsLater) {
    auto& panel = JSONDialogItemsDebugPanel::instance();
    panel.show(piece, 0, true, std::string("k"));
    // Hiding does not free the key: the next show() with "k" does nothing.
    panel.hide();
    panel.show(piece, 0, true, std::string("k"));
    EXPECT_FALSE(JSONDialogItemsDebugPanel::active()) << "the key was used before";
    // Without a key the panel can be shown again; the flag stays off until the 500 ms have passed
    // on the stage's clock.
    panel.show(piece, 500);
    EXPECT_FALSE(JSONDialogItemsDebugPanel::active());
    stage->advanceTime(510);
    EXPECT_TRUE(JSONDialogItemsDebugPanel::active());
}

TEST_F(DialogItemsPanelTest, APartBlinksThreeTimesAndEndsVisible) {
    auto& panel = JSONDialogItemsDebugPanel::instance();
    panel.show(piece);
    auto part = piece->dialog()->getChildByName("BTN_OK");
    ASSERT_TRUE(part);
    // Counted before the press, because each blink puts one extra child on the stage while the
    // part is hidden.
    const int before = stage->numChildren();
    panel.partPressed("BTN_OK", false);
    std::vector<bool> hidden;
    for (int t = 0; t < 6; ++t) {
        // The part is hidden as soon as it is pressed and changes every 250 ms: hidden at steps 0,
        // 2 and 4, visible at 1, 3 and 5. The extra child comes and goes in the same rhythm.
        hidden.push_back(!part->visible());
        EXPECT_EQ(stage->numChildren(), before + (t % 2 == 0 ? 1 : 0)) << t;
        stage->advanceTime(250);
    }
    EXPECT_EQ(hidden, (std::vector<bool>{true, false, true, false, true, false}));
    EXPECT_TRUE(part->visible());
    EXPECT_EQ(stage->numChildren(), before);
}

TEST_F(DialogItemsPanelTest, WithCtrlTheFirstClipOfThePartStepsToItsNextFrameAndWrapsAround) {
    auto part = std::make_shared<vexel::DisplayGroup>();
    part->setName("ANIM");
    // Two frames, so the second step already wraps back to frame 0.
    auto frames = clip(2);
    part->addChild(frames);
    piece->dialog()->addChild(part);
    auto& panel = JSONDialogItemsDebugPanel::instance();
    panel.show(piece);
    // The second argument tells whether Ctrl is held. Without it the clip stays on its frame.
    panel.partPressed("ANIM", false);
    EXPECT_EQ(frames->currentFrame(), 0);
    // A click on the part's button with Ctrl held.
    auto b = panel.panel()->childByName("ANIM");
    ASSERT_TRUE(b);
    // Five units inside the button's corner, so that the click lands on it.
    const double x = b->x + 5, y = b->y + 5;
    native->handlePointer({vexel::NativePointerKind::Down, x, y, 0, vexel::NativeKeys::Ctrl});
    native->handlePointer({vexel::NativePointerKind::Up, x, y, 0, vexel::NativeKeys::Ctrl});
    EXPECT_EQ(frames->currentFrame(), 1);
    panel.partPressed("ANIM", true);
    EXPECT_EQ(frames->currentFrame(), 0);
}

TEST_F(DialogItemsPanelTest, WhileShownATapOnADialogsClosingAreaDoesNotCloseIt) {
    pictures["BODY"] = "gui";
    auto d = onStage(std::make_shared<TestDialog>(
        "MODAL", L(layoutOf(6, same(6, {at("BODY")}), Json{{"pause", 3}})), true));
    d->show("pause");
    // Lets the dialog reach its pause label at frame 3 and stop there, so the taps meet a dialog
    // at rest.
    frame(4);
    ASSERT_FALSE(d->isPlaying());
    // The panel is shown for another dialog, `piece`, and still keeps this one from closing.
    JSONDialogItemsDebugPanel::instance().show(piece);
    tap(10, 10);
    EXPECT_EQ(d->closes, 0);
    JSONDialogItemsDebugPanel::instance().hide();
    // Half a second of touch time separates the two taps on the same spot. With the panel hidden,
    // the second one closes the dialog.
    stage->touchProcessor().advanceTime(500);
    tap(10, 10);
    EXPECT_EQ(d->closes, 1);
}

}  // namespace
}  // namespace nestora::test

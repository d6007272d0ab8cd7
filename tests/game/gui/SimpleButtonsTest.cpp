/*
 * Checks how a two-picture button lays out its parts, follows a touch and runs its click function,
 * and how a close button gets its dialog off the stage. Touches go through the stage's touch
 * processor, so hit testing and event bubbling take part. A holder around the placed button counts
 * the touch events that get past it, which tells a button that takes its touches from one that
 * lets them through. The picture names have to be registered in SetUp before a button is built.
 * The click and touch counters belong to the fixture, so a test that runs several cases resets
 * them.
 */
#include <gtest/gtest.h>

#include "game/events/EngineEvents.h"
#include "game/gui/buttons/CloseDialogButton.h"
#include "game/gui/buttons/SimpleVexelButton.h"
#include "tests/game/gui/ScreenFixture.h"
#include "tests/game/gui/TestPlayers.h"
#include "vexel/events/EventType.h"

namespace nestora::test {
namespace {

class SimpleButtonsTest : public ScreenFixture {
protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        pictures["BTN_UP"] = "gui";
        pictures["BTN_DOWN"] = "gui";
        pictures["ICON_STAR"] = "gui";
        pictures["BTN_CLOSE_BODY"] = "gui";
    }

    /// A button centred at (200, 200) inside a holder that records the touches reaching it.
    std::shared_ptr<SimpleVexelButton> placed(std::shared_ptr<SimpleVexelButton> button) {
        // Each call makes a new holder but leaves touchesAbove as it was. A second button at the
        // same place needs the stage cleared first, or two of them would lie under the same tap.
        holder = std::make_shared<vexel::DisplayGroup>();
        holder->addEventListener(
            vexel::EventType::Touch, [this](vexel::Event&) { ++touchesAbove; }, this);
        holder->addChild(button);
        button->setPosition(200, 200);
        stage->addChild(holder);
        return button;
    }

    std::shared_ptr<vexel::DisplayGroup> holder;
    // Counts events, not taps: a tap that passes the button adds 2, its begin and its end.
    int touchesAbove = 0;
    int clicks = 0;
};

TEST_F(SimpleButtonsTest, ShowsItsUpPictureCentredOnItsOrigin) {
    auto b = std::make_shared<SimpleVexelButton>("BTN_UP", "BTN_DOWN", "ICON_STAR", nullptr, "Play");
    ASSERT_TRUE(b->upPicture() && b->downPicture() && b->icon() && b->label());
    EXPECT_TRUE(b->upPicture()->visible());
    EXPECT_FALSE(b->downPicture()->visible());
    // The picture is 40 by 20, so moving the content by half of each, -20 and -10, puts its middle
    // on the button's origin. The label's box below takes the full 40 by 20.
    EXPECT_DOUBLE_EQ(b->content()->x(), -20);
    EXPECT_DOUBLE_EQ(b->content()->y(), -10);
    // Up, down, icon, then the label on top.
    const auto& children = b->content()->children();
    ASSERT_EQ(children.size(), 4u);
    EXPECT_EQ(children[0], b->upPicture());
    EXPECT_EQ(children[1], b->downPicture());
    EXPECT_EQ(children[2], b->icon());
    EXPECT_EQ(children[3], b->label());
    EXPECT_EQ(b->label()->text(), "Play");
    EXPECT_EQ(b->label()->fontName(), SimpleVexelButton::LABEL_FONT);
    EXPECT_DOUBLE_EQ(b->label()->fontSize(), 36);
    EXPECT_EQ(b->label()->color(), 0xFFFFCCu);
    EXPECT_DOUBLE_EQ(b->label()->boxWidth(), 40);
    EXPECT_DOUBLE_EQ(b->label()->boxHeight(), 20);

    auto plain = std::make_shared<SimpleVexelButton>("BTN_UP", "BTN_DOWN");
    EXPECT_FALSE(plain->icon());
    EXPECT_FALSE(plain->label()) << "no text, no label";
    plain->setText("Later");
    ASSERT_TRUE(plain->label());
    // Keeps the first label so the second setText can be shown to change its text and not build
    // another one.
    auto label = plain->label();
    plain->setText("Again");
    EXPECT_EQ(plain->label(), label) << "the label is made once";
    EXPECT_EQ(label->text(), "Again");
    EXPECT_EQ(plain->content()->children().back(), label);
}

TEST_F(SimpleButtonsTest, TouchesPressAndClick) {
    struct Step {
        enum Kind { Begin, Move, End } kind;
        double x, y;
        // Expected state right after this step; the up picture must show the opposite.
        bool downShown;
        // Running total since the case began, not the clicks of this step alone.
        int clicks;
    };
    struct Case {
        std::string what;
        bool enabled;
        std::vector<Step> steps;
        int touchesAbove;  // touch events that reached the button's parent
    };
    // In the second case the finger goes 300 px away on both axes and is lifted there. The down
    // picture stays through the move and the release still clicks, so the place of the release
    // plays no part. The disabled button lets both its events through, hence 2.
    const std::vector<Case> cases = {
        {"a tap", true, {{Step::Begin, 200, 200, true, 0}, {Step::End, 200, 200, false, 1}}, 0},
        {"ends outside and still clicks",
         true,
         {{Step::Begin, 200, 200, true, 0}, {Step::Move, 500, 500, true, 0}, {Step::End, 500, 500, false, 1}},
         0},
        {"disabled: nothing, and the touches go on",
         false,
         {{Step::Begin, 200, 200, false, 0}, {Step::End, 200, 200, false, 0}},
         2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        clicks = 0;
        touchesAbove = 0;
        auto b = placed(std::make_shared<SimpleVexelButton>("BTN_UP", "BTN_DOWN", "", [this] { ++clicks; }));
        b->enabled = c.enabled;
        auto& touches = stage->touchProcessor();
        for (const auto& s : c.steps) {
            // The same touch id 1 runs through begin, move and end, which makes them one touch.
            if (s.kind == Step::Begin) touches.touchBegan(1, s.x, s.y);
            if (s.kind == Step::Move) touches.touchMoved(1, s.x, s.y);
            if (s.kind == Step::End) touches.touchEnded(1, s.x, s.y);
            EXPECT_EQ(b->downPicture()->visible(), s.downShown);
            EXPECT_EQ(b->upPicture()->visible(), !s.downShown);
            EXPECT_EQ(clicks, s.clicks);
        }
        EXPECT_EQ(touchesAbove, c.touchesAbove);
        // Takes this case's holder away, so the next button is alone at (200, 200).
        stage->removeChildren(0, -1, true);
    }
}

TEST_F(SimpleButtonsTest, ClickFunctionCanBeReplacedOrGivenLater) {
    int first = 0, second = 0;
    auto b = placed(std::make_shared<SimpleVexelButton>("BTN_UP", "BTN_DOWN", "", [&] { ++first; }));
    // Replaces the function given to the constructor; if it were added to it, first would be 1 as
    // well.
    b->setOnClick([&] { ++second; });
    tap(200, 200);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);

    stage->removeChildren(0, -1, true);
    auto late = placed(std::make_shared<SimpleVexelButton>("BTN_UP", "BTN_DOWN"));
    tap(200, 200);
    // The earlier tap was taken by a button with a click function and added 0, so the 2 are the
    // begin and end of this last tap.
    EXPECT_EQ(touchesAbove, 2) << "without a click function the button does not listen";
    late->setOnClick([&] { ++first; });
    tap(200, 200);
    EXPECT_EQ(first, 1);
}

TEST_F(SimpleButtonsTest, DownShowsOnePictureAtATime) {
    auto b = std::make_shared<SimpleVexelButton>("BTN_UP", "BTN_DOWN");
    b->down(true);
    EXPECT_TRUE(b->downPicture()->visible());
    EXPECT_FALSE(b->upPicture()->visible());
    b->down(false);
    EXPECT_FALSE(b->downPicture()->visible());
    EXPECT_TRUE(b->upPicture()->visible());
}

TEST_F(SimpleButtonsTest, CloseButtonShowsTheCloseBodyAndClosesItsDialog) {
    addLayout("MENU_CLOSABLE_V", layoutOf(4, {}, Json{{"finish", 2}}));
    auto dialog = onStage(std::make_shared<TestDialog>("MENU_CLOSABLE", nullptr));
    // The dialog will own the button and the button its click function, so a strong pointer in
    // there would close a cycle and the dialog could never expire.
    std::weak_ptr<TestDialog> weak = dialog;
    auto close = std::make_shared<CloseDialogButton>([weak] {
        if (auto d = weak.lock()) d->hide();
    });
    // Forgets the lookups made for the first close button, so the list below holds just those of
    // the probe.
    lookups.clear();
    auto probe = std::make_shared<CloseDialogButton>(nullptr);
    EXPECT_EQ(lookups, (std::vector<std::string>{"gui:BTN_CLOSE_BODY", "gui:BTN_CLOSE_BODY"}));
    EXPECT_FALSE(probe->icon());
    EXPECT_FALSE(probe->label());

    close->setPosition(384, 512);
    dialog->addChild(close);
    dialog->show();
    frame(3);
    int closed = 0;
    auto token = VexelGlobalEventDispatcher::instance().addEventListener(EngineEvents::DIALOG_CLOSE,
                                                                         [&](const GameEvent&) { ++closed; });
    tap(384, 512);
    // The hiding starts within the tap itself; the close event and the removal are checked after
    // further frames.
    EXPECT_EQ(dialog->typeShow, BaseConstructor::HIDE);
    // Gives up the test's own reference, without which the expired() check below could not hold.
    dialog.reset();
    frame(4);
    EXPECT_EQ(closed, 1);
    EXPECT_TRUE(weak.expired()) << "the dialog removed itself";
}

}  // namespace
}  // namespace nestora::test

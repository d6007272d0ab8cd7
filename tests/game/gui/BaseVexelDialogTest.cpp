/*
 * Runs dialogs through their life on a stage: opening to a stop frame, modal taps, looping,
 * resizing, rotating, closing and destruction. A dialog plays from show to a labelled stop frame,
 * where its callback runs and its touch and button effects are set up; hide then plays the closing
 * frames, runs its callback, sends DIALOG_CLOSE and takes the dialog off the stage. Window size
 * and dialog scale are shared through Config and have to be set before a dialog is built or told
 * of a resize. Nested players come through the ScreenSources hooks, which a test has to set before
 * the frame that first draws them.
 */
#include <gtest/gtest.h>

#include "game/animals/BaseAnimal.h"
#include "game/events/EngineEvents.h"
#include "game/utils/GameUtils.h"
#include "tests/game/gui/ScreenFixture.h"
#include "tests/game/gui/TestPlayers.h"
#include "vexel/display/TextLabel.h"

namespace nestora::test {
namespace {

class DialogTest : public ScreenFixture {
protected:
    // Frames 1..10 open, "pause" at 5, "finish" at 10, 11..14 close.
    Json dialogLayout(std::vector<Json> parts = {at("BTN_OK", 100, 0), at("BODY")}) {
        // Building the layout also registers the pictures, so a test that calls this needs no
        // further setup for BTN_OK and BODY.
        pictures["BTN_OK"] = "gui";
        pictures["BODY"] = "gui";
        // The same parts stand in all 14 frames, so a part that vanishes in a test does so because
        // of the dialog's own steps and not because of the layout.
        return layoutOf(14, same(14, parts), Json{{"pause", 5}, {"finish", 10}});
    }
};

TEST_F(DialogTest, ModalDimLayerTakesOneTapAfterTheStopFrame) {
    auto d = onStage(std::make_shared<TestDialog>("MODAL", L(dialogLayout()), true));
    d->show("pause");
    ASSERT_TRUE(d->dimLayer());
    // Two of the five opening frames are drawn, so the dialog is still playing. A tap on the dim
    // layer is ignored then, and without a sound. The point 10, 10 is far from both parts and
    // meets the layer alone.
    frame(2);
    tap(10, 10);
    EXPECT_EQ(d->closes, 0);
    EXPECT_TRUE(sounds.empty());
    frame(3);
    ASSERT_FALSE(d->isPlaying());
    stage->touchProcessor().advanceTime(500);  // not the second tap of a double tap
    tap(10, 10);
    EXPECT_EQ(d->closes, 1);
    // The dim layer clicks with "button2", where parts use "button1", so the name shows which of
    // the two answered.
    EXPECT_EQ(sounds, std::vector<std::string>{"button2"});
    stage->touchProcessor().advanceTime(500);
    tap(10, 10);
    // One close request per opening: a further tap must not start the closing again.
    EXPECT_EQ(d->closes, 1);
}

TEST_F(DialogTest, DimLayerKeepsSwallowingTapsAfterItsFirst) {
    int behind = 0;
    // Covers the whole stage and is added before the dialog, so it lies beneath the dim layer and
    // would receive whatever the layer lets through.
    auto under = std::make_shared<vexel::ColorQuad>(768, 1024);
    under->addEventListener(
        vexel::EventType::Touch, [&](vexel::Event&) { ++behind; }, this);
    stage->addChild(under);
    auto d = onStage(std::make_shared<TestDialog>("MODAL", L(dialogLayout()), true));
    d->show("pause");
    frame(5);
    tap(10, 10);
    stage->touchProcessor().advanceTime(500);
    // The first tap has used up the close request, but the layer must go on catching touches, or
    // the screen behind would react while the dialog is still open.
    tap(10, 10);
    EXPECT_EQ(behind, 0);
}

TEST_F(DialogTest, TapOnTheDimLayerWhileClosingDoesNothing) {
    auto d = onStage(std::make_shared<TestDialog>("MODAL", L(dialogLayout()), true));
    d->show("pause");
    frame(5);
    d->hide();
    // The dialog has stopped once, so the layer would normally answer; the hide that has begun is
    // what silences it.
    tap(10, 10);
    EXPECT_EQ(d->closes, 0);
}

TEST_F(DialogTest, TapsOnTheBodyDoNotReachTheDimLayer) {
    auto d = onStage(std::make_shared<TestDialog>("MODAL", L(dialogLayout()), true));
    d->show("pause");
    frame(5);
    tap(384, 512);  // on BODY, made touchable at the first stop
    EXPECT_EQ(d->closes, 0);
}

TEST_F(DialogTest, HideRunsTheCallbackThenAnnouncesThenLeaves) {
    std::vector<std::string> order;
    auto sub = VexelGlobalEventDispatcher::instance().addEventListener(
        EngineEvents::DIALOG_CLOSE, [&](const GameEvent&) { order.push_back("dialogClose"); });
    auto d = onStage(std::make_shared<TestDialog>("HIDE", L(dialogLayout())));
    int started = 0;
    d->addEventListener(
        EngineEvents::DIALOG_HIDE_STARTED, [&](vexel::Event&) { ++started; }, this);
    d->show();
    frame(10);
    // Notes whether the dialog still has a parent, which proves that the callback runs before the
    // removal and can still use the dialog on its stage.
    d->hide([&] { order.push_back(d->parent() ? "callback on stage" : "callback off stage"); });
    EXPECT_EQ(started, 1);
    // "finish" is frame 10, where the dialog already stands, so the closing draws 10 to 14 and
    // takes five passes. After four of them nothing may have been called, and the fifth brings the
    // callback, the event and the removal.
    EXPECT_EQ(d->curFrame(), 10);
    frame(4);
    EXPECT_TRUE(order.empty());
    frame();
    EXPECT_EQ(order, (std::vector<std::string>{"callback on stage", "dialogClose"}));
    EXPECT_EQ(d->parent(), nullptr);
    EXPECT_TRUE(d->isDestroyed());
}

TEST_F(DialogTest, NotVisibleKeepsTheDialogOnTheStage) {
    int closes = 0;
    auto sub = VexelGlobalEventDispatcher::instance().addEventListener(EngineEvents::DIALOG_CLOSE,
                                                                       [&](const GameEvent&) { ++closes; });
    auto d = onStage(std::make_shared<TestDialog>("NV", L(dialogLayout())));
    d->show();
    frame(10);
    int called = 0;
    // Plays the closing frames and runs the class's own hide, but ends in the state ENED on frame
    // 14 with the dialog still on the stage. DIALOG_CLOSE is not sent, since nothing has left.
    d->not_visible([&] { ++called; });
    EXPECT_EQ(d->ownHides, 1);
    // One pass more than the five that closing needs, to show that the callback does not run again
    // afterwards.
    frame(6);
    EXPECT_EQ(called, 1);
    EXPECT_EQ(closes, 0);
    EXPECT_EQ(d->typeShow, BaseConstructor::ENED);
    EXPECT_EQ(d->parent(), stage.get());
    EXPECT_EQ(d->curFrame(), 14);
    d->setVisible(false);
    d->reply();
    EXPECT_TRUE(d->visible());
}

TEST_F(DialogTest, LoopingDialogRepeatsToItsStopFrameAndNeverCallsBack) {
    auto d = onStage(std::make_shared<TestDialog>("LOOP", L(dialogLayout()), false, true));
    int called = 0;
    d->show("pause", [&] { ++called; });
    std::vector<int> seen;
    for (int i = 0; i < 7; ++i) {
        // Read before the pass, so the list shows the frame about to be drawn: 1 to 5, then 1
        // again, because the loop turns at the stop frame and not at the end of the clip.
        seen.push_back(d->curFrame());
        frame();
    }
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 3, 4, 5, 1, 2}));
    EXPECT_EQ(called, 0);
    // After seven passes the dialog stands at 3. With looping off, the passes for 3, 4 and 5 reach
    // the stop, which now ends playback and runs the callback that was held back.
    d->setLoop(false);
    frame(3);
    EXPECT_EQ(called, 1);
    EXPECT_FALSE(d->isPlaying());
}

TEST_F(DialogTest, CallbackStaysForLaterStopsUntilReplaced) {
    auto d = onStage(std::make_shared<TestDialog>("CB", L(dialogLayout())));
    int first = 0, second = 0;
    d->show("pause", [&] {
        ++first;
        // The callback stays set after it has run, so it has to guard against being called again.
        // A show without a callback clears the slot while the old one is still running.
        if (first == 1) d->show("finish");  // replaces the callback by none
    });
    frame(5);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(d->curFrame(), 5);  // a show from the callback starts at the stop frame
    frame(5);
    EXPECT_EQ(first, 1);
    d->setOnComplete([&] { ++second; });
    // Seeking counts as a stop: the callback runs inside this call, with no display frame needed.
    d->seekAndStop(10);
    EXPECT_EQ(second, 1);
}

TEST_F(DialogTest, HideInFrameSkipsTheClassesOwnHide) {
    auto d = onStage(std::make_shared<TestDialog>("HIF", L(dialogLayout())));
    d->show();
    frame(10);
    d->hideInFrame("finish");
    // The class's own hide is left out, where not_visible runs it. What follows is an ordinary
    // closing, down to the removal and destruction.
    EXPECT_EQ(d->ownHides, 0);
    EXPECT_EQ(d->typeShow, BaseConstructor::HIDE);
    EXPECT_EQ(d->curFrame(), 10);
    frame(6);
    EXPECT_TRUE(d->isDestroyed());
}

TEST_F(DialogTest, NestedRealDialogFollowsTheStageSize) {
    // Only the vertical placement is REAL, yet both coordinates follow the stage below, so one
    // such axis is enough.
    auto inner = std::make_shared<TestDialog>("INNER", L(layoutOf(1, {})), false, false, GuiPosition::REAL,
                                              GuiPosition::DEFAULT);
    ScreenSources::get().elementsCreatorGet = [inner](const std::string& name,
                                                      const std::string&) -> ScreenSources::NodePtr {
        return name == "INNER" ? inner : nullptr;
    };
    Config::stageWidth = 1536;
    Config::stageHeight = 512;
    // Two frames are needed, because the second pass has to draw the part again after the width
    // has changed.
    auto d = onStage(std::make_shared<TestDialog>("OUTER", L(layoutOf(2, same(2, {at("INNER", 100, 200)})))));
    d->show();
    frame();
    // Positions are written for a stage of 768 by 1024: 100 * 1536 / 768 = 200 across and 200 *
    // 512 / 1024 = 100 down.
    EXPECT_EQ(d->part("INNER")->x(), 200);
    EXPECT_EQ(d->part("INNER")->y(), 100);
    Config::stageWidth = 768;
    frame();
    // The stretch is worked out anew with each draw, so the next frame picks up the new width
    // without a resize event.
    EXPECT_EQ(d->part("INNER")->x(), 100);
}

/// A window of one size, with the dialog scale the resize handler gives it.
struct Window {
    double width, height;
};

void takeWindow(const Window& w) {
    Config::stageWidth = w.width;
    Config::stageHeight = w.height;
    Config::isPortrait = GameUtils::getIsPortrait(w.width, w.height);
    // Takes no arguments and so depends on shared state. It comes last, after the size and
    // orientation it may read have been stored.
    Config::my_dialog_scale = GameUtils::searchDialogScale();
}

class ScaledDialogTest : public DialogTest {
protected:
    void SetUp() override {
        // The base setup runs first, so that the pictures and the hook set below are not
        // overwritten by it.
        DialogTest::SetUp();
        pictures["BODY"] = "gui";
        // Each asking gets a new nested panel placed "real", as the element factory makes them.
        ScreenSources::get().elementsCreatorGet = [](const std::string& name,
                                                     const std::string&) -> ScreenSources::NodePtr {
            if (name != "PANEL") return nullptr;
            // A new panel for each request is needed because a test may have two dialogs open at
            // once, and a node can have only one parent.
            return std::make_shared<TestDialog>("PANEL", L(layoutOf(1, {})), false, false, GuiPosition::REAL,
                                                GuiPosition::REAL);
        };
    }
    /// A modal dialog scaled to the window, its body at the middle and a "real" panel below it.
    std::shared_ptr<BaseVexelDialog> openScaled(const std::string& key) {
        auto d = onStage(std::make_shared<BaseVexelDialog>(
            key, L(layoutOf(2, same(2, {at("PANEL", 60, 400), at("BODY")}))), true, true));
        d->show();
        frame(2);
        return d;
    }
    /// Where the panel stands on the stage, in the dialog's own units from its middle.
    static vexel::Point panelInDialogUnits(const BaseVexelDialog& d) {
        const vexel::Point panel = d.part("PANEL")->localToGlobal({0, 0});
        const vexel::Point middle = d.dialog()->localToGlobal({0, 0});
        // Taking the difference of the two origins removes the dialog's place on the stage, and
        // dividing by the scale removes its size, so results from different windows can be
        // compared. One scale serves for both axes, which holds as long as the dialog is scaled
        // evenly.
        const double scale = d.dialog()->scaleX();
        return {(panel.x - middle.x) / scale, (panel.y - middle.y) / scale};
    }
};

TEST_F(ScaledDialogTest, ARealPanelInAScaledDialogKeepsItsPlaceBesideTheBodyInEveryWindow) {
    // Upright windows show the dialog as at 768 x 1024, scaled; windows on their side as at
    // 1024 x 768, where the stage's stretch of a "real" part is 4/3 across and 3/4 down.
    struct Case {
        Window window;
        double x, y;
    };
    const std::vector<Case> cases{
        {{768, 1024}, 60, 400}, {{720, 1280}, 60, 400}, {{1080, 1920}, 60, 400}, {{1600, 2400}, 60, 400},
        {{1024, 768}, 80, 300}, {{1280, 720}, 80, 300}, {{1920, 1080}, 80, 300},
    };
    for (const Case& c : cases) {
        takeWindow(c.window);
        auto d = openScaled("SCALED");
        const vexel::Point at = panelInDialogUnits(*d);
        EXPECT_NEAR(at.x, c.x, 1e-6) << c.window.width << "x" << c.window.height;
        EXPECT_NEAR(at.y, c.y, 1e-6) << c.window.width << "x" << c.window.height;
        // In a large window the stage's stretch on top of the dialog scale put it below the window.
        const vexel::Point onStage = d->part("PANEL")->localToGlobal({0, 0});
        EXPECT_LT(onStage.y, c.window.height) << c.window.width << "x" << c.window.height;
        // Leaves the stage empty for the next window, whose dialog is opened under the same key.
        d->removeFromParent(true);
    }
}

TEST_F(ScaledDialogTest, AScaledDialogOpenDuringAResizeLooksLikeOneOpenedAtTheNewSize) {
    const std::vector<std::pair<Window, Window>> resizes{
        {{768, 1024}, {1080, 1920}}, {{1080, 1920}, {720, 1280}}, {{1280, 720}, {1920, 1080}}};
    for (const auto& [before, after] : resizes) {
        takeWindow(before);
        auto open = openScaled("OPEN");
        // The new values must be in Config before the event goes out: the event carries only its
        // name, so a listener has to read the size from there.
        takeWindow(after);
        VexelGlobalEventDispatcher::instance().dispatchEventWith(EngineEvents::STAGE_RESIZED);
        // Built after the resize and never told of one, so it serves as the reference the older
        // dialog is compared with.
        auto fresh = openScaled("FRESH");
        const std::string size = std::to_string(after.width) + "x" + std::to_string(after.height);
        EXPECT_DOUBLE_EQ(open->dialog()->scaleX(), fresh->dialog()->scaleX()) << size;
        EXPECT_DOUBLE_EQ(open->dialog()->x(), fresh->dialog()->x()) << size;
        EXPECT_DOUBLE_EQ(open->dialog()->y(), fresh->dialog()->y()) << size;
        const vexel::Point was = open->part("PANEL")->localToGlobal({0, 0});
        const vexel::Point is = fresh->part("PANEL")->localToGlobal({0, 0});
        EXPECT_NEAR(was.x, is.x, 1e-6) << size;
        EXPECT_NEAR(was.y, is.y, 1e-6) << size;
        // The dim layer has to cover the window exactly and unscaled; if it kept its old size,
        // taps in the uncovered strip would reach the screen behind.
        EXPECT_DOUBLE_EQ(open->dimLayer()->width(), after.width) << size;
        EXPECT_DOUBLE_EQ(open->dimLayer()->height(), after.height) << size;
        open->removeFromParent(true);
        fresh->removeFromParent(true);
    }
}

TEST_F(DialogTest, JellyButtonsRegisterWithTheirTexts) {
    pictures["BTN_A"] = "gui";
    pictures["BTN_B"] = "gui";
    pictures["BODY"] = "gui";
    Json layout = layoutOf(1, {{at("TEXT_A"), at("BTN_A"), at("BTN_B"), at("BODY")}});
    auto d = onStage(std::make_shared<TestDialog>("JELLY", L(layout)));
    d->show();
    // Filled before the first pass, because in a clip of one frame that pass is also the stop at
    // which the buttons register.
    d->jellyTexts["BTN_A"] = {std::make_shared<vexel::ColorQuad>(1, 1)};
    d->jellyTexts["BTN_A"][0]->setName("LABEL");
    frame();
    // The walk goes from the bottom up, so BTN_B, listed later, comes before BTN_A. Labels and
    // BODY are passed over, and a button's texts are registered together with it.
    EXPECT_EQ(effects, (std::vector<std::string>{"jelly: BTN_B", "jelly: BTN_A LABEL"}));

    // The lives panel excepts its first button: the walk skips it and goes on to the others.
    struct Case {
        std::vector<std::string> exceptions;
        std::vector<std::string> registered;
    };
    const std::vector<Case> cases{
        {{"BODY"}, {"jelly: BTN_B", "jelly: BTN_A LABEL"}},
        {{"BTN_B"}, {"jelly: BTN_A LABEL"}},
        {{"BTN_A"}, {"jelly: BTN_B"}},
        {{"BTN_A", "BTN_B"}, {}},
    };
    for (const auto& c : cases) {
        effects.clear();
        auto other = onStage(std::make_shared<TestDialog>("JELLY2", L(layout)));
        other->exceptions = c.exceptions;
        other->jellyTexts = d->jellyTexts;
        other->show();
        frame();
        EXPECT_EQ(effects, c.registered) << c.exceptions.front();
    }
}

TEST_F(DialogTest, OnlineMarkersFollowLogins) {
    std::function<void()> logout;
    ScreenSources::get().onLogOut = [&](std::function<void()> fn) {
        logout = fn;
        // The subscription clears the stored function when it ends, so an empty logout later on
        // proves that the dialog has unsubscribed.
        return vexel::Subscription([&] { logout = nullptr; });
    };
    int ribbonChecks = 0;
    ScreenSources::get().validShow = [&](vexel::DisplayNode&) { ++ribbonChecks; };
    pictures["PANEL_TOP_V"] = "gui";
    pictures["NETWORK_CONNECTION_V"] = "gui";
    Config::setIsOnline(true);
    auto d = onStage(std::make_shared<TestDialog>(
        "ONLINE", L(layoutOf(1, {{at("PANEL_TOP_V"), at("NETWORK_CONNECTION_V")}})), true));
    d->show();
    frame();
    EXPECT_TRUE(d->part("PANEL_TOP_V")->visible());
    EXPECT_FALSE(d->part("NETWORK_CONNECTION_V")->visible());
    EXPECT_GT(ribbonChecks, 0);
    // Set before the handler is called, because the handler gets no argument and has to ask for
    // the online state itself.
    Config::setIsOnline(false);
    ASSERT_TRUE(logout);
    logout();
    EXPECT_FALSE(d->part("PANEL_TOP_V")->visible());
    EXPECT_TRUE(d->part("NETWORK_CONNECTION_V")->visible());
    d->removeFromParent();
    EXPECT_FALSE(logout);  // the modal dialog stopped listening
}

TEST_F(DialogTest, RotateRedrawsTheLastFramesWithTheOtherLayout) {
    auto d = onStage(std::make_shared<TestDialog>("ROT", L(dialogLayout())));
    int called = 0;
    d->show("pause", [&] { ++called; });
    frame(5);
    Json other =
        layoutOf(14, same(14, {at("BTN_OK", -100, 0), at("BODY")}), Json{{"pause", 5}, {"finish", 10}});
    d->Rotate(L(other));
    // The dialog had stopped at 5 and goes back one frame, so the two passes that follow draw 4
    // and 5 from the new layout.
    EXPECT_EQ(d->curFrame(), 4);
    frame(2);
    // Reaching the stop frame again runs the stored callback again, so a callback given to show
    // has to bear being run after a rotation.
    EXPECT_EQ(called, 2);
    EXPECT_EQ(d->part("BTN_OK")->x(), -100);
}

TEST_F(DialogTest, PausingReachesAnimalsInParts) {
    addLayout("BIRD_SOVA_1", layoutOf(3, same(3, {at("WING")})));
    auto d = onStage(std::make_shared<TestDialog>("PAUSE", L(layoutOf(1, {{at("BIRD_SOVA_1")}}))));
    d->show();
    frame();
    auto animal = std::dynamic_pointer_cast<BaseAnimal>(d->part("BIRD_SOVA_1")->object());
    ASSERT_TRUE(animal);
    // The dialog's own clip has a single frame and is already over; the animal plays its three
    // frames by itself. Pausing the dialog therefore has to look into the objects held by its
    // parts.
    EXPECT_TRUE(animal->isPlaying());
    d->stopTicking();
    EXPECT_FALSE(animal->isPlaying());
    d->startTicking();
    EXPECT_TRUE(animal->isPlaying());
}

TEST_F(DialogTest, TouchCatcherNamesTheInnerContainerAfterTheKey) {
    auto button = std::make_shared<TestDialog>("BTN_SMALL", L(layoutOf(1, {{at("BODY")}})), false, false,
                                               GuiPosition::DEFAULT, GuiPosition::DEFAULT);
    pictures["BODY"] = "gui";
    ScreenSources::get().elementsCreatorGet = [button](const std::string& name,
                                                       const std::string&) -> ScreenSources::NodePtr {
        return name == "BTN_SMALL" ? button : nullptr;
    };
    auto d = onStage(std::make_shared<TestDialog>("HOLDER", L(layoutOf(1, {{at("BTN_SMALL", 0, 0)}}))));
    d->show();
    frame();
    // Puts the button's origin on the part's origin, so that the tap at the stage middle hits its
    // touch catcher.
    button->setPosition(0, 0);
    button->show();
    frame();
    auto quad = button->addQuadTouch(true);
    EXPECT_EQ(quad->name(), "qmask");
    EXPECT_EQ(effects.back(), "steady: " + button->name());
    tap(384, 512);
    // The tap lands on the catcher named "qmask", but the holder has to be given the button's key,
    // which is the name handlers compare with.
    EXPECT_EQ(d->taps, std::vector<std::string>{"BTN_SMALL"});
}

TEST_F(DialogTest, DestroyingADialogLeavesNothingBehind) {
    // Taken before any dialog is built, so that the nodes of the fixture itself, such as the
    // stage, do not count as left over.
    auto baseline = vexel::DisplayNode::liveCount();
    texts["TEXT_TITLE"] = "Заголовок";
    addLayout("BIRD_SOVA_1", layoutOf(3, same(3, {at("WING")})));
    pictures["WING"] = "gui";
    clipFrames["BODY"] = 4;
    {
        std::function<void()> logout, login;
        ScreenSources::get().onLogOut = [&](std::function<void()> fn) {
            logout = fn;
            return vexel::Subscription([&] { logout = nullptr; });
        };
        auto nested = std::make_shared<TestElement>("NESTED", L(layoutOf(1, {{at("BTN_IN")}})));
        pictures["BTN_IN"] = "gui";
        ScreenSources::get().elementsCreatorGet = [&nested](const std::string& name,
                                                            const std::string&) -> ScreenSources::NodePtr {
            if (name != "NESTED") return nullptr;
            auto n = nested;
            // Hands the element over once and drops the test's own reference, so the dialog
            // becomes its owner and nothing else here keeps it alive.
            nested.reset();
            return n;
        };
        auto d = onStage(std::make_shared<TestDialog>(
            "GONE",
            L(layoutOf(
                14,
                same(14, {at("TEXT_TITLE"), at("BTN_OK", 100), at("NESTED"), at("BIRD_SOVA_1"), at("BODY")}),
                Json{{"pause", 5}, {"finish", 10}})),
            true));
        // Early enough, although the dialog already exists: pictures are looked up while a frame
        // is drawn, not during construction.
        pictures["BTN_OK"] = "gui";
        pictures["BODY"] = "gui";
        d->show("pause");
        frame(5);
        // Hits BTN_OK at 384 + 100 and starts its press animation, so there are tweens running
        // when the dialog is destroyed.
        tap(484, 512);
        // Guards the test itself: without a good number of live nodes here, the equal counts at
        // the end would prove nothing.
        EXPECT_GT(vexel::DisplayNode::liveCount(), baseline + 8);
        d->hide();
        frame(6);
        EXPECT_TRUE(d->isDestroyed());
        EXPECT_FALSE(logout);
        EXPECT_FALSE(VexelGlobalEventDispatcher::instance().hasEventListener(EngineEvents::STAGE_RESIZED));
        EXPECT_EQ(d->numChildren(), 0);
    }
    vexel::Animator::shared().advanceTime(1);
    EXPECT_EQ(vexel::Animator::shared().size(), 0);
    EXPECT_EQ(stage->numChildren(), 0);
    // Checked outside the block, once its shared pointers are gone. A callback or child that still
    // held its owner would form a cycle of shared pointers and keep the count above the baseline.
    EXPECT_EQ(vexel::DisplayNode::liveCount(), baseline);
    EXPECT_TRUE(BaseConstructor::dialogsList().empty());
}

}  // namespace
}  // namespace nestora::test

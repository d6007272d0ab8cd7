/*
 * Drives small GUI elements that each play a layout of their own and checks the frames they draw,
 * the label they stop on, and what their owners see of touches and texts. A test registers layouts
 * under a key, makes the element, puts it on stage, steps frames and then reads its state. The
 * layout has to be registered first, because the constructors look it up and throw without it.
 * Elements that need an owner are built through a replaced factory hook, by the name of the part
 * in the owner's layout. Tables of cases run inside one test, so each pass removes its element or
 * owner before the next begins.
 */
#include <gtest/gtest.h>

#include <functional>

#include "game/gui/buttons/BaseBtnBooster.h"
#include "game/gui/dialogs/TextDialogCreater.h"
#include "game/gui/dialogs/elements/BeatHeart2Sn.h"
#include "game/gui/dialogs/elements/BlinkStar.h"
#include "game/gui/dialogs/elements/BlinkStar2.h"
#include "game/gui/dialogs/elements/Bonus_Boostersgift.h"
#include "game/gui/dialogs/elements/BtnClose.h"
#include "game/gui/dialogs/elements/BtnColor.h"
#include "game/gui/dialogs/elements/BubbleMain.h"
#include "game/gui/dialogs/elements/EmptySprite.h"
#include "game/gui/dialogs/elements/GuiAdd.h"
#include "game/gui/dialogs/elements/HeartBeat.h"
#include "game/gui/dialogs/elements/JelTitleSubstrate.h"
#include "game/gui/dialogs/elements/NetworkConnection.h"
#include "game/gui/dialogs/elements/SetupPanel.h"
#include "game/gui/dialogs/elements/SplahStarFX_MOBILE.h"
#include "game/gui/dialogs/elements/StarCandyAnimation.h"
#include "game/gui/dialogs/elements/TapReportingButton.h"
#include "tests/game/gui/ScreenFixture.h"
#include "tests/game/gui/TestPlayers.h"
#include "vexel/display/TextLabel.h"

namespace nestora::test {
namespace {

/// A booster button as the shops build it, recording the booster it is told to show.
class FakeBoosterButton : public BaseBtnBooster {
public:
    // The layout is handed in directly, so a test using this button registers nothing under its
    // key.
    explicit FakeBoosterButton(std::shared_ptr<const Json> layout)
        : BaseBtnBooster("FAKE_BOOSTER", std::move(layout)) {}
};

// Replaces the picture and element hooks of the screen, so a test decides by name what a layout
// part turns into.
class OneLayoutElementsTest : public ScreenFixture {
protected:
    // The base set-up runs first; the hooks set here then take the place of whatever it left in
    // them.
    void SetUp() override {
        ScreenFixture::SetUp();
        // Names the pictures shared by the layouts below. A test with other picture parts adds its
        // own, as the one drawing F1 to F4 does.
        for (const char* n : {"BODY", "BTN_BODY", "BTN_SHOP_BUSTER"}) pictures[n] = "gui";
        // Answers every name with the same 60 by 60 quad and notes the name, so a test can compare
        // which textures were asked for and in what order. It captures this, so the hook is valid
        // only as long as the fixture lives.
        ScreenSources::get().getGuiTexture = [this](const std::string& name) -> ScreenSources::NodePtr {
            guiLookups.push_back(name);
            return std::make_shared<vexel::ColorQuad>(60, 60, 0x8CC653);
        };
    }

    /// A layout of 5 frames resting on "pause" at 2 and "finish" at 3; its parts name the
    /// orientation they were made for.
    void orientedLayouts(const std::string& key) {
        // Both orientations are registered each time, so an element that picks the wrong one shows
        // the wrong TEXT_ part instead of failing for lack of a layout. With the key BTN_CLOSE
        // this adds BTN_CLOSE_V holding TEXT_V and BTN_CLOSE_H holding TEXT_H.
        for (const char* o : {"V", "H"}) {
            std::vector<Json> parts = {at(std::string("TEXT_") + o, 0, 0), at("BODY", 10, 20)};
            addLayout(key + "_" + o, layoutOf(5, same(5, parts), {{"pause", 2}, {"finish", 3}}));
        }
    }

    /// Builds elements by part name, as the element factory does for the members used here.
    void factory(std::map<std::string, std::function<ScreenSources::NodePtr()>> makers) {
        // The map is copied into the hook, so callers may pass a temporary. A later call replaces
        // the whole set of makers and does not add to it.
        ScreenSources::get().elementsCreatorGet = [makers](const std::string& name,
                                                           const std::string&) -> ScreenSources::NodePtr {
            // Cuts the name at the first double underscore, so BTN_BLUEBODY__1 is looked up as
            // BTN_BLUEBODY. Without one, find gives npos and substr keeps the whole name.
            auto it = makers.find(name.substr(0, name.find("__")));
            return it == makers.end() ? nullptr : it->second();
        };
    }

    // Names asked of getGuiTexture in call order. They pile up within a test, so a loop over cases
    // has to clear them itself.
    std::vector<std::string> guiLookups;
};

// Runs every member through both orientations against the same five-frame layout, so the
// differences in the table come from the elements and not from their data.
TEST_F(OneLayoutElementsTest, MembersPlayTheirLayoutOnceOrForEver) {
    struct Case {
        std::string key;
        std::function<std::shared_ptr<BaseVexelDialog>()> make;
        bool loop;
        // Read only for members that do not loop. The value 3 means the element ran past "pause"
        // to "finish"; 2 means it rested on "pause", as NETWORK_CONNECTION does.
        int stopFrame;
    };
    const std::vector<Case> cases = {
        {"JEL_TITLE_SUBSTRATE", [] { return std::make_shared<JelTitleSubstrate>(); }, false, 3},
        {"BEAT_HEART2", [] { return std::make_shared<BeatHeart2Sn>(); }, true, 3},
        {"SPLASH_STARS_1", [] { return std::make_shared<SplahStarFX_MOBILE>(); }, true, 3},
        {"BLINK_STAR2", [] { return std::make_shared<BlinkStar2>(); }, true, 3},
        {"HEART_BEAT", [] { return std::make_shared<HeartBeat>(); }, false, 3},
        {"BTN_CLOSE", [] { return std::make_shared<BtnClose>(); }, false, 3},
        {"SETUP_PANEL", [] { return std::make_shared<SetupPanel>(); }, false, 3},
        {"NETWORK_CONNECTION", [] { return std::make_shared<NetworkConnection>(); }, false, 2},
        {"BTN_PINK_X", [] { return std::make_shared<BtnPinkX>(); }, false, 3},
        {"BTN_BLUE_Z", [] { return std::make_shared<BtnBlueZ>(); }, false, 3},
        {"BONUS_BOOSTERSGIFT", [] { return std::make_shared<Bonus_Boostersgift>(); }, false, 3},
    };
    for (bool portrait : {true, false}) {
        // Set before the element is made, since the orientation decides which of the two
        // registered layouts it plays.
        Config::isPortrait = portrait;
        for (const auto& c : cases) {
            SCOPED_TRACE(c.key + (portrait ? " portrait" : " landscape"));
            orientedLayouts(c.key);
            auto element = c.make();
            // A position other than zero shows that placing the element leaves the inner dialog()
            // at 0, 0.
            element->setPosition(100, 200);
            onStage(element);
            EXPECT_FALSE(element->modal());
            EXPECT_FALSE(element->dimLayer());
            // Placed from its own origin, unscaled.
            EXPECT_EQ(element->dialog()->x(), 0);
            EXPECT_EQ(element->dialog()->y(), 0);
            EXPECT_EQ(element->dialog()->scaleX(), 1);
            // Eight passes are more than the layout has frames, so a member that ignored its label
            // would be past the expected stop by now.
            frame(8);
            EXPECT_TRUE(element->part(portrait ? "TEXT_V" : "TEXT_H"));
            EXPECT_FALSE(element->part(portrait ? "TEXT_H" : "TEXT_V"));
            EXPECT_EQ(element->isPlaying(), c.loop);
            if (c.loop) {
                // Frames 1..3 again and again: after 8 passes the ninth draws frame 3.
                EXPECT_EQ(element->curFrame(), 3);
                frame(1);
                EXPECT_EQ(element->curFrame(), 1);
            } else {
                EXPECT_EQ(element->curFrame(), c.stopFrame);
            }
            // Taking the element off its parent is enough to destroy it, which also keeps it out
            // of the next case.
            element->removeFromParent();
            EXPECT_TRUE(element->isDestroyed());
        }
    }
}

// No layout is registered in this test, so each constructor has to throw.
TEST_F(OneLayoutElementsTest, MembersWithoutTheirLayoutFailBeforeRegistering) {
    std::vector<std::function<void()>> makers = {
        [] { std::make_shared<HeartBeat>(); }, [] { std::make_shared<BubbleMain>(); },
        [] { std::make_shared<GuiAdd>(); },    [] { std::make_shared<StarCandyAnimationGold>(); },
        [] { std::make_shared<BlinkStar>(); }, [] { std::make_shared<JelTitleSubstrate>(); },
    };
    for (auto& make : makers) EXPECT_THROW(make(), LayoutError);
    // The list has to stay empty after the throws: an entry added before the layout lookup would
    // stand for an object that was never completed.
    EXPECT_TRUE(BaseConstructor::dialogsList().empty());
}

// An owner that fills the title from onNewElementAdded, the moment its part appears. It reacts to
// the name ending in _V alone, which gives the test a part that nobody fills.
class TitleOwner : public TestDialog {
public:
    using TestDialog::TestDialog;
    // Goes into the {0} of TEXT_LEVEL_START, so 7 ends up in the plate's title.
    std::string level = "7";
    void onNewElementAdded(const std::string& name) override {
        TestDialog::onNewElementAdded(name);
        if (name == "JEL_TITLE_SUBSTRATE_V")
            TextDialogCreater::setText(dialog().get(), dialogKey, name, "TEXT_LEVEL_START", level,
                                       TextDialogCreater::JEL_SET_TEXT);
    }
};

// Two part names lead to the same class and the same _V layout, so the only difference between the
// cases is whether the owner sets a text.
TEST_F(OneLayoutElementsTest, TitlePlateShowsWhatItsOwnerSetsOrNoTextData) {
    texts["TEXT_LEVEL_START"] = "Уровень {0}";
    addLayout("JEL_TITLE_SUBSTRATE_V",
              layoutOf(2, same(2, {at("TEXT_TITLES", 0, -5), at("BTN_BODY", 0, 0)}), {{"finish", 2}}));
    factory({{"JEL_TITLE_SUBSTRATE_V", [] { return std::make_shared<JelTitleSubstrate>(); }},
             {"JEL_TITLE_SUBSTRATE_H", [] { return std::make_shared<JelTitleSubstrate>(); }}});
    struct Case {
        std::string partName;
        bool ownerSets;
        std::string text;
    };
    // The expected title is built with fillPlaceholder itself, so the test does not depend on how
    // the value is joined to the words around it.
    const std::vector<Case> cases = {
        {"JEL_TITLE_SUBSTRATE_V", true, TextDialogCreater::fillPlaceholder("Уровень {0}", "7")},
        // "_H" in portrait still plays the portrait layout; this owner sets nothing for it.
        {"JEL_TITLE_SUBSTRATE_H", false, "NO TEXT DATA"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.partName);
        auto owner =
            onStage(std::make_shared<TitleOwner>("OWNER", L(layoutOf(1, {{at(c.partName, 300, 300)}}))));
        owner->show();
        frame(4);
        // part() gives the holder in the owner's layout; the plate is the object inside it, and
        // the cast yields null if the factory made something else.
        auto plate = std::dynamic_pointer_cast<JelTitleSubstrate>(owner->part(c.partName)->object());
        ASSERT_TRUE(plate);
        EXPECT_EQ(textOf(*plate, "TEXT_TITLES"), c.text);
        EXPECT_FALSE(plate->isPlaying());
        // Shown: its parts take touches up to the first label.
        EXPECT_TRUE(plate->part("BTN_BODY")->touchable());
        owner->removeFromParent();
    }
}

// A tap on the plate's button still plays the button sound but must leave its scale alone.
TEST_F(OneLayoutElementsTest, TitlePlateButtonsPlayNoPressAnimation) {
    addLayout("JEL_TITLE_SUBSTRATE_V", layoutOf(1, {{at("BTN_BODY", 0, 0)}}));
    auto plate = onStage(std::make_shared<JelTitleSubstrate>());
    plate->setPosition(200, 200);
    frame(2);
    auto button = plate->part("BTN_BODY");
    // The plate stands at 200, 200 and its button at 0, 0 within it, so the tap meets the button's
    // centre point.
    tap(200, 200);
    EXPECT_EQ(sounds, std::vector<std::string>{"button1"});
    // Looked at right after the tap, with no frame in between, so a tween that had just been
    // started would still be found.
    EXPECT_FALSE(vexel::Animator::shared().containsTweens(button.get()));
    EXPECT_EQ(button->scaleX(), 1);
}

// Whichever inner part is hit, the owner must be told the button's key and not the name BODY or
// TEXT_CAPTION.
TEST_F(OneLayoutElementsTest, TapAnywhereOnAPinkOrBlueButtonReachesTheOwnerUnderItsKey) {
    for (const std::string key : {"BTN_PINK_X", "BTN_BLUE_Z"}) {
        SCOPED_TRACE(key);
        // A wide frame and, over its right end, the button's text.
        addLayout(key + "_V",
                  layoutOf(2, same(2, {at("TEXT_CAPTION", 30, 0), at("BODY", 0, 0)}), {{"finish", 2}}));
        factory({{"BTN_PINK_X", [] { return std::make_shared<BtnPinkX>(); }},
                 {"BTN_BLUE_Z", [] { return std::make_shared<BtnBlueZ>(); }}});
        // Effects pile up over the loop; without this the second key would fail the check for
        // exactly one entry.
        effects.clear();
        auto owner =
            onStage(std::make_shared<TestDialog>("SHOP", L(layoutOf(1, {{at(key, 400, 400)}})), false, false,
                                                 GuiPosition::DEFAULT, GuiPosition::DEFAULT));
        owner->show();
        frame(4);
        tap(385, 400);  // the frame's left end
        tap(430, 400);  // the text
        // One entry for each tap: 385 lies 15 left of the button's position, and 430 is where the
        // caption sits, 30 to the right.
        EXPECT_EQ(owner->taps, (std::vector<std::string>{key, key}));
        ASSERT_EQ(effects.size(), 1u) << testing::PrintToString(effects);
        // A search from the end limited to position 0 can match only at the start, so this tests
        // the prefix and leaves the rest of the entry open.
        EXPECT_EQ(effects[0].rfind("steady:", 0), 0u);
        owner->removeFromParent();
    }
}

// What counts is the moment the booster button arrives on frame 2. An offer set after one frame,
// with the label already up, still fills both parts; after two frames it fills neither.
TEST_F(OneLayoutElementsTest, GiftIsFilledOnlyWhenItsOfferComesBeforeBothParts) {
    // The label arrives on frame 1, the booster button on frame 2.
    addLayout("BONUS_BOOSTERSGIFT_V", layoutOf(3,
                                               {{at("TEXT_10_ADD_3", 0, 30)},
                                                {at("BTN_SHOP_BUSTER", 0, 0), at("TEXT_10_ADD_3", 0, 30)},
                                                {at("BTN_SHOP_BUSTER", 0, 0), at("TEXT_10_ADD_3", 0, 30)}},
                                               {{"finish", 3}}));
    auto buttonLayout = L(layoutOf(1, {{at("BODY", 0, 0)}}));
    factory(
        {{"BTN_SHOP_BUSTER", [buttonLayout] { return std::make_shared<FakeBoosterButton>(buttonLayout); }}});
    struct Case {
        std::string when;
        int framesBefore;
        bool filled;
    };
    const std::vector<Case> cases = {
        {"before both", 0, true}, {"between them", 1, true}, {"after both", 2, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.when);
        auto gift = onStage(std::make_shared<Bonus_Boostersgift>());
        // Zero passes leave the gift without parts, one brings the label, two bring the button as
        // well.
        frame(c.framesBefore);
        DataBooster offer;
        offer.name = "spring";
        offer.cout = 3;
        gift->setDataBooster(offer);
        frame(4);
        EXPECT_EQ(gift->init(), 3);
        auto button = std::dynamic_pointer_cast<BaseBtnBooster>(gift->part("BTN_SHOP_BUSTER")->object());
        ASSERT_TRUE(button);
        EXPECT_EQ(button->boosterName(), c.filled ? "spring" : "");
        // A label that was not filled shows its own part name, so that is the text expected for
        // the late offer.
        EXPECT_EQ(textOf(*gift, "TEXT_10_ADD_3"), c.filled ? "3" : "TEXT_10_ADD_3");
        gift->removeFromParent();
    }
}

// The starting frame comes from the labels: with "last" at 2 and "finish" at 4 it is 2; with
// "last" at 5 and "finish" at 3 it is 3 - 1 = 2, so there is still a frame to play.
TEST_F(OneLayoutElementsTest, StarCandiesPlayFromLastToFinishAroundThePartPosition) {
    // A scale other than 1 makes it visible that these elements take the dialog scale, unlike the
    // members in the first test, which stay at 1.
    Config::my_dialog_scale = 1.5;
    struct Case {
        Json states;
        int firstFrame;
    };
    const std::vector<Case> cases = {
        {{{"last", 2}, {"finish", 4}}, 2},
        {{{"last", 5}, {"finish", 3}}, 2},  // "last" beyond "finish": one frame before it
    };
    for (const auto& c : cases) {
        for (const std::string key : {"STARCANDY_GOLD_ANIMATION", "STARCANDY_GREY_ANIMATION"}) {
            SCOPED_TRACE(key + " " + c.states.dump());
            addLayout(key, layoutOf(5, same(5, {at("BODY", 0, 0)}), c.states));
            std::shared_ptr<BaseVexelDialog> candy;
            if (key == "STARCANDY_GOLD_ANIMATION")
                candy = std::make_shared<StarCandyAnimationGold>();
            else
                candy = std::make_shared<StarCandyAnimationGrey>();
            // Read before the element is on stage, so the starting frame must already be set by
            // the constructor.
            EXPECT_EQ(candy->curFrame(), c.firstFrame);
            // The element is moved by -384 and its dialog() by +384. The two cancel out, which
            // keeps the parts around the position the element is given.
            EXPECT_EQ(candy->x(), -384);
            EXPECT_EQ(candy->y(), -512);
            EXPECT_EQ(candy->dialog()->x(), 384);
            EXPECT_EQ(candy->dialog()->scaleX(), 1.5);
            onStage(candy);
            frame(6);
            EXPECT_EQ(candy->curFrame(), c.states["finish"].get<int>());
            EXPECT_FALSE(candy->isPlaying());
            candy->removeFromParent();
        }
    }
}

// Although loop() is true, five passes leave the star with nothing drawn: the looping flag alone
// does not start it.
TEST_F(OneLayoutElementsTest, BlinkStarIsNeverStarted) {
    addLayout("BLINK_STAR_V", layoutOf(3, same(3, {at("BODY", 0, 0)}), {{"finish", 3}}));
    auto star = onStage(std::make_shared<BlinkStar>());
    frame(5);
    EXPECT_FALSE(star->isPlaying());
    EXPECT_EQ(star->dialog()->numChildren(), 0);
    EXPECT_TRUE(star->loop());
    EXPECT_EQ(star->dialogPositionH, GuiPosition::REAL);
}

// The choice of frame goes by label: "FINISH" wins over "finish", labels with neither give frame
// 1, and no labels at all give the last frame.
TEST_F(OneLayoutElementsTest, GuiAddDrawsOneFrameAtOnce) {
    struct Case {
        Json states;
        std::string drawn;
    };
    const std::vector<Case> cases = {
        {{{"FINISH", 2}}, "F2"}, {{{"finish", 3}}, "F3"}, {{{"FINISH", 2}, {"finish", 3}}, "F2"},
        {{{"other", 3}}, "F1"},  {nullptr, "F4"},  // no labels at all: the last frame
    };
    // Each frame holds a picture of its own, so the name of the single child tells which frame was
    // drawn.
    for (const char* n : {"F1", "F2", "F3", "F4"}) pictures[n] = "gui";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.drawn);
        addLayout("GUI_ADD_4", layoutOf(4, {{at("F1")}, {at("F2")}, {at("F3")}, {at("F4")}}, c.states));
        auto add = onStage(std::make_shared<GuiAdd>());
        ASSERT_EQ(add->dialog()->numChildren(), 1);  // drawn in the constructor
        EXPECT_EQ(add->dialog()->getChildAt(0)->name(), c.drawn);
        frame(3);
        // Further passes must not add a second frame's parts on top of the first.
        EXPECT_EQ(add->dialog()->numChildren(), 1);
        add->removeFromParent();
    }
}

// The cube is drawn and its holder takes touches, yet a tap on it reports nothing to the owner,
// because the inner group has no name.
TEST_F(OneLayoutElementsTest, CubeButtonShowsItsColourAndNamesNoPart) {
    for (const std::string head : {"BTN_BLUEBODY", "BTN_GREYBODY", "BTN_PINKBODY"}) {
        SCOPED_TRACE(head);
        guiLookups.clear();
        // Drops the 4 letters of "BTN_" and the 4 of "BODY": BTN_BLUEBODY has 12, so 4 are kept
        // from index 4, giving BLUE.
        const std::string color = head.substr(4, head.size() - 8);
        factory({{head, [head] { return std::make_shared<BtnColor>(head); }}});
        auto owner =
            onStage(std::make_shared<TestDialog>("COLOURS", L(layoutOf(1, {{at(head + "__1", 300, 300)}})),
                                                 false, false, GuiPosition::DEFAULT, GuiPosition::DEFAULT));
        owner->show();
        frame(2);
        auto holder = owner->part(head + "__1");
        auto cube = std::dynamic_pointer_cast<BtnColor>(holder->object());
        ASSERT_TRUE(cube);
        EXPECT_EQ(cube->color(), color);
        // The order matters here: the coloured cube is asked for first, then the shadow.
        EXPECT_EQ(guiLookups, (std::vector<std::string>{"GUI_CUBE_" + color, "BOOSTER_SHADOW"}));
        auto inner = std::dynamic_pointer_cast<vexel::DisplayGroup>(cube->getChildAt(0));
        ASSERT_TRUE(inner && inner->numChildren() == 2);
        EXPECT_TRUE(inner->name().empty());
        EXPECT_DOUBLE_EQ(inner->getChildAt(0)->scaleX(), 1.1);
        EXPECT_DOUBLE_EQ(inner->getChildAt(1)->x(), 4.2);
        EXPECT_DOUBLE_EQ(inner->getChildAt(1)->y(), 9);
        EXPECT_TRUE(holder->touchable());
        tap(310, 310);
        EXPECT_TRUE(owner->taps.empty());
        owner->removeFromParent();
    }
}

// The square needs neither layout nor stage. Its side is 70 and it starts at -35 on both axes, so
// the origin lies in the middle.
TEST_F(OneLayoutElementsTest, PlainSquareIsACellCentredOnItsOrigin) {
    EmptySprite square;
    auto bounds = square.getBounds(&square);
    EXPECT_EQ(bounds.x, -35);
    EXPECT_EQ(bounds.y, -35);
    EXPECT_EQ(bounds.width, 70);
    EXPECT_EQ(bounds.height, 70);
    auto quad = std::dynamic_pointer_cast<vexel::ColorQuad>(square.getChildAt(0));
    ASSERT_TRUE(quad);
    EXPECT_EQ(quad->color(), 0x002B67u);
}

TEST_F(OneLayoutElementsTest, BubblePlaysToDestroyWithoutADimLayer) {
    // "finish" at 6 is there as a decoy: six passes would be enough to reach it, so resting on 4
    // shows that "destroy" is the label that stops the bubble.
    addLayout("BUBBLE_MAIN", layoutOf(6, same(6, {at("BODY", 0, 0)}), {{"destroy", 4}, {"finish", 6}}));
    auto bubble = onStage(std::make_shared<BubbleMain>());
    frame(6);
    EXPECT_EQ(bubble->curFrame(), 4);
    EXPECT_FALSE(bubble->isPlaying());
    EXPECT_FALSE(bubble->dimLayer());
    EXPECT_EQ(bubble->dialog()->x(), 0);
}

}  // namespace
}  // namespace nestora::test

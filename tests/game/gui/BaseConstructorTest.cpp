/*
 * Checks how a layout player turns frame lists written as JSON into display parts, from
 * construction and the registry through show, hide, drawing and taps to cleaning and destruction.
 * A typical test builds a layout with layoutOf, same and at, names the assets it needs in
 * pictures, puts a TestDialog on the stage, calls show and steps it with frame(). Parts are made
 * while a frame is drawn, so lookups with part() or order() come after a frame() call. Config,
 * BaseConstructor::lisTouch and the ScreenSources hooks are shared state that outlives a single
 * dialog, so loops over cases set or restore what they change.
 */
#include <gtest/gtest.h>

#include "game/gui/dialogs/BaseVexelDialog.h"
#include "game/gui/dialogs/FrameLayout.h"
#include "tests/game/gui/ScreenFixture.h"
#include "tests/game/gui/TestPlayers.h"
#include "vexel/display/TextLabel.h"

namespace nestora::test {
namespace {

class LayoutPlayerTest : public ScreenFixture {};

// --- construction and the layout lookup ---

struct MalformedCase {
    // Goes to SCOPED_TRACE, so a failure inside the loop says which case it belongs to.
    const char* what;
    Json layout;
};

TEST_F(LayoutPlayerTest, MalformedLayoutsFailConstructionWithoutRegistering) {
    // The broken layouts below are mostly copies of this valid one with a single thing changed, so
    // a throw can be put down to that one change.
    Json good = layoutOf(2, same(2, {at("BTN_OK")}));
    Json noFrame = good;
    // Frames are keyed by their number as text, counted from 1. The frame total stays at 2 here,
    // so the clip promises a frame that has no list.
    noFrame["data"].erase("2");
    Json zero = good;
    zero["info"]["totalF"] = 0;
    Json textTotal = good;
    textTotal["info"]["totalF"] = "2";
    Json twoMembers = good;
    // A frame entry is an object with exactly one member, the part name, whose value holds the
    // numbers. Two names in one entry would leave the stacking order of the pair undefined, so it
    // is refused.
    twoMembers["data"]["1"] = Json::array({Json{{"A", {{"X", 0}}}, {"B", {{"X", 0}}}}});
    Json badValue = good;
    badValue["data"]["1"] = Json::array({Json{{"A", {{"X", "left"}}}}});
    Json frameNotList = good;
    frameNotList["data"]["2"] = Json::object();
    // A state label must point inside the clip: "finish" at 3 in a clip of 2 frames could never be
    // reached.
    Json stateBeyond = layoutOf(2, same(2, {at("BTN_OK")}), Json{{"finish", 3}});
    const std::vector<MalformedCase> cases = {
        {"not an object", Json::array()},
        {"no info", Json{{"data", Json::object()}}},
        {"frame 2 missing", noFrame},
        {"totalF 0", zero},
        {"totalF as text", textTotal},
        {"entry of two parts", twoMembers},
        {"X as text", badValue},
        {"frame not a list", frameNotList},
        {"state beyond the clip", stateBeyond},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_THROW(std::make_shared<TestDialog>("BAD", L(c.layout)), LayoutError);
        // The registry holds plain pointers, so an entry left behind by a constructor that threw
        // would point at an object that no longer exists.
        EXPECT_EQ(BaseConstructor::dialogsList().count("BAD"), 0u);
    }
}

TEST_F(LayoutPlayerTest, MissingLayoutNamesTheKeyItLookedFor) {
    try {
        // With no layout given the player looks one up by its own key plus an orientation suffix.
        // The error has to carry the full key with "_V", since that is the name somebody would
        // search for in the layout data.
        std::make_shared<TestDialog>("MENU_NOWHERE", nullptr);
        FAIL() << "no error";
    } catch (const LayoutError& e) {
        EXPECT_NE(std::string(e.what()).find("MENU_NOWHERE_V"), std::string::npos);
    }
}

TEST_F(LayoutPlayerTest, LayoutIsFetchedByOrientation) {
    // The frame totals 3, 5 and 7 differ on purpose: totalFrame alone tells which of the layouts
    // was picked.
    addLayout("MENU_X_V", layoutOf(3, {}));
    addLayout("MENU_X_H", layoutOf(5, {}));
    Config::isPortrait = true;
    EXPECT_EQ(std::make_shared<TestDialog>("MENU_X", nullptr)->totalFrame, 3);
    Config::isPortrait = false;
    EXPECT_EQ(std::make_shared<TestDialog>("MENU_X", nullptr)->totalFrame, 5);
    // In this mode the key is used bare, without a suffix. The two suffixed layouts are present
    // and still do not count, so construction throws until "MENU_X" itself is added.
    Config::isSocialGUI = true;
    EXPECT_THROW(std::make_shared<TestDialog>("MENU_X", nullptr), LayoutError);
    addLayout("MENU_X", layoutOf(7, {}));
    EXPECT_EQ(std::make_shared<TestDialog>("MENU_X", nullptr)->totalFrame, 7);
}

TEST_F(LayoutPlayerTest, RegistryHoldsTheLaterPlayerAndDestroyingEitherDeletesTheEntry) {
    auto layout = L(layoutOf(1, {}));
    auto first = std::make_shared<TestDialog>("SAME", layout);
    auto second = std::make_shared<TestDialog>("SAME", layout);
    EXPECT_EQ(BaseConstructor::dialogsList().at("SAME"), second.get());
    EXPECT_EQ(first->layout(), second->layout());  // one layout object is read once
    // The entry is deleted by key, without regard to which player it points at. Destroying the
    // first player therefore removes the entry of the second, which lives on but can no longer be
    // found by name.
    first->destructor();
    EXPECT_EQ(BaseConstructor::dialogsList().count("SAME"), 0u);
}

TEST_F(LayoutPlayerTest, PlacementOfTheInnerContainer) {
    struct Case {
        std::string h, w;
        double x, y;
    };
    // Odd sizes show the rounding: 801 / 2 = 400.5 becomes 400 and 1001 / 2 = 500.5 becomes 500.
    // The far edges use the full size, and "default" and "real" leave the container at 0.
    Config::stageWidth = 801;
    Config::stageHeight = 1001;
    for (const auto& c : std::vector<Case>{
             {"center", "center", 400, 500}, {"bootom", "right", 801, 1001}, {"default", "real", 0, 0}}) {
        SCOPED_TRACE(c.h + "/" + c.w);
        // The vertical placement comes before the horizontal one in the constructor, so the pair
        // "bootom", "right" gives y = 1001 and x = 801. The spelling "bootom" is the value the
        // player matches.
        auto d = std::make_shared<TestDialog>("P", L(layoutOf(1, {})), false, false, c.h, c.w);
        EXPECT_EQ(d->dialog()->x(), c.x);
        EXPECT_EQ(d->dialog()->y(), c.y);
    }
}

// --- show and hide ---

struct ShowCase {
    const char* what;
    Json states;
    int startFrame;  // curFrame before show
    std::string stop, start;
    int curFrame, stopTick;
    // The stop label that was found in the layout's states, or empty when there was none to find
    // and the clip plays to its last frame.
    std::string statesAfter;
};

TEST_F(LayoutPlayerTest, ShowChoosesStopAndStartFrames) {
    Json labels = {{"start", 2}, {"pause", 5}, {"finish", 8}};
    // With the labels 2, 5 and 8, stopping at "pause" sets stopTick to 5, while a label that is
    // not there falls back to the clip length, 10. A player already at 9 and asked to stop at 5
    // goes to 4, one before the stop, so that one frame of movement still leads into it.
    const std::vector<ShowCase> cases = {
        {"no states, defaults", nullptr, 1, "finish", "default", 1, 10, ""},
        {"no states, a start label starts at 1", nullptr, 6, "finish", "start", 1, 10, ""},
        {"stop at pause", labels, 1, "pause", "default", 1, 5, "pause"},
        {"stop label missing plays to the end", Json{{"finish", 8}}, 1, "pause", "default", 1, 10, ""},
        {"start label", labels, 1, "finish", "start", 2, 8, "finish"},
        {"start label missing draws the stop frame", labels, 1, "finish", "action", 8, 8, "finish"},
        {"beyond the stop frame resumes before it", labels, 9, "pause", "default", 4, 5, "pause"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto d = std::make_shared<TestDialog>("S", L(layoutOf(10, {}, c.states)));
        // Set before show, because show decides from the current frame whether to go on, jump to a
        // label or step back before the stop.
        d->setCurFrame(c.startFrame);
        d->show(c.stop, nullptr, c.start);
        EXPECT_EQ(d->curFrame(), c.curFrame);
        EXPECT_EQ(d->stopTick, c.stopTick);
        EXPECT_EQ(d->states, c.statesAfter);
        EXPECT_EQ(d->typeShow, BaseConstructor::SHOW);
        EXPECT_TRUE(d->isPlaying());
    }
}

TEST_F(LayoutPlayerTest, HideStartsAtFinishOrAtTheFirstFrame) {
    struct Case {
        const char* what;
        // Three outcomes from frame 4: a "finish" label moves to it (6), states without that label
        // leave the frame alone (4), and no states at all restart the clip (1).
        Json states;
        int curFrame;
    };
    for (const auto& c : std::vector<Case>{{"finish label", Json{{"finish", 6}}, 6},
                                           {"states without finish keep the frame", Json{{"pause", 2}}, 4},
                                           {"no states", nullptr, 1}}) {
        SCOPED_TRACE(c.what);
        auto d = std::make_shared<TestDialog>("H", L(layoutOf(9, {}, c.states)));
        d->setCurFrame(4);
        d->hide();
        EXPECT_EQ(d->curFrame(), c.curFrame);
        EXPECT_EQ(d->stopTick, 9);
        EXPECT_EQ(d->typeShow, BaseConstructor::HIDE);
        // Touch goes off as soon as hiding begins, so a dialog that is closing takes no more taps.
        EXPECT_FALSE(d->dialog()->touchable());
    }
}

TEST_F(LayoutPlayerTest, PlaysOnePassPerDisplayFrameAndStopsAtTheStopFrame) {
    pictures["BODY"] = "gui";
    auto d =
        onStage(std::make_shared<TestDialog>("D", L(layoutOf(6, same(6, {at("BODY")}), Json{{"pause", 3}}))));
    int calls = 0;
    d->show("pause", [&] { ++calls; });
    d->show("pause", [&] { ++calls; });  // resuming twice never gives two passes a frame
    // A pass draws the current frame and then moves on: this one draws 1 and leaves curFrame at 2.
    // The next two draw 2 and 3, and since 3 is the stop frame the counter stays there and the
    // callback runs.
    frame();
    EXPECT_EQ(d->curFrame(), 2);
    frame(2);
    EXPECT_EQ(d->curFrame(), 3);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(d->isPlaying());
    // Display frames after the stop must neither move the clip nor run the callback a second time.
    frame(3);
    EXPECT_EQ(calls, 1);
}

// --- the frame pass ---

TEST_F(LayoutPlayerTest, StackingOrderFollowsTheFrameLists) {
    for (auto n : {"A", "B", "C", "ONCE", "DUP"}) pictures[n] = "gui";
    Json layout = layoutOf(2, {{at("A"), at("ONCE"), at("B"), at("C")},
                               {at("C"), at("DUP", 1, 1), at("B"), at("DUP", 50, 60), at("A")}});
    auto d = onStage(std::make_shared<TestDialog>("ORDER", L(layout)));
    d->show();
    frame();
    // order() runs from the bottom to the top, while a frame list runs from the top down. The list
    // A, ONCE, B, C therefore reads back reversed, with A drawn over the rest.
    EXPECT_EQ(d->order(), (std::vector<std::string>{"C", "B", "ONCE", "A"}));
    frame();
    // A part the frame no longer lists stays above the listed ones; a name listed twice is one
    // object placed (and stacked) by its later entry.
    EXPECT_EQ(d->order(), (std::vector<std::string>{"A", "DUP", "B", "C", "ONCE"}));
    auto dup = d->part("DUP");
    EXPECT_EQ(dup->x(), 50);
    EXPECT_EQ(dup->y(), 60);
}

TEST_F(LayoutPlayerTest, CopiesShowOneAssetEach) {
    pictures["BIRDS_ADD_Z"] = "gui";
    auto d = onStage(std::make_shared<TestDialog>(
        "COPIES", L(layoutOf(1, {{at("BIRDS_ADD_Z__1", -30), at("BIRDS_ADD_Z__2", 30)}}))));
    d->show();
    frame();
    auto one = d->part("BIRDS_ADD_Z__1"), two = d->part("BIRDS_ADD_Z__2");
    ASSERT_TRUE(one && two);
    // The tail "__1" or "__2" tells copies apart as parts but is cut off when the asset is looked
    // up. Each copy needs an object of its own, because a display node can hang in only one place.
    EXPECT_NE(one->object(), two->object());
    EXPECT_EQ(std::count(lookups.begin(), lookups.end(), "gui:BIRDS_ADD_Z"), 2);
    EXPECT_EQ(std::count(lookups.begin(), lookups.end(), "gui:BIRDS_ADD_Z__1"), 0);
}

TEST_F(LayoutPlayerTest, EntryValuesMoveThePartContainerNotItsObject) {
    pictures["PIC"] = "gui";
    // XS, YS and A are percentages and R is in degrees, so 50 becomes a scale of 0.5, -100 a
    // mirrored -1 and 40 an opacity of 0.4.
    auto d = onStage(std::make_shared<TestDialog>(
        "VALUES", L(layoutOf(2, {{at("PIC", 10, 20, {{"XS", 50}, {"YS", -100}, {"R", 90}, {"A", 40}})},
                                 {at("PIC", 11, 21)}}))));
    d->show();
    frame();
    auto p = d->part("PIC");
    EXPECT_EQ(p->x(), 10);
    EXPECT_EQ(p->scaleX(), 0.5);
    EXPECT_EQ(p->scaleY(), -1);
    // The conversion takes pi as 3.1415, giving 1.57075 where the exact value is about 1.570796.
    // The tolerance of 1e-12 tells the two apart, so a more exact constant in the player would
    // fail here.
    EXPECT_NEAR(p->rotation(), 90 * 3.1415 / 180, 1e-12);
    EXPECT_NEAR(p->alpha(), 0.4, 1e-12);
    EXPECT_EQ(p->object()->x(), -20);  // centred once, by half its size
    EXPECT_EQ(p->object()->y(), -10);
    frame();
    EXPECT_NEAR(p->alpha(), 0.4, 1e-12);  // no "A": the part keeps its opacity
    EXPECT_EQ(p->x(), 11);
}

TEST_F(LayoutPlayerTest, DialogRotationRules) {
    for (auto n : {"RING", "SHADOW_GREEN", "STAR"}) pictures[n] = "gui";
    // The three parts ask for the same 30 degrees, and the result depends on the part name alone:
    // RING stays at 0, SHADOW_GREEN is turned by 90 and STAR takes the value from the entry.
    Json r = {{"R", 30}};
    auto d = onStage(std::make_shared<TestDialog>(
        "ROT", L(layoutOf(1, {{at("RING", 0, 0, r), at("SHADOW_GREEN", 0, 0, r), at("STAR", 0, 0, r)}}))));
    d->show();
    frame();
    EXPECT_EQ(d->part("RING")->rotation(), 0);
    EXPECT_NEAR(d->part("SHADOW_GREEN")->rotation(), 90 * 3.1415 / 180, 1e-12);
    EXPECT_NEAR(d->part("STAR")->rotation(), 30 * 3.1415 / 180, 1e-12);
}

TEST_F(LayoutPlayerTest, UnknownPartsAreLookedForAgainOnEveryFrame) {
    auto d = onStage(std::make_shared<TestDialog>("MISS", L(layoutOf(3, same(3, {at("LATER")})))));
    d->show();
    frame();
    EXPECT_FALSE(d->part("LATER"));
    // A failed lookup is not remembered. An asset that arrives while the clip is playing shows up
    // with the next drawn frame, without a new show.
    pictures["LATER"] = "gui";
    frame();
    EXPECT_TRUE(d->part("LATER"));
}

TEST_F(LayoutPlayerTest, LabelBoxesAndTexts) {
    texts["TEXT_SHOP_STORES__1"] = "Магазин";
    struct Case {
        const char* what;
        std::string name;
        Json extra;
        double width, height;
        std::string text;
    };
    // The box is divided by the size of the scale, so that it has the listed size once the part is
    // scaled: 100 / 0.5 = 200. The sign is dropped, so a mirrored -50 also gives 200, and a side
    // that is not given is 50.
    const std::vector<Case> cases = {
        {"box through the scale", "TEXT_A", Json{{"WIDTH", 100}, {"XS", 50}, {"HEIGHT", 30}, {"YS", 100}},
         200, 30, "TEXT_A"},
        {"no box", "TEXT_B", Json::object(), 50, 50, "TEXT_B"},
        {"mirrored part", "TEXT_C", Json{{"WIDTH", 100}, {"XS", -50}}, 200, 50, "TEXT_C"},
        {"key keeps its tail", "TEXT_SHOP_STORES__1", Json{{"WIDTH", 120}, {"HEIGHT", 30}}, 120, 30,
         "Магазин"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto d = onStage(std::make_shared<TestDialog>("LBL", L(layoutOf(1, {{at(c.name, 5, 5, c.extra)}}))));
        d->show();
        frame();
        auto p = d->part(c.name);
        ASSERT_TRUE(p);
        auto label = std::dynamic_pointer_cast<vexel::TextLabel>(p->object());
        ASSERT_TRUE(label);
        EXPECT_EQ(label->boxWidth(), c.width);
        EXPECT_EQ(label->boxHeight(), c.height);
        // A key without a translation shows the key itself. Unlike picture names, text keys are
        // looked up with their "__1" tail, since that tail belongs to the key.
        EXPECT_EQ(label->text(), c.text);
        EXPECT_EQ(label->pivotX(), std::floor(c.width / 2));
        EXPECT_EQ(label->x(), 0);  // labels are centred by their pivot, not moved
        d->removeFromParent();
    }
}

// --- taps ---

struct TapCase {
    const char* what;
    std::string part;
    double ms;
    bool secondFinger;
    bool doubleTap;
    bool lisTouch;
    bool tapped;
    // Kept apart from tapped, because PHOTO_ICON reports its tap without playing a sound.
    bool sound;
};

TEST_F(LayoutPlayerTest, TapRecognition) {
    const std::vector<TapCase> cases = {
        {"a quick tap", "BTN_OK", 100, false, false, true, true, true},
        {"0.3 s is still a tap", "BTN_OK", 300, false, false, true, true, true},
        {"0.31 s is no tap", "BTN_OK", 310, false, false, true, false, false},
        {"two fingers", "BTN_OK", 100, true, false, true, false, false},
        {"second tap of a double tap", "BTN_OK", 100, false, true, true, true, true},
        {"taps switched off", "BTN_OK", 100, false, false, false, false, false},
        {"photo icon without sound", "PHOTO_ICON", 100, false, false, true, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        pictures["BTN_OK"] = "gui";
        ScreenSources::get().elementsCreatorGet = [](const std::string& name,
                                                     const std::string&) -> ScreenSources::NodePtr {
            // Returning null lets the player go on to its other sources, which is how BTN_OK still
            // comes from pictures.
            if (name != "PHOTO_ICON") return nullptr;
            auto quad = std::make_shared<vexel::ColorQuad>(40, 20);
            // Puts the middle of the 40 by 20 quad on the part's origin, so the tap at that origin
            // lands inside it.
            quad->setPosition(-20, -10);
            return quad;
        };
        auto d = onStage(std::make_shared<TestDialog>("TAPS", L(layoutOf(1, {{at(c.part, 100, 0)}}))));
        d->show();
        frame();
        BaseConstructor::lisTouch = c.lisTouch;
        sounds.clear();
        // The other finger goes down before the tap and comes up after it, so two touches are
        // active for the whole of the tap.
        if (c.secondFinger) stage->touchProcessor().touchBegan(9, 10, 10);
        // The inner container sits at the stage middle, 384, 512, and the part is 100 to the right
        // of it, hence 484.
        tap(484, 512, c.ms);
        if (c.doubleTap) {
            stage->touchProcessor().advanceTime(50);
            tap(484, 512, c.ms);
        }
        if (c.secondFinger) stage->touchProcessor().touchEnded(9, 10, 10);
        // A double tap counts its first tap only.
        EXPECT_EQ(d->taps, c.tapped ? std::vector<std::string>{c.part} : std::vector<std::string>{});
        EXPECT_EQ(!sounds.empty(), c.sound);
        if (c.sound) {
            EXPECT_EQ(sounds.front(), "button1");
        }
        // The switch is static and outlives this dialog, so it has to be on again before the next
        // case draws its parts.
        BaseConstructor::lisTouch = true;
        d->removeFromParent();
        // Lets a full second pass, so the first tap of the next case is not taken for the second
        // half of a double tap.
        stage->touchProcessor().advanceTime(1000);
    }
}

TEST_F(LayoutPlayerTest, PressAnimationShrinksAndRestores) {
    pictures["BTN_OK"] = "gui";
    auto d =
        onStage(std::make_shared<TestDialog>("PRESS", L(layoutOf(1, {{at("BTN_OK", 0, 0, {{"XS", 50}})}}))));
    d->show();
    frame();
    tap(384, 512);
    auto p = d->part("BTN_OK");
    vexel::Animator::shared().advanceTime(50);
    // The press takes a fixed 0.2 off both scales: 0.5 goes to 0.3 and 1.0 to 0.8. Shrinking in
    // proportion would have given 0.4 for the first. The way back must end at the part's own
    // scales, not at 1.
    EXPECT_NEAR(p->scaleX(), 0.3, 1e-9);
    EXPECT_NEAR(p->scaleY(), 0.8, 1e-9);
    vexel::Animator::shared().advanceTime(1);
    vexel::Animator::shared().advanceTime(50);
    EXPECT_NEAR(p->scaleX(), 0.5, 1e-9);
    EXPECT_NEAR(p->scaleY(), 1.0, 1e-9);
}

TEST_F(LayoutPlayerTest, OnlyNamedPartsTakeTapsInDialogs) {
    pictures["BODY"] = "gui";
    pictures["GREEN_CANDY"] = "gui";
    auto d = onStage(std::make_shared<TestDialog>(
        "WHO", L(layoutOf(1, {{at("GREEN_CANDY", -100, 0), at("BODY", 100, 0)}}))));
    d->show();
    frame();
    EXPECT_FALSE(d->part("BODY")->touchable());
    // 384 - 100 hits the candy and 384 + 100 hits the body. BODY has a picture and is drawn, but
    // it takes no touches, so just the first tap is reported.
    tap(284, 512);
    tap(484, 512);
    EXPECT_EQ(d->taps, std::vector<std::string>{"GREEN_CANDY"});
}

TEST_F(LayoutPlayerTest, TapOnANestedPlayerReachesBothWithTheInnermostName) {
    pictures["BTN_IN"] = "game";
    // One shared element is handed out by the hook, so the test can start it and read its taps
    // directly. The hook's copy of the pointer also keeps it alive while the hook is installed.
    auto nested = std::make_shared<TestElement>("INNER", L(layoutOf(1, {{at("BTN_IN", 0, 0)}})));
    ScreenSources::get().elementsCreatorGet = [nested](const std::string& name,
                                                       const std::string&) -> ScreenSources::NodePtr {
        return name == "INNER" ? nested : nullptr;
    };
    auto d = onStage(std::make_shared<TestDialog>("OUTER", L(layoutOf(1, {{at("INNER", 0, 0)}}))));
    d->show();
    frame();
    nested->show();
    // The element's inner container sits at the stage centre of its own origin; its part at
    // minus half the stage, so the button lands on the element's origin: the stage centre.
    tap(384, 512);
    EXPECT_EQ(nested->taps, std::vector<std::string>{"BTN_IN"});
    EXPECT_EQ(d->taps, std::vector<std::string>{"BTN_IN"});
    ASSERT_EQ(d->tappedObjects.size(), 1u);
    // The outer dialog gets the button inside the nested player, not its own part INNER, so its
    // handler can act on the thing that was really pressed.
    EXPECT_EQ(d->tappedObjects[0], nested->part("BTN_IN").get());
}

TEST_F(LayoutPlayerTest, PressAnimationSwitchedOffReachesNestedPlayers) {
    pictures["BTN_OK"] = "gui";
    auto nested = std::make_shared<TestElement>("INNER", L(layoutOf(1, {})));
    auto d = onStage(std::make_shared<TestDialog>("OUTER", L(layoutOf(1, {{at("BTN_OK")}}))));
    // Added as a plain child and not through the layout, which shows that the switch walks the
    // display children and not just the listed parts.
    d->addChild(nested);
    d->show();
    frame();
    d->setBtnAnimationEnabled(false);
    EXPECT_FALSE(nested->btnAnimationEnabled());
    tap(384, 512);
    EXPECT_EQ(d->taps, std::vector<std::string>{"BTN_OK"});
    // With the animation off the tap is still reported, but both the click sound and the scaling
    // are skipped.
    EXPECT_TRUE(sounds.empty());
    EXPECT_FALSE(vexel::Animator::shared().containsTweens(d->part("BTN_OK").get()));
}

// --- smart clean ---

TEST_F(LayoutPlayerTest, SmartCleanKeepsWhatTheNextFrameLists) {
    for (auto n : {"P", "Q", "KEPT"}) pictures[n] = "gui";
    Json layout = layoutOf(
        5, {{at("P"), at("Q"), at("KEPT")}, {at("P"), at("Q"), at("KEPT")}, {at("Q")}, {at("Q")}, {at("Q")}},
        Json{{"pause", 4}});
    auto d = onStage(std::make_shared<TestDialog>("CLEAN", L(layout)));
    d->_useSmartClean = true;
    // KEPT is missing from frame 3 onwards like P, but names in this list are spared by the
    // cleaning.
    d->keep = {"KEPT"};
    d->show("pause");
    frame();  // draws 1
    EXPECT_TRUE(d->part("P"));
    frame();  // frame 3 does not list P: cleaned, then made anew by frame 2
    EXPECT_EQ(d->cleaned, std::vector<std::string>{"P"});
    EXPECT_TRUE(d->part("P"));
    EXPECT_TRUE(d->part("KEPT"));
    frame(2);  // frame 4 is the stop frame: frame 5 lies beyond it
    // Frame 2 cleans P because frame 3 lacks it, then draws it again. Frame 3 cleans P for good.
    // Frame 4 cleans Q because no frame up to the stop follows, and draws it again because frame 4
    // lists it.
    EXPECT_EQ(d->cleaned, (std::vector<std::string>{"P", "P", "Q"}));
    EXPECT_TRUE(d->part("Q"));
    EXPECT_FALSE(d->part("P"));
    EXPECT_TRUE(d->part("KEPT"));
}

TEST_F(LayoutPlayerTest, NextFrameTest) {
    // A is listed in frames 1 and 2 and not in 3. From 1 with stop 3 the next frame has it, from 2
    // it does not, and a stop at 1 cuts the look ahead short. On the last frame the stop decides:
    // 3 with stop 3 keeps the part, 3 with -1 does not.
    auto d = std::make_shared<TestDialog>("NEXT", L(layoutOf(3, {{at("A")}, {at("A")}, {}})));
    struct Case {
        int cur, stop;
        bool keep;
    };
    for (const auto& c : std::vector<Case>{
             {1, -1, true}, {1, 1, false}, {1, 3, true}, {2, 3, false}, {3, 3, true}, {3, -1, false}}) {
        SCOPED_TRACE(std::to_string(c.cur) + "/" + std::to_string(c.stop));
        d->setCurFrame(c.cur);
        d->stopTick = c.stop;
        EXPECT_EQ(d->hasElemAtNextFrame("A"), c.keep);
    }
}

// --- lifetime ---

TEST_F(LayoutPlayerTest, PlayerThatMustNotBeRemovedSurvivesRemoval) {
    pictures["PIC"] = "gui";
    auto d = onStage(std::make_shared<TestDialog>("KEEP", L(layoutOf(1, {{at("PIC")}}))));
    // With this flag off, leaving the stage keeps the parts, so the same player can be added again
    // later.
    d->isMustRemove = false;
    d->show();
    frame();
    d->removeFromParent();
    EXPECT_TRUE(d->part("PIC"));
    EXPECT_FALSE(d->isDestroyed());
    stage->addChild(d);
    d->isMustRemove = true;
    d->removeFromParent();
    EXPECT_TRUE(d->isDestroyed());
    EXPECT_FALSE(d->dialog());
    EXPECT_EQ(BaseConstructor::dialogsList().count("KEEP"), 0u);
    // The test still holds the object after its destruction. A late show records the mode but
    // starts no playback, since the inner container is gone.
    d->show();
    EXPECT_EQ(d->typeShow, BaseConstructor::SHOW);
    EXPECT_FALSE(d->isPlaying());
}

TEST_F(LayoutPlayerTest, DeleteChildAndSetMaxIndex) {
    for (auto n : {"A", "B"}) pictures[n] = "gui";
    auto d = onStage(std::make_shared<TestDialog>("DEL", L(layoutOf(1, {{at("A"), at("B")}}))));
    d->show();
    frame();
    // A is listed first and so starts on top; this call lifts B over it. Deleting a name that has
    // no part, as with NONE below, changes nothing.
    d->setMaxIndex("B");
    EXPECT_EQ(d->order(), (std::vector<std::string>{"A", "B"}));
    d->deleteChild("A");
    d->deleteChild("NONE");
    EXPECT_EQ(d->order(), std::vector<std::string>{"B"});
}

TEST_F(LayoutPlayerTest, TouchAllStopsAtTheFirstLabel) {
    for (auto n : {"BODY", "TOP"}) pictures[n] = "gui";
    auto d =
        onStage(std::make_shared<TestDialog>("TA", L(layoutOf(1, {{at("TOP"), at("TEXT_T"), at("BODY")}}))));
    d->show();
    frame();
    // The walk goes from the bottom up: BODY, then TEXT_T, then TOP. It ends at the label, so TOP
    // keeps its touch switched off although it is no label itself.
    d->setTouchAllElemetns();
    EXPECT_TRUE(d->part("BODY")->touchable());
    EXPECT_FALSE(d->part("TEXT_T")->touchable());
    EXPECT_FALSE(d->part("TOP")->touchable());
}

}  // namespace
}  // namespace nestora::test

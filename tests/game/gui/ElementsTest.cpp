/*
 * Plays layout-driven elements on a test stage and checks which frame they reach, which parts they
 * draw, where those land and when callbacks and finish events come. A test registers its pictures
 * with the atlas that has them, builds an element from a small layout and drives it with show(),
 * seekAndStop() or frame passes. The kinds react differently to passes: a plain element stays on
 * its frame, an in-game element advances, and the static element draws frame one a single time.
 * Pictures have to be registered before the call or pass that draws them.
 */
#include <gtest/gtest.h>

#include "game/events/EngineEvents.h"
#include "game/gui/game/BaseVexelGameElement.h"
#include "game/gui/game/BaseVexelStaticElement.h"
#include "tests/game/gui/ScreenFixture.h"
#include "tests/game/gui/TestPlayers.h"

namespace nestora::test {
namespace {

class ElementTest : public ScreenFixture {};

TEST_F(ElementTest, KeySelectsTheFrameWithFallbacks) {
    struct Case {
        const char* what;
        Json states;
        std::string key;
        int frame;
    };
    // The layout has five frames so that the two fallbacks can be told apart: labels that lack the
    // key give frame 1, while a layout with no labels at all gives the last frame, 5.
    const std::vector<Case> cases = {
        {"upper-case label", Json{{"FINISH", 3}}, "finish", 3},
        {"lower-case label", Json{{"normal", 2}}, "NORMAL", 2},
        {"neither label", Json{{"other", 4}}, "finish", 1},
        {"no states: the last frame", nullptr, "finish", 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto e = std::make_shared<TestElement>("KEYED", L(layoutOf(5, {}, c.states)));
        int called = 0;
        // The element is not on the stage and no pass runs, so the callback has to come from
        // inside show() itself.
        e->show(c.key, [&] { ++called; });
        EXPECT_EQ(e->curFrame(), c.frame);
        EXPECT_EQ(e->totalFrame, c.frame);
        EXPECT_EQ(e->key(), c.key);
        EXPECT_EQ(called, 1);
    }
}

TEST_F(ElementTest, DrawsOnlyWhenAskedAndFromItsOwnOrigin) {
    pictures["PIC"] = "game";
    auto e = onStage(
        std::make_shared<TestElement>("DRAW", L(layoutOf(2, {{at("PIC", 5, 6)}, {at("PIC", 7, 8)}}))));
    EXPECT_EQ(e->typeShow, BaseConstructor::SHOW);
    frame(3);
    EXPECT_FALSE(e->part("PIC"));
    // Three passes drew nothing; seekAndStop() draws frame 1 at once, without waiting for a pass.
    e->seekAndStop(1);
    auto p = e->part("PIC");
    ASSERT_TRUE(p);
    // The inner container sits at the stage centre; parts are placed minus half the stage.
    auto global = p->localToGlobal({0, 0});
    // On x the part sits at 5 - 384 = -379 inside a container at 384, which gives 5 again; on y it
    // is 6 - 512 + 512 = 6.
    EXPECT_EQ(global.x, 5);
    EXPECT_EQ(global.y, 6);
    frame(2);
    EXPECT_EQ(e->curFrame(), 1);  // the pass never advances
}

TEST_F(ElementTest, BirdsAndButtonsTakeTapsOthersDoNot) {
    for (auto n : {"BIRD_SMALL_OWL", "TOOLTIP_BODY", "BTN_GO"}) pictures[n] = "game";
    auto e = onStage(std::make_shared<TestElement>(
        "TAPS", L(layoutOf(1, {{at("BIRD_SMALL_OWL", 300, 300), at("TOOLTIP_BODY", 100, 100),
                                at("BTN_GO", 200, 200)}}))));
    e->show();
    EXPECT_TRUE(e->part("BIRD_SMALL_OWL")->touchable());
    EXPECT_FALSE(e->part("TOOLTIP_BODY")->touchable());
    EXPECT_FALSE(e->part("TOOLTIP_BODY")->object()->touchable());
    tap(100, 100);
    // Processor time moves on between the taps so that they count as separate ones.
    stage->touchProcessor().advanceTime(500);
    tap(300, 300);
    stage->touchProcessor().advanceTime(500);
    tap(200, 200);
    // The tooltip was tapped first yet is absent, and the other two are reported in the order of
    // the taps.
    EXPECT_EQ(e->taps, (std::vector<std::string>{"BIRD_SMALL_OWL", "BTN_GO"}));
}

TEST_F(ElementTest, ChainOrderOfElements) {
    // The in-level atlas comes before the interface atlas for elements.
    pictures["BOTH"] = "game";
    auto e = onStage(std::make_shared<TestElement>("CHAIN", L(layoutOf(1, {{at("BOTH")}}))));
    e->show();
    ASSERT_TRUE(e->part("BOTH"));
    // The part would exist whichever atlas was asked first, so the order is proved by the recorded
    // lookups: the search must end at the in-level atlas without asking "gui".
    EXPECT_EQ(std::find(lookups.begin(), lookups.end(), "gui:BOTH"), lookups.end());
}

class GameElementTest : public ScreenFixture {};

class TestGameElement : public ElementIngame {
public:
    using ElementIngame::ElementIngame;
    void setLooped(bool on) { looped = on; }
};

TEST_F(GameElementTest, LoopingElementAnnouncesEveryLoop) {
    pictures["FX"] = "game";
    auto e = onStage(std::make_shared<TestGameElement>("FX", L(layoutOf(30, same(30, {at("FX")})))));
    int finishes = 0;
    e->addEventListener(
        EngineEvents::FINISH_ANIMATION, [&](vexel::Event&) { ++finishes; }, this);
    e->show("pause", [] { FAIL() << "a looping element never calls back"; });
    // Pass 29 draws frame 29 of 30. Pass 30 draws the last frame, announces the finish and
    // rewinds, so the second finish comes at pass 60 with the counter back at 1.
    frame(29);
    EXPECT_EQ(finishes, 0);
    frame();
    EXPECT_EQ(finishes, 1);
    frame(30);
    EXPECT_EQ(finishes, 2);
    EXPECT_EQ(e->curFrame(), 1);
}

TEST_F(GameElementTest, DontRewindStopsAfterOneLoop) {
    pictures["FX"] = "game";
    auto e = onStage(std::make_shared<TestGameElement>("FX", L(layoutOf(30, same(30, {at("FX")})))));
    e->dontRewind = true;
    int finishes = 0;
    e->addEventListener(
        EngineEvents::FINISH_ANIMATION, [&](vexel::Event&) { ++finishes; }, this);
    // Ten passes beyond the 30 frames: a second loop would have begun, but the element must
    // already have stopped.
    frame(40);
    EXPECT_EQ(finishes, 1);
    EXPECT_FALSE(e->isPlaying());
}

TEST_F(GameElementTest, NonLoopingElementCallsBackAtItsStopAndChainsSegments) {
    pictures["FX"] = "game";
    Json layout = layoutOf(10, same(10, {at("FX")}), Json{{"pause", 3}, {"action", 6}, {"finish", 8}});
    // With both flags false the element does not loop; when they are left out, as in the tests
    // above, it does.
    auto e = std::make_shared<TestGameElement>("FX", L(layout), false, false);
    onStage(e);
    std::vector<int> calls;
    e->show("pause", [&] {
        calls.push_back(e->curFrame());
        // Starting a new segment from inside the callback must survive the stop that triggered it.
        // The third argument is the start label: "action" is 6, so frames 7 and 8 are drawn, and
        // the inner callback runs at "finish", 8.
        e->show(
            "finish", [&] { calls.push_back(e->curFrame()); }, "action");
    });
    frame(3);
    EXPECT_EQ(calls, std::vector<int>{3});
    EXPECT_EQ(e->curFrame(), 7);  // the chained show starts one frame after its start label
    frame(2);
    EXPECT_EQ(calls, (std::vector<int>{3, 8}));
    EXPECT_FALSE(e->isPlaying());
    e->start();  // only looping elements start again
    EXPECT_FALSE(e->isPlaying());
}

TEST_F(GameElementTest, NeverShownNonLoopingElementDrawsFrameOneOnly) {
    pictures["FX"] = "game";
    auto e = onStage(std::make_shared<TestGameElement>(
        "FX", L(layoutOf(3, {{at("FX", 1)}, {at("FX", 2)}, {at("FX", 3)}})), false, false));
    frame(4);
    // Each frame places the part at a different x, so 1 - 384 = -383 proves that frame 1 is still
    // the one drawn, although the counter has moved on to 2.
    EXPECT_EQ(e->part("FX")->x(), 1 - 384);
    EXPECT_EQ(e->curFrame(), 2);
    EXPECT_FALSE(e->isPlaying());
}

TEST_F(GameElementTest, HideCallbackRunsAtTheEndOfALoop) {
    pictures["FX"] = "game";
    auto e = onStage(
        std::make_shared<TestGameElement>("FX", L(layoutOf(4, same(4, {at("FX")}), Json{{"finish", 2}}))));
    int hidden = 0;
    frame();
    e->hide([&] { ++hidden; });
    EXPECT_EQ(e->curFrame(), 2);
    // These passes draw frames 2 and 3. Passing the "finish" label at 2 does not release the
    // callback; it waits for frame 4, the end of the loop.
    frame(2);
    EXPECT_EQ(hidden, 0);
    frame();
    EXPECT_EQ(hidden, 1);
}

TEST_F(GameElementTest, IngameElementIsCentredOnItsOrigin) {
    pictures["FX"] = "game";
    auto e = onStage(std::make_shared<TestGameElement>("FX", L(layoutOf(1, {{at("FX", 10, 20)}})), true));
    frame();
    auto global = e->part("FX")->localToGlobal({0, 0});
    EXPECT_EQ(global.x, 10);
    EXPECT_EQ(global.y, 20);
    e->destructor();
    // A late resize has to cope with the container being gone and must not build it again.
    e->resize();  // nothing after destruction
    EXPECT_FALSE(e->gameElement());
}

TEST_F(GameElementTest, FirstPartMovesTheContainerByHalfItsSize) {
    pictures["FX"] = "game";  // 40 x 20, centred on its part
    auto e = onStage(std::make_shared<TestGameElement>("FX", L(layoutOf(2, same(2, {at("FX")})))));
    // Both frames draw the part, but the shift is applied once: 384 + 40 / 2 = 404 and 512 + 20 /
    // 2 = 522.
    frame(2);
    EXPECT_EQ(e->gameElement()->x(), 384 + 20);
    EXPECT_EQ(e->gameElement()->y(), 512 + 10);
}

TEST_F(GameElementTest, GameElementChain) {
    // The creator knows one name and returns null for the rest, which sends "ONLY_GUI" on to the
    // atlases. "KEY_FX" has no picture, so that part can come from here alone.
    ScreenSources::get().gameElementCreaterGet = [](const std::string& name) -> ScreenSources::NodePtr {
        return name == "KEY_FX" ? std::make_shared<vexel::ColorQuad>(10, 10) : nullptr;
    };
    pictures["ONLY_GUI"] = "gui";
    clipFrames["ONLY_GUI"] = 3;
    auto e = onStage(
        std::make_shared<TestGameElement>("FX", L(layoutOf(1, {{at("KEY_FX"), at("ONLY_GUI")}})), true));
    frame();
    ASSERT_TRUE(e->part("KEY_FX"));
    auto clip = std::dynamic_pointer_cast<vexel::FrameClip>(e->part("ONLY_GUI")->object());
    ASSERT_TRUE(clip);
    EXPECT_FALSE(clip->isPlaying());  // interface clips are frame selectors here
    EXPECT_TRUE(e->part("KEY_FX")->touchable());
}

class StaticElementTest : public ScreenFixture {};

TEST_F(StaticElementTest, DrawsFrameOneOnceAndLogsWhatItCannotMake) {
    pictures["ROAD"] = "any";
    // The log is one shared instance, so it is emptied first to keep earlier entries out of the
    // search below.
    Log::getInstanse().clear();
    int called = 0;
    auto e = std::make_shared<BaseVexelStaticElement>(
        "LEV1_ROAD", L(layoutOf(2, {{at("ROAD", 3, 4), at("NOWHERE")}, {at("ROAD", 9, 9)}})),
        [&] { ++called; });
    onStage(e);
    frame(3);
    // One child after three passes shows two things: "ROAD" was not added again, and the part that
    // cannot be made was skipped without stopping the rest.
    ASSERT_EQ(e->dialog()->numChildren(), 1);
    auto road = e->dialog()->getChildAt(0);
    // The layout's x is used as it stands, without the half-stage shift, and it is frame 1's 3,
    // not frame 2's 9.
    EXPECT_EQ(road->x(), 3);
    EXPECT_FALSE(road->touchable());
    EXPECT_EQ(called, 1);
    std::string log = Log::getInstanse().getLog();
    EXPECT_NE(log.find("Constructor (Base Vexel Dialog) -- error key: NOWHERE in LEV1_ROAD"),
              std::string::npos);
    e->removeFromParent();
    EXPECT_FALSE(e->dialog());
}

}  // namespace
}  // namespace nestora::test

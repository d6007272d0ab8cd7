// The booster effect clips on their built layouts: segments, cues in order and each once, the
// parts they show by the target, the cloud's rows and the key's registries.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "game/events/EngineEvents.h"
#include "game/events/VexelGlobalEventDispatcher.h"
#include "game/gameplay/BoosterManager.h"
#include "game/gameplay/blocks/Block.h"
#include "game/gui/game/boosters/BalloonsFx.h"
#include "game/gui/game/boosters/KeyFx.h"
#include "game/gui/game/boosters/KistochkaAnimated.h"
#include "game/gui/game/boosters/LojkaAnimation.h"
#include "game/gui/game/boosters/PrujinkaActive.h"
#include "game/gui/game/boosters/RainbowAnimationFx.h"
#include "game/gui/game/boosters/TimeFx.h"
#include "game/gui/game/boosters/TuchaFx.h"
#include "tests/game/gameplay/BoosterFixture.h"

namespace nestora::test {
namespace {

/// What a clip reported, with the frame counter at that moment.
struct Report {
    // The name given to record(), or "middle" or "report" for a middle callback.
    std::string what;
    // The clip's frame at the call, except in the four-chains test, which stores the number of
    // ends seen so far here.
    int frame;
    double value = 0;
};

class BoosterClipsTest : public BoosterTest {
protected:
    void SetUp() override {
        // The base set-up comes first; the layouts for the clips are loaded on top of it.
        BoosterTest::SetUp();
        loadBuilt({"textures/SD/ingame"});
    }

    // Returns the clip it was given, so that a test can build and show it in one expression and
    // still own it after it has left the stage.
    template <class T>
    std::shared_ptr<T> onStage(std::shared_ptr<T> clip) {
        clip->setPosition(300, 400);
        stage->addChild(clip);
        return clip;
    }

    /// Frames until `done` holds (at most 400).
    void frameUntil(const std::function<bool()>& done) {
        // The condition is tested before each frame, so nothing runs if it already holds. Running
        // out of frames is silent: callers must assert the expected outcome themselves.
        for (int i = 0; i < 400 && !done(); ++i) frame();
    }

    BoosterEffectClip::Callback record(BoosterEffectClip& clip, const std::string& what) {
        // The clip is captured by reference, not as a shared pointer: the clip keeps this
        // callback, so an owning capture would form a cycle. The clip must therefore outlive its
        // callback.
        return [this, &clip, what] { reports.push_back({what, clip.curFrame()}); };
    }
    BoosterEffectClip::MiddleCallback recordMiddle(BoosterEffectClip& clip) {
        return [this, &clip](std::optional<double> value) {
            // Tests whether a value is present, not whether it is nonzero, so the spring's ring 0
            // is still a "report". An empty optional is the plain "middle" and is stored with 0.
            reports.push_back({value ? "report" : "middle", clip.curFrame(), value.value_or(0)});
        };
    }

    /// Puts chains on cells of the field.
    static void putChains(Field& field, const std::vector<int32_t>& cells) {
        for (int32_t cell : cells) {
            auto chain = BlockFactory::create(nlohmann::json{{"type", "chain"}}, cell);
            field.container()->addChild(chain);
            field.aGameField()[static_cast<size_t>(cell)] = chain;
            // Moves the chain to the place that belongs to its cell index; the lines before only
            // registered it.
            chain->gotoXYasIndex();
        }
    }

    // Leaves only the names in order of arrival, so one comparison checks both the order and that
    // nothing came twice.
    std::vector<std::string> whats() const {
        std::vector<std::string> out;
        for (const auto& r : reports) out.push_back(r.what);
        return out;
    }

    std::vector<Report> reports;
};

TEST_F(BoosterClipsTest, EachClipRunsItsMiddleAtItsCueOnceThenItsFinishAtTheEndOfItsActionSegment) {
    auto field = boosterField(noPairs());
    // Row 4, column 4 of the visible field, as 4 * 9 + 4 = 40.
    const auto target = field->blockAt(field->begin() + 40);
    struct Case {
        const char* name;
        std::function<std::shared_ptr<BoosterEffectClip>()> make;
        // The exact frame at which the middle callback is due; `stop` names the label at which the
        // finish is due.
        int middle;
        const char* stop;
    };
    const std::vector<Case> cases = {
        {"spoon", [&] { return std::make_shared<LojkaAnimation>(target); }, 65, "delete"},
        {"balloons", [&] { return std::make_shared<BalloonsFx>(target); }, 40, "delete"},
        {"clock", [] { return std::make_shared<TimeFx>(); }, 80, "delete2"},
        {"brush", [] { return std::make_shared<KistochkaAnimated>(); }, 91, "stop2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        reports.clear();
        auto clip = onStage(c.make());
        // Forty frames without a target action: the clip has to stay idle however long it is
        // shown.
        frame(40);
        EXPECT_FALSE(clip->acting());
        clip->action(record(*clip, "finish"), recordMiddle(*clip));
        // Also stops if the clip leaves the stage, so a missing callback ends the wait early and
        // the comparison below reports it.
        frameUntil([&] { return !clip->parent() || reports.size() >= 2; });
        ASSERT_EQ(whats(), (std::vector<std::string>{"middle", "finish"}));
        EXPECT_EQ(reports[0].frame, c.middle);
        EXPECT_EQ(reports[1].frame, clip->labelFrame(c.stop));
        // Ten frames beyond the finish give a cue that fires repeatedly the chance to show up.
        frame(10);
        EXPECT_EQ(reports.size(), 2u) << "nothing runs twice";
        clip->release();
    }
}

TEST_F(BoosterClipsTest, TheCloudStrikesAt42ThenLetsTheFieldGoAt50AndEndsAtFinishHim) {
    auto cloud = onStage(std::make_shared<TuchaFx>());
    // After 20 frames the cloud must already be waiting one frame past "pause"; the five extra
    // frames prove that it stands still there.
    frame(20);
    const int held = cloud->curFrame();
    frame(5);
    EXPECT_EQ(cloud->curFrame(), held) << "it holds while aimed";
    EXPECT_EQ(held, cloud->labelFrame("pause") + 1);
    // The end callback is the first argument although it runs last; the callbacks for frames 42
    // and 50 follow it.
    cloud->bigBadaBoom(record(*cloud, "end"), record(*cloud, "42"), record(*cloud, "50"));
    frameUntil([&] { return reports.size() >= 3; });
    ASSERT_EQ(whats(), (std::vector<std::string>{"42", "50", "end"}));
    EXPECT_EQ(reports[0].frame, 42);
    EXPECT_EQ(reports[1].frame, 50);
    EXPECT_EQ(reports[2].frame, cloud->labelFrame("finishHim"));
    EXPECT_FALSE(cloud->fireing());
    cloud->release();
}

TEST_F(BoosterClipsTest, TheSpringReportsItsRingsInLabelOrderThenMinusOneFortyFiveFramesBeforeTheEnd) {
    auto field = boosterField(noPairs());
    auto spring = onStage(std::make_shared<PrujinkaActive>());
    spring->changeBlock(field->blockAt(field->begin() + 40));
    frame(15);
    spring->action(record(*spring, "finish"), recordMiddle(*spring));
    frameUntil([&] { return !reports.empty() && reports.back().what == "finish"; });
    // Five rings, the closing -1 and the finish make seven.
    ASSERT_EQ(reports.size(), 7u);
    const auto& labels = PrujinkaActive::ringLabels();
    for (int ring = 0; ring < 5; ++ring) {
        EXPECT_EQ(reports[ring].what, "report");
        // The value is the ring's index from 0 to 4, and the label at the same index of
        // ringLabels() gives its frame.
        EXPECT_EQ(reports[ring].value, ring);
        EXPECT_EQ(reports[ring].frame, spring->labelFrame(labels[static_cast<size_t>(ring)]));
    }
    EXPECT_EQ(reports[5].value, -1);
    EXPECT_EQ(reports[5].frame, spring->totalFrame - 45);
    spring->release();
}

TEST_F(BoosterClipsTest, TheRainbowReportsGrowByNineOverTheActionsLengthEachTick) {
    auto rainbow = onStage(std::make_shared<RainbowAnimationFx>());
    frame(15);
    rainbow->action(record(*rainbow, "finish"), recordMiddle(*rainbow));
    // Ends at the first entry that is not a report, which is the finish. The two extra frames then
    // pick up what the same tick still sends after it.
    frameUntil([&] { return !reports.empty() && reports.back().what != "report"; });
    frame(2);
    // The reports spread 9 evenly over the action. An action of 90 frames, for example, would add
    // 9 / 90 = 0.1 in each tick.
    const double step = 9.0 / (rainbow->totalFrame - rainbow->actionStart());
    ASSERT_GE(reports.size(), 3u);
    // The first report is already one full step, not 0.
    EXPECT_NEAR(reports[0].value, step, 1e-9);
    for (size_t i = 1; i < reports.size() && reports[i].what == "report"; ++i)
        EXPECT_NEAR(reports[i].value - reports[i - 1].value, step, 1e-9) << i;
    // In the tick that ends the action the report follows the finish.
    auto finish =
        std::find_if(reports.begin(), reports.end(), [](const Report& r) { return r.what == "finish"; });
    // Both iterators are checked before use: the last check below reads the entry after the
    // finish, which would be out of range if no report followed.
    ASSERT_NE(finish, reports.end());
    ASSERT_NE(finish + 1, reports.end());
    EXPECT_EQ((finish + 1)->frame, finish->frame + 1);
    rainbow->release();
}

TEST_F(BoosterClipsTest, ABrushWhoseActionBeginsPastFrame91ReportsItsMiddleInTheFirstTickOnce) {
    auto brush = onStage(std::make_shared<KistochkaAnimated>());
    brush->action(record(*brush, "finish"), recordMiddle(*brush));
    // Moved after action() and before the first tick, so frame 91 is skipped and never landed on.
    // The cue must fire for a frame at or beyond it; a test for equality would lose the middle
    // callback.
    brush->setCurFrame(95);
    frame(1);
    ASSERT_EQ(whats(), std::vector<std::string>{"middle"});
    // These ticks are past 91 too, so the cue needs to remember that it has fired.
    frame(3);
    EXPECT_EQ(whats(), std::vector<std::string>{"middle"});
    brush->release();
}

TEST_F(BoosterClipsTest, ACancelPlaysItsSegmentRunsOnlyItsCallbackAndReleasesTheClip) {
    const std::vector<std::pair<const char*, std::function<std::shared_ptr<BoosterEffectClip>()>>> clips = {
        {"cloud", [] { return std::make_shared<TuchaFx>(); }},
        {"key", [] { return std::make_shared<KeyFx>(); }},
        {"spring", [] { return std::make_shared<PrujinkaActive>(); }},
        {"clock", [] { return std::make_shared<TimeFx>(); }},
    };
    for (const auto& [name, make] : clips) {
        SCOPED_TRACE(name);
        reports.clear();
        auto clip = onStage(make());
        // Each clip gets twelve frames on stage before it is cancelled; no action is started.
        frame(12);
        clip->disappear(record(*clip, "gone"));
        // The clip takes itself off the stage when the segment ends. The test calls no release()
        // here, so isDestroyed() below shows that the clip released itself.
        frameUntil([&] { return !clip->parent(); });
        ASSERT_EQ(whats(), std::vector<std::string>{"gone"});
        EXPECT_TRUE(clip->isDestroyed());
    }
}

TEST_F(BoosterClipsTest, TheCloudMarksItsRowsAndRetargetsAtOnceAFrogRowGetsLightningWithoutACube) {
    auto field = boosterField(noPairs());
    auto cloud = onStage(std::make_shared<TuchaFx>());
    frame(12);
    const auto lit = [&](int row) {
        // The parts are numbered from 1 and the slots from 0, so lit(1) looks at rows[0]. A
        // missing part counts as unlit.
        auto p = cloud->part(TuchaFx::LIGHTING + std::to_string(row));
        return p && p->object() && p->object()->visible();
    };
    // One slot per row of the field; a null slot means that nothing is struck in that row.
    auto rows = std::vector<std::shared_ptr<Block>>(9, nullptr);
    rows[0] = field->blockAt(field->begin());
    // begin() + 36 is the first cell of row 4, so slot 4 is filled and part 5 must light up.
    rows[4] = field->blockAt(field->begin() + 36);
    cloud->setDestroyableIndexes(rows);
    EXPECT_TRUE(lit(1));
    EXPECT_FALSE(lit(2));
    EXPECT_TRUE(lit(5));
    // Another column: other rows, at once.
    std::swap(rows[0], rows[1]);
    // No frame runs between this call and the checks, so the marks must change inside it. The
    // swapped block still belongs to row 0, which shows that the slot decides the row and not the
    // block's own index.
    cloud->setDestroyableIndexes(rows);
    EXPECT_FALSE(lit(1));
    EXPECT_TRUE(lit(2));
    cloud->release();
}

TEST_F(BoosterClipsTest, AStruckBlockIsHiddenUnderItsDarkCubeAndIsOpaqueAgainWhenTheStrikeEnds) {
    // The block stays on the field, as a grid-covered one does when only its grid goes.
    auto field = boosterField(noPairs());
    auto cloud = onStage(std::make_shared<TuchaFx>());
    const auto block = field->blockAt(field->begin() + 9 * 3);
    // The slot matches the block: begin() + 27 is in row 3.
    std::vector<std::shared_ptr<Block>> rows(9, nullptr);
    rows[3] = block;
    cloud->setDestroyableIndexes(rows);
    frame(12);
    bool hidden = false;
    // The callbacks are optional; all three may be null.
    cloud->bigBadaBoom(nullptr, nullptr, nullptr);
    frameUntil([&] {
        // Remembers the hit once seen: the block is fully transparent only during part of the
        // strike and is visible again when the loop ends.
        hidden = hidden || block->alpha() == 0;
        return !cloud->fireing();
    });
    EXPECT_TRUE(hidden) << "the fully dark cube hid the block";
    EXPECT_EQ(block->alpha(), 1);
    cloud->release();
}

TEST_F(BoosterClipsTest, FourChainsShowFourKeysEachSendingItsEndBeforeItsFinish) {
    for (bool keyBlockMode : {false, true}) {
        SCOPED_TRACE(keyBlockMode ? "key-block mode" : "booster");
        auto field = boosterField(noPairs());
        const int32_t row4 = field->begin() + 36;
        putChains(*field, {row4, row4 + 3, row4 + 5, row4 + 8});
        arm("key");
        // Selects the first chain as the aim of the primary key; the next line makes sure that the
        // manager took the index.
        BoosterManager::setSelectedBlockIndex(field->begin() + 36);
        ASSERT_EQ(BoosterManager::selectedBlockIndex(), field->begin() + 36);
        // Set before action(), which decides from it how many copies to make.
        BoosterManager::animationNotBooster = keyBlockMode;
        auto key = std::make_shared<KeyFx>();
        layer->addChild(key);
        int ends = 0;
        std::vector<size_t> keysAtEnd;
        auto sub = VexelGlobalEventDispatcher::instance().addEventListener(
            EngineEvents::KEY_FNISH_ANIMATION, [&](const GameEvent&) {
                ++ends;
                // Counts the registered copies plus the primary while it is on the layer, at the
                // moment each end is announced.
                keysAtEnd.push_back(KeyFx::boosterAnims.size() + (key->parent() ? 1 : 0));
            });
        // Stores how many ends have been announced when the finish runs, which is what the order
        // check needs.
        key->action([&] { reports.push_back({"finish", ends}); }, [](std::optional<double>) {});
        EXPECT_EQ(KeyFx::blokcsAnimamtion.size(), 4u);
        // As a booster the primary serves one chain itself and three copies serve the rest. In
        // key-block mode it is transparent and all four chains get a copy.
        EXPECT_EQ(KeyFx::boosterAnims.size(), keyBlockMode ? 4u : 3u);
        EXPECT_EQ(key->alpha(), keyBlockMode ? 0 : 1);
        // One end per clip, the primary included: 1 + 3 = 4 as a booster, 1 + 4 = 5 in key-block
        // mode.
        frameUntil([&] { return ends == (keyBlockMode ? 5 : 4); });
        ASSERT_EQ(reports.size(), 1u);
        EXPECT_GE(reports[0].frame, 1) << "the primary's end went out before its finish";
        EXPECT_TRUE(KeyFx::boosterAnims.empty()) << "every copy released itself";
        // Each clip announced its end while it was still there.
        for (size_t i = 1; i < keysAtEnd.size(); ++i) EXPECT_LE(keysAtEnd[i], keysAtEnd[i - 1]);
        key->release();
        reports.clear();
        BoosterManager::resetForTests();
        restart();
        // The second pass needs a clean start: the stage is emptied and then given its hud back.
        stage->removeChildren(0, -1, true);
        stage->addChild(hud);
    }
}

TEST_F(BoosterClipsTest, DestroyInTheMiddleOfAKeyEffectEmptiesBothRegistriesAndReleasesTheCopies) {
    auto field = boosterField(noPairs());
    const int32_t row2 = field->begin() + 18;
    putChains(*field, {row2 + 1, row2 + 4, row2 + 7});
    arm("key");
    BoosterManager::setSelectedBlockIndex(field->begin() + 19);
    ASSERT_EQ(BoosterManager::selectedBlockIndex(), field->begin() + 19);
    auto key = std::make_shared<KeyFx>();
    layer->addChild(key);
    key->action([] {}, [](std::optional<double>) {});
    // Five frames in, the effect is running: three chains are registered, served by the primary
    // and two copies.
    frame(5);
    ASSERT_FALSE(KeyFx::blokcsAnimamtion.empty());
    ASSERT_EQ(KeyFx::boosterAnims.size(), 2u);
    // Set only now, after action() has made its copies, so it does not alter their number and only
    // shows that destroy() clears it.
    BoosterManager::animationNotBooster = true;
    BoosterManager::destroy();
    EXPECT_FALSE(BoosterManager::animationNotBooster);
    EXPECT_TRUE(KeyFx::blokcsAnimamtion.empty());
    EXPECT_TRUE(KeyFx::boosterAnims.empty());
    int keys = 0;
    // The copies must be off the layer too, not just out of the registry. The primary stays until
    // the test releases it below.
    for (const auto& child : layer->children()) keys += dynamic_cast<KeyFx*>(child.get()) ? 1 : 0;
    EXPECT_EQ(keys, 1) << "only the primary, which its controller releases, is left";
    key->release();
}

TEST_F(BoosterClipsTest, TheSpoonShowsTheJellyOfItsTargetsColours) {
    using Colours = std::optional<std::vector<std::string>>;
    struct Case {
        // nullopt stands for a target that has no colours.
        Colours colours;
        std::vector<std::string> shown;
    };
    // One colour shows its full jelly. With two, the first gives the half jelly and the second the
    // full one below it. Three colours or none show nothing.
    const std::vector<Case> cases = {
        {Colours{{"RED"}}, {"BUSTER_LOJKA_JELLY_RED"}},
        {Colours{{"PINK", "BLUE"}}, {"BUSTER_LOJKA_JELLY_HALF_PINK", "BUSTER_LOJKA_JELLY_BLUE"}},
        {Colours{{"RED", "BLUE", "GREEN"}}, {}},
        {std::nullopt, {}},
    };
    for (const auto& c : cases) {
        std::vector<std::string> shown;
        // Asks for each colour with both prefixes, ten names in all, so a jelly shown by mistake
        // is found as well as a missing one.
        for (const char* colour : {"PINK", "BLUE", "GREEN", "YELLOW", "RED"})
            for (const auto& prefix : {LojkaAnimation::JELLY, LojkaAnimation::HALF_JELLY})
                if (LojkaAnimation::showsJelly(prefix + colour, c.colours)) shown.push_back(prefix + colour);
        // Both lists are sorted because the loop's order of names differs from the order in the
        // cases; only the set matters.
        std::sort(shown.begin(), shown.end());
        auto expected = c.shown;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(shown, expected);
    }
}

TEST_F(BoosterClipsTest, TheSpringShowsTheSplashOfTheFirstTargetsColourAndNoneBeforeATarget) {
    auto field = boosterField(noPairs());
    const auto visibleSplashes = [](PrujinkaActive& spring) {
        std::vector<std::string> out;
        for (const char* c : {"PINK", "GREEN", "YELLOW", "RED", "BLUE", "WHITE"}) {
            auto p = spring.part(PrujinkaActive::SPLASH + c);
            // A part that does not exist is treated as hidden.
            if (p && p->visible()) out.push_back(c);
        }
        return out;
    };
    for (bool withTarget : {false, true}) {
        SCOPED_TRACE(withTarget ? "a red target" : "no target");
        auto spring = onStage(std::make_shared<PrujinkaActive>());
        const auto red = field->blockAt(field->begin());  // noPairs starts with red
        if (withTarget) spring->changeBlock(red);
        spring->action(nullptr, nullptr);
        // Goes past frame 20, by which point the splash colour has been settled.
        frameUntil([&] { return spring->curFrame() > 20; });
        if (withTarget) spring->changeBlock(field->blockAt(field->begin() + 1));  // too late for the splash
        EXPECT_EQ(visibleSplashes(*spring),
                  withTarget ? std::vector<std::string>{"RED"} : std::vector<std::string>{});
        spring->release();
    }
}

TEST_F(BoosterClipsTest, TheBalloonsFollowANewTargetAtOnce) {
    auto field = boosterField(noPairs());
    auto balloons = onStage(std::make_shared<BalloonsFx>(field->blockAt(field->begin())));
    frame(3);
    const auto visible = [&](const std::string& name) {
        auto p = balloons->part(name);
        return p && p->visible();
    };
    // visible() is false for a missing part too, so the part is first shown to exist; otherwise a
    // wrong name could pass the later check for hidden.
    ASSERT_TRUE(balloons->part("BUBBLE_RED_STATIC"));
    EXPECT_TRUE(visible("BUBBLE_RED_STATIC"));
    EXPECT_FALSE(visible("BUBBLE_BLUE_STATIC"));
    // The parts are switched inside this call: the checks follow without a frame in between.
    balloons->changeBlock(field->blockAt(field->begin() + 1));  // blue
    EXPECT_FALSE(visible("BUBBLE_RED_STATIC"));
    EXPECT_TRUE(visible("BUBBLE_BLUE_STATIC"));
    balloons->release();
}

}  // namespace
}  // namespace nestora::test

// The goal widgets of the score panel: birds panel, birds counter, percent bar, ticks, marks, clips.

#include <gtest/gtest.h>

#include "game/events/EngineEvents.h"
#include "game/events/VexelGlobalEventDispatcher.h"
#include "game/figures/levels/GreenLevel.h"
#include "game/figures/levels/ISaveEgg.h"
#include "game/figures/levels/LevelInfo.h"
#include "game/gameplay/Field.h"
#include "game/gui/dialogs/elements/BirdsContainer.h"
#include "game/gui/dialogs/elements/FalseActionIndicator.h"
#include "game/gui/dialogs/elements/IngameBirdsContainer.h"
#include "game/gui/dialogs/elements/IngameProgress.h"
#include "game/gui/dialogs/elements/ProcentBarBlock.h"
#include "game/gui/dialogs/elements/SplashFxBirdsIn.h"
#include "game/gui/dialogs/elements/TargetColor.h"
#include "game/gui/dialogs/elements/TargetComplite.h"
#include "tests/game/gui/ScreenFixture.h"
#include "vexel/display/TextLabel.h"

namespace nestora::test {
namespace {

// Names every species the fixture knows. The layout parts and the clips are built from it, and
// shownSpecies reports in this order.
const std::vector<std::string> SPECIES = {"PINGUIN", "OWL", "PELIKAN", "PAVLIN", "STRAUS", "FLAMINGO"};

// Puts a birds panel and a birds counter on small two-frame layouts and logs each goal report as
// text. Tests change the level's saved count through nestling, which also sends the event the
// widgets listen to, then compare texts, fill widths and the log.
class TargetPanelsTest : public ScreenFixture {
protected:
    // Pictures and layouts have to be in place before a test builds a widget, so they are
    // registered here. Derived fixtures call this first and then add their own.
    void SetUp() override {
        ScreenFixture::SetUp();
        for (const char* name : {"BAR_LEFT", "BAR_CENTER", "BAR_RIGHT", "BIRDS_COUNTER_SHADOW"})
            pictures[name] = "gui";
        for (const auto& s : SPECIES) birdClips["BIRD_SMALL_FREE_" + s] = 4;
        std::vector<Json> birds = {at("TEXT_BIRDS_PANEL")};
        for (const auto& s : SPECIES) birds.push_back(at("BIRD_SMALL_FREE_" + s));
        // Both frames hold the same parts and "finish" is frame 2, so frame(3) in the tests
        // carries a panel past the end of its show.
        addLayout("BIRDS_PANEL_V", layoutOf(2, same(2, birds), {{"finish", 2}}));
        addLayout("BIRDS_COUNTER_V", layoutOf(2,
                                              same(2, {at("BAR_LEFT", -75), at("BAR_CENTER", -75),
                                                       at("BAR_RIGHT", -75), at("BIRDS_COUNTER_SHADOW")}),
                                              {{"finish", 2}}));
        auto& bus = VexelGlobalEventDispatcher::instance();
        // A report is logged as its type plus a sign: type "pets" with value true becomes "pets+",
        // with false "pets-". Keeping a list instead of a last value makes repeated or
        // out-of-order reports visible.
        subs.push_back(bus.addEventListener(EngineEvents::COMPLITE_TARGET, [this](const GameEvent& e) {
            targets.push_back(e.data.data["type"].get<std::string>() +
                              (e.data.data["value"].get<bool>() ? "+" : "-"));
        }));
    }
    // Builds a level through a Field, as the widgets expect a level attached to one. The record is
    // taken by value, so the fixed height and star points written into it do not reach the
    // caller's copy; a test gives just the type and the goal.
    std::shared_ptr<LevelInfo> level(nlohmann::json record) {
        auto field = Field::create();
        record["height"] = 9;
        record["starPoints"] = {3000, 2000, 1000};
        field->setLevelInfo(LevelInfo::create(record));
        return field->levelInfo();
    }
    // A nestling freed (or, with `update`, the count restored by an undo) at `saved` saved.
    void nestling(const std::shared_ptr<LevelInfo>& l, int32_t saved, const std::string& species,
                  bool update = false) {
        // The count goes in before the event, because listeners read it from the level while the
        // event is dispatched. The reference cast throws std::bad_cast for a level type that does
        // not implement ISaveEgg.
        dynamic_cast<ISaveEgg&>(*l).setEggsSaveCount(saved);
        // The undo form carries no species name, so the species argument has no effect when update
        // is true.
        nlohmann::json data =
            update ? nlohmann::json{{"update", true}} : nlohmann::json{{"name", species}, {"X", 0}, {"Y", 0}};
        VexelGlobalEventDispatcher::instance().dispatchEventWith(EngineEvents::EGG_END_RUN, false,
                                                                 vexel::Payload(std::move(data)));
    }
    // The species shown, and whether the shown ones' clips (and only theirs) are scheduled.
    std::vector<std::string> shownSpecies(const BaseConstructor& panel) {
        std::vector<std::string> shown;
        for (const auto& s : SPECIES) {
            // A species without a part in the current frame counts as not shown and has no clip to
            // check.
            auto p = panel.part("BIRD_SMALL_FREE_" + s);
            if (!p) continue;
            auto clip = std::dynamic_pointer_cast<vexel::FrameClip>(
                std::dynamic_pointer_cast<vexel::DisplayGroup>(p->object())->getChildAt(0));
            // Checked in both directions: a visible species whose clip is not scheduled fails, and
            // so does a hidden one whose clip still runs.
            const bool animated = vexel::Animator::shared().contains(clip.get());
            EXPECT_EQ(animated, p->visible()) << s << ": only a shown species animates";
            if (p->visible()) shown.push_back(s);
        }
        return shown;
    }
    // Counts exact matches in the list of played sounds, so a sound played twice gives 2.
    int soundsOf(const std::string& name) const {
        return static_cast<int>(std::count(sounds.begin(), sounds.end(), name));
    }
    std::vector<vexel::Subscription> subs;
    std::vector<std::string> targets;
};

// One step and the full state expected after it. The target list and the sound count are running
// totals since the start of the test, not the change made by this step.
struct BirdStep {
    int32_t saved;
    const char* species;  // null: an undo's update
    const char* text;
    std::vector<std::string> shown;
    std::vector<std::string> targetsSoFar;
    int goalSounds;
};

// With a goal of 3, a report comes just when the count crosses the goal. Going 2 to 3 adds
// "pets+", 3 to 4 adds nothing, the undo to 2 adds "pets-", and reaching 3 again adds a second
// "pets+" and a second sound. An undo has no species, so STRAUS stays shown until the count is
// back at 0.
TEST_F(TargetPanelsTest, TheBirdsPanelCountsShowsTheLastSpeciesAndReportsTheGoalOnce) {
    auto l = level({{"type", "pink"}, {"eggsCount", 3}});
    auto panel = onStage(std::make_shared<IngameBirdsContainer>());
    frame(3);
    EXPECT_EQ(textOf(*panel, "TEXT_BIRDS_PANEL"), "0/3");
    EXPECT_TRUE(shownSpecies(*panel).empty()) << "no species before the first nestling";
    const std::vector<BirdStep> steps = {
        {1, "OWL", "1/3", {"OWL"}, {}, 0},
        {2, "PAVLIN", "2/3", {"PAVLIN"}, {}, 0},
        {3, "OWL", "3/3", {"OWL"}, {"pets+"}, 1},
        {4, "STRAUS", "4/3", {"STRAUS"}, {"pets+"}, 1},
        {2, nullptr, "2/3", {"STRAUS"}, {"pets+", "pets-"}, 1},
        {3, nullptr, "3/3", {"STRAUS"}, {"pets+", "pets-", "pets+"}, 2},
        {0, nullptr, "0/3", {}, {"pets+", "pets-", "pets+", "pets-"}, 2},
    };
    // The rows form one history on one panel, so they can't be reordered or run alone.
    for (const auto& s : steps) {
        nestling(l, s.saved, s.species ? s.species : "", s.species == nullptr);
        // Labels a failure with its step, such as "2 PAVLIN" or "2 undo".
        const std::string at = std::to_string(s.saved) + (s.species ? std::string(" ") + s.species : " undo");
        EXPECT_EQ(textOf(*panel, "TEXT_BIRDS_PANEL"), s.text) << at;
        EXPECT_EQ(shownSpecies(*panel), s.shown) << at;
        EXPECT_EQ(targets, s.targetsSoFar) << at;
        EXPECT_EQ(soundsOf(IngameBirdsContainer::GOAL_SOUND), s.goalSounds) << at;
    }
}

// The second panel receives no event of its own. Its text "1/2" and the shown PELIKAN must
// therefore come from state that outlives the first panel.
TEST_F(TargetPanelsTest, ARebuiltBirdsPanelShowsTheLastSpeciesAgainAndStopsItsClipsWhenItGoes) {
    auto l = level({{"type", "blue"}, {"eggsCount", 2}, {"steps", 7}});
    auto first = onStage(std::make_shared<IngameBirdsContainer>());
    frame(3);
    nestling(l, 1, "PELIKAN");
    first->removeFromParent(true);
    // Expects an entirely empty scheduler, so nothing else in this test may leave an animation
    // running.
    EXPECT_EQ(vexel::Animator::shared().size(), 0) << "the panel's clip leaves the scheduler with it";
    auto rebuilt = onStage(std::make_shared<IngameBirdsContainer>());
    frame(3);
    EXPECT_EQ(shownSpecies(*rebuilt), std::vector<std::string>{"PELIKAN"});
    EXPECT_EQ(textOf(*rebuilt, "TEXT_BIRDS_PANEL"), "1/2");
}

TEST_F(TargetPanelsTest, TheBirdsCounterFillsPerNestlingUpToFullAndFollowsUndos) {
    auto l = level({{"type", "pink"}, {"eggsCount", 4}});
    // One nestling is already saved before the counter exists, and the event below repeats that
    // same count. The fill must come out at one quarter, not two.
    dynamic_cast<ISaveEgg&>(*l).setEggsSaveCount(1);
    auto counter = onStage(std::make_shared<BirdsContainer>());
    nestling(l, 1, "OWL");  // before the end of the show: taken from the level then
    frame(3);
    ASSERT_TRUE(counter->fill());
    // The full width is 33, so with a goal of 4 each nestling is worth 8.25.
    const double bar = 40 - 7;  // the test bar picture is 40 wide
    EXPECT_DOUBLE_EQ(counter->fill()->summ_width(), bar / 4);
    // Each width is the absolute one expected after the step, so the rows depend on those before
    // them.
    struct Case {
        int32_t saved;
        bool update;
        double width;
    };
    // A full fill stays full, as every fill of the score panel does: an undo then leaves it.
    for (const Case& c :
         {Case{2, false, bar / 2}, Case{1, true, bar / 4}, Case{1, true, bar / 4}, Case{2, false, bar / 2},
          Case{3, false, bar * 3 / 4}, Case{4, false, bar}, Case{5, false, bar}, Case{3, true, bar}}) {
        // Traced with the full width of 33: 2 saved gives 16.5, the undo to 1 gives 8.25, and the
        // repeated undo to 1 changes nothing, as the width follows the count and not the number of
        // events. Then 3 gives 24.75 and 4 gives 33; 5 is held at 33, and the last undo to 3
        // leaves it there.
        nestling(l, c.saved, "OWL", c.update);
        EXPECT_DOUBLE_EQ(counter->fill()->summ_width(), c.width) << c.saved << (c.update ? " update" : "");
    }
}

// Adds the percent bar's layouts and a green level of 80 blocks with a 60 % goal, which makes 48
// cleared blocks the exact threshold.
class PercentBarTest : public TargetPanelsTest {
protected:
    void SetUp() override {
        TargetPanelsTest::SetUp();
        pictures["INGAME_PANEL_YELLOW_SHADOW"] = "gui";
        pictures["FLAG"] = "gui";
        addLayout("INGAME_PROGRESS_V", layoutOf(1, {{at("TEXT_INGAME_PROGRESS"), at("FLAG")}}));
        addLayout("INGAME_PROGRESS_LEFT_V",
                  layoutOf(2,
                           same(2, {at("INGAME_PROGRESS"), at("TEXT_INGAME_PROGRESS_TARGET"),
                                    at("BAR_LEFT", -75), at("BAR_CENTER", -75), at("BAR_RIGHT", -75),
                                    // 400 wide: the widest part, centred, so the element is as wide
                                    at("INGAME_PANEL_YELLOW_SHADOW", 0, 0, {{"XS", 1000}})}),
                           {{"finish", 2}}));
        // The left layout names INGAME_PROGRESS as a part, and this hook supplies a real
        // IngameProgress for it, so a test can cast the part's object and read the marker's own
        // text. Other names get null.
        ScreenSources::get().elementsCreatorGet = [](const std::string& name, const std::string&) -> NodePtr {
            if (name == "INGAME_PROGRESS") return std::make_shared<IngameProgress>();
            return nullptr;
        };
        // The record's type "green" has to yield a GreenLevel, since the pointer from this cast is
        // used straight away.
        green = std::dynamic_pointer_cast<GreenLevel>(level({{"type", "green"}, {"blocksPercent", 60}}));
        green->blocksCount = 80;
    }
    // The argument is the new total, not an increment: clear(48) after clear(47) means one more
    // block. The level is changed before the event goes out, so listeners find the new total in
    // it.
    void clear(int32_t cleared, bool update = false) {
        green->blocksDeleteCount = cleared;
        nlohmann::json data =
            update ? nlohmann::json{{"update", "update"}} : nlohmann::json{{"count", cleared}};
        VexelGlobalEventDispatcher::instance().dispatchEventWith(EngineEvents::CHANGE_BLOCK_DELETE_COUNT,
                                                                 false, vexel::Payload(std::move(data)));
    }
    using NodePtr = std::shared_ptr<vexel::DisplayNode>;
    std::shared_ptr<GreenLevel> green;
};

// Walks the bar from empty to the goal, one past it and back below it by an undo, checking text,
// reports, fill width and marker at each stage.
TEST_F(PercentBarTest, SixtyPercentOfEightyBlocksReachesTheTargetAndAnUndoRebuildsTheFill) {
    auto bar = onStage(std::make_shared<ProcentBarBlock>());
    // The label appears with the layout frames, so there is none to read before the first frame.
    EXPECT_EQ(textOf(*bar, "TEXT_INGAME_PROGRESS_TARGET"), "<no label>");
    frame(3);
    ASSERT_TRUE(bar->fill());
    EXPECT_EQ(textOf(*bar, "TEXT_INGAME_PROGRESS_TARGET"), "0%");
    auto marker = bar->part("INGAME_PROGRESS");
    ASSERT_TRUE(marker);
    EXPECT_EQ(textOf(*std::dynamic_pointer_cast<IngameProgress>(marker->object()), "TEXT_INGAME_PROGRESS"),
              "60%");
    const double markerX = marker->x();
    // The element is 400 wide and centred, so its left end is at -200. Each percent is 4 wide, 60
    // % adds 240, and the fixed shift of 3 to the left gives 37.
    EXPECT_DOUBLE_EQ(markerX, -400.0 / 2 + 60 * (400.0 / 100) - 3);
    // Clears one block at a time, so a report sent too early at any count up to 47 would show in
    // the list.
    for (int32_t n = 1; n <= 47; ++n) clear(n);
    EXPECT_TRUE(targets.empty()) << "47 of 80 is 58 %";
    clear(48);
    EXPECT_EQ(textOf(*bar, "TEXT_INGAME_PROGRESS_TARGET"), "60%");
    EXPECT_EQ(targets, std::vector<std::string>{"pracent+"});
    // A full bar is 150 wide here, so 48 of 80 blocks fill 90.
    EXPECT_DOUBLE_EQ(bar->fill()->summ_width(), 48 * 150.0 / 80) << "90 px on a phone";
    clear(49);
    EXPECT_EQ(targets.size(), 1u) << "reported once";
    // Kept to compare identities; the old fill is not read through it after the undo.
    const NumberAnimated* before = bar->fill();
    // 40 of 80 is 50 %, below the goal of 60, so the reached goal is taken back with "pracent-"
    // and the fill becomes 75 wide.
    clear(40, true);
    EXPECT_EQ(targets, (std::vector<std::string>{"pracent+", "pracent-"}));
    EXPECT_NE(bar->fill(), before) << "a new fill";
    EXPECT_DOUBLE_EQ(bar->fill()->summ_width(), 40 * 150.0 / 80);
    EXPECT_EQ(textOf(*bar, "TEXT_INGAME_PROGRESS_TARGET"), "50%");
    EXPECT_DOUBLE_EQ(marker->x(), markerX) << "the marker stays";
}

// The layout of the same name now has the target text alone. The fill object still exists, with
// stopAddScore set, while percent and goal reports work without it.
TEST_F(PercentBarTest, WithoutBarPiecesTheFillIsInertButTextsAndReportsWork) {
    addLayout("INGAME_PROGRESS_LEFT_V",
              layoutOf(2, same(2, {at("TEXT_INGAME_PROGRESS_TARGET")}), {{"finish", 2}}));
    auto bar = onStage(std::make_shared<ProcentBarBlock>());
    frame(3);
    ASSERT_TRUE(bar->fill());
    EXPECT_TRUE(bar->fill()->stopAddScore);
    // Jumps from 0 to 75 % in one event; passing the goal this way still gives one report.
    clear(60);
    EXPECT_EQ(textOf(*bar, "TEXT_INGAME_PROGRESS_TARGET"), "75%");
    EXPECT_EQ(targets, std::vector<std::string>{"pracent+"});
}

// The share is held to 0..100 before the marker is placed. Unlimited, 250 would put it at -200 +
// 1000 - 3 = 797; it stays at 197 instead, and -40 ends at -203, the place for 0 %.
TEST_F(PercentBarTest, ATargetShareOutsideTheBarKeepsTheMarkerOnIt) {
    for (const auto& [share, x] : std::vector<std::pair<int32_t, double>>{{250, 200 - 3}, {-40, -200 - 3}}) {
        // Set before the bar is built, since the marker is placed during the show.
        green->setBlocksPercent(share);
        auto bar = onStage(std::make_shared<ProcentBarBlock>());
        frame(3);
        EXPECT_DOUBLE_EQ(bar->part("INGAME_PROGRESS")->x(), x) << share;
        bar->removeFromParent(true);
    }
}

// No event is sent: the 20 blocks are read from the level when the show ends, giving a width of
// 37.5.
TEST_F(PercentBarTest, BlocksClearedBeforeTheShowAreAddedAtItsEnd) {
    green->blocksDeleteCount = 20;
    auto bar = onStage(std::make_shared<ProcentBarBlock>());
    frame(3);
    EXPECT_DOUBLE_EQ(bar->fill()->summ_width(), 20 * 150.0 / 80);
}

// Setting the tick active stops it at "pause2", frame 4, and setting it inactive stops it at
// "pause1", frame 2.
TEST_F(TargetPanelsTest, ATickDrawsNothingUntilItIsFirstSetThenShowsItsIndicator) {
    pictures["TICK_BG"] = pictures["TICK"] = "gui";
    addLayout("TARGET_COMPLETED_V",
              layoutOf(4, same(4, {at("TICK_BG"), at("TICK")}), {{"pause1", 2}, {"pause2", 4}}));
    auto tick = onStage(std::make_shared<TargetComplite>());
    // More frames than the layout has, so a tick that built itself without being set would have
    // its parts by now.
    frame(5);
    EXPECT_FALSE(tick->active());
    EXPECT_FALSE(tick->part("TICK_BG")) << "nothing built before the first write";
    tick->setActive(true);
    frame(5);
    EXPECT_TRUE(tick->active());
    EXPECT_EQ(tick->curFrame(), 4);
    tick->setActive(false);
    frame(5);
    EXPECT_FALSE(tick->active());
    EXPECT_EQ(tick->curFrame(), 2);
    // The layout holds both pieces on all four frames, so part() finds both and the difference
    // lies in visibility alone.
    const int visibleParts =
        (tick->part("TICK_BG")->visible() ? 1 : 0) + (tick->part("TICK")->visible() ? 1 : 0);
    EXPECT_EQ(visibleParts, 1) << "only the indicator goes";
}

// The constructor's name picks the layout, here with "_V" added to it. Both marks are on the stage
// together, so neither may pick up the other's parts.
TEST_F(TargetPanelsTest, AMarkPlaysTheLayoutOfItsOwnName) {
    pictures["RED_CROSS"] = pictures["GREEN_TICK"] = "gui";
    addLayout("TARGET_RED_V", layoutOf(2, same(2, {at("RED_CROSS")}), {{"finish", 2}}));
    addLayout("TARGET_GREEN_V", layoutOf(2, same(2, {at("GREEN_TICK")}), {{"finish", 2}}));
    auto red = onStage(std::make_shared<TargetColor>("TARGET_RED"));
    auto green = onStage(std::make_shared<TargetColor>("TARGET_GREEN"));
    frame(3);
    EXPECT_TRUE(red->part("RED_CROSS"));
    EXPECT_FALSE(red->part("GREEN_TICK"));
    EXPECT_TRUE(green->part("GREEN_TICK"));
    // Three frames have passed and the mark rests on "finish", frame 2, instead of wrapping round.
    EXPECT_EQ(red->curFrame(), 2);
}

// The labels do not stop these clips. The sparkle begins at "finish", frame 4, runs to 6, goes on
// from 1 and passes 4 again; the indicator runs through "pause" on frame 1 each time round.
TEST_F(TargetPanelsTest, TheSparkleStartsAtFinishAndBothClipsLoopFromFrameOne) {
    pictures["SPARK"] = "game";
    addLayout("SPLASH_FX_BIRDS_IN", layoutOf(6, same(6, {at("SPARK")}), {{"finish", 4}}));
    addLayout("FALSE_ACTION_INDICATOR", layoutOf(3, same(3, {at("SPARK")}), {{"pause", 1}}));
    auto splash = onStage(std::make_shared<SplashFxBirdsIn>());
    auto indicator = onStage(std::make_shared<FalseActionIndicator>());
    std::vector<int> splashFrames, indicatorFrames;
    // Frames are read before the clock moves, so the first entry is the starting frame. Eight
    // readings take both clips past their wrap.
    for (int i = 0; i < 8; ++i) {
        splashFrames.push_back(splash->curFrame());
        indicatorFrames.push_back(indicator->curFrame());
        frame();
    }
    EXPECT_EQ(splashFrames, (std::vector<int>{4, 5, 6, 1, 2, 3, 4, 5}));
    EXPECT_EQ(indicatorFrames, (std::vector<int>{1, 2, 3, 1, 2, 3, 1, 2}));
}

}  // namespace
}  // namespace nestora::test

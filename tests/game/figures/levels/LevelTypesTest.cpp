/*
 * Checks what sets the five level kinds apart: limited moves, nestlings to save, a share of blocks
 * to clear, and when each is won or lost. The helpers play the field's part by sending block
 * events to the global dispatcher; the rule objects count them and answer with events of their
 * own, which the fixture records. Losses are announced as LOOSE_GAME_END, whereas running out of
 * moves calls the handleGameEnd hook, and a win is never announced here but asked for through
 * isWin.
 */
#include <gtest/gtest.h>

#include "game/events/EngineEvents.h"
#include "game/figures/levels/BlueLevel.h"
#include "game/figures/levels/GoldenLevel.h"
#include "game/figures/levels/GreenLevel.h"
#include "game/figures/levels/IGetPercent.h"
#include "game/figures/levels/IPetLost.h"
#include "game/figures/levels/ISaveEgg.h"
#include "game/figures/levels/IStepsLimited.h"
#include "game/figures/levels/PinkLevel.h"
#include "game/figures/levels/YellowLevel.h"
#include "tests/game/figures/ProfileFixture.h"

namespace nestora::test {
namespace {

class LevelTypesTest : public ProfileFixture {
protected:
    // The hook is static and captures this fixture, so it is set again for each test and counts
    // into that test's own endChecks. The listed events are those a rule object may send in reply.
    void SetUp() override {
        ProfileFixture::SetUp();
        LevelInfo::handleGameEnd = [this] { ++endChecks; };
        record({EngineEvents::CHANGE_STEPS, EngineEvents::LOOSE_GAME_END, EngineEvents::CHANGE_EGGS_LOST,
                EngineEvents::CHANGE_BLOCK_LOST, EngineEvents::CHANGE_EGGS_COUNT});
    }
    // Creates the level through the public factory and casts it to the wanted kind, so a record of
    // another type gives null.
    template <class T>
    std::shared_ptr<T> make(const nlohmann::json& record) {
        return std::dynamic_pointer_cast<T>(LevelInfo::create(record));
    }
    void appear(const char* type, int n = 1) {
        for (int i = 0; i < n; ++i) send(EngineEvents::ADD_BLOCK, {{"type", type}});
    }
    // A lost block reports "grid" as its type and its true kind in realType. Rules that counted by
    // type would miss these blocks, so the two values are kept different on purpose.
    void lose(const char* realType, int n = 1) {
        for (int i = 0; i < n; ++i)
            send(EngineEvents::LOST_BLOCK, {{"block", {{"realType", realType}, {"type", "grid"}}}});
    }
    // Unlike a lost block, a deleted one carries its type at the top level of the event.
    void remove(const char* type, int n = 1) {
        for (int i = 0; i < n; ++i) send(EngineEvents::DELETE_BLOCK, {{"index", 0}, {"type", type}});
    }
    // Counts announcements, not lost games: the same loss may be announced again after a further
    // lost block.
    size_t losses() const { return sent(EngineEvents::LOOSE_GAME_END).size(); }
    int endChecks = 0;
};

// Other code finds out what a level can do by casting to these interfaces, so the table fixes
// which kind offers which. Yellow alone adds rows by interval and keeps blocks that leave the
// range.
TEST_F(LevelTypesTest, KindsImplementTheirInterfaces) {
    struct Case {
        const char* type;
        bool steps, eggs, petLost, percent;
    } cases[] = {{"blue", true, true, false, false},
                 {"yellow", true, true, true, false},
                 {"pink", false, true, true, false},
                 {"green", false, false, false, true},
                 {"golden", true, false, false, false}};
    for (const auto& c : cases) {
        auto level = LevelInfo::create({{"type", c.type}});
        EXPECT_EQ(dynamic_cast<IStepsLimited*>(level.get()) != nullptr, c.steps) << c.type;
        EXPECT_EQ(dynamic_cast<ISaveEgg*>(level.get()) != nullptr, c.eggs) << c.type;
        EXPECT_EQ(dynamic_cast<IPetLost*>(level.get()) != nullptr, c.petLost) << c.type;
        EXPECT_EQ(dynamic_cast<IGetPercent*>(level.get()) != nullptr, c.percent) << c.type;
        EXPECT_EQ(level->isAddingRowsByInterval(), std::string(c.type) == "yellow");
        EXPECT_EQ(level->isDeleteIfOutOfRange(), std::string(c.type) != "yellow");
    }
}

// Each move is announced with the number left after it, so three moves give 2, 1 and 0. The end
// check is asked for once, when the count reaches 0.
TEST_F(LevelTypesTest, MovesCountDownAndTheLastOneAsksForTheEndCheck) {
    auto blue = make<BlueLevel>({{"type", "blue"}, {"steps", 3}});
    for (int i = 0; i < 3; ++i) send(EngineEvents::DO_STEP);
    const auto steps = sent(EngineEvents::CHANGE_STEPS);
    ASSERT_EQ(steps.size(), 3u);
    EXPECT_EQ(steps[0]["count"], 2);
    EXPECT_EQ(steps[1]["count"], 1);
    EXPECT_EQ(steps[2]["count"], 0);
    EXPECT_EQ(endChecks, 1);
    EXPECT_FALSE(blue->isStepAvailable());
}

// setSteps replaces the remaining count and adds nothing itself, so the caller must include what
// is left: 10 bought moves plus the 2 unused make 12. With none left the bought 10 are set as they
// are, and the new count is announced.
TEST_F(LevelTypesTest, BoughtMovesGiveTheLimitOrTheLimitPlusWhatIsLeft) {
    auto blue = make<BlueLevel>({{"type", "blue"}, {"steps", 2}});
    blue->setSteps(static_cast<int32_t>(blue->stepsDoing()) > 0 ? Config::buy_steps_count + 2
                                                                : Config::buy_steps_count);
    EXPECT_EQ(blue->stepsDoing(), 12);
    auto golden = make<GoldenLevel>({{"type", "golden"}});
    EXPECT_FALSE(golden->isStepAvailable()) << "no steps key: no move from the start";
    golden->setSteps(Config::buy_steps_count);
    EXPECT_EQ(golden->stepsDoing(), 10);
    EXPECT_EQ(sent(EngineEvents::CHANGE_STEPS).back()["count"], 10);
}

// Nestlings and eggs both count as birds, stones do not, so 4 have appeared against a goal of 3.
// After one loss 3 remain and the goal is still possible; after the second 2 remain and the level
// is lost.
TEST_F(LevelTypesTest, BlueLosesOnceTooFewNestlingsAreLeftAndRepeatsTheLoss) {
    auto blue = make<BlueLevel>({{"type", "blue"}, {"eggsCount", 3}});
    appear("nestling", 3);
    appear("egg");
    appear("stone");
    EXPECT_EQ(blue->eggsAllCount, 4);
    lose("nestling");
    EXPECT_EQ(losses(), 0u);
    lose("egg");
    ASSERT_EQ(losses(), 1u);
    EXPECT_EQ(sent(EngineEvents::LOOSE_GAME_END)[0], (nlohmann::json{{"reason", "manyLostedNestlings"}}));
    // The stone changes no bird count, as the two CHANGE_EGGS_LOST events show, but the loss test
    // runs after any lost block and announces the loss again.
    lose("stone");
    EXPECT_EQ(losses(), 2u);
    EXPECT_EQ(sent(EngineEvents::CHANGE_EGGS_LOST).size(), 2u);
}

// Four birds less two lost leave 2, one short of the goal of 3, yet yellow stays silent until
// validGameAfterBuyBirds is called. That call is not a plain query: when it fails it also
// announces the loss.
TEST_F(LevelTypesTest, YellowBuyBackArithmetic) {
    auto yellow = make<YellowLevel>({{"type", "yellow"}, {"eggsCount", 3}, {"steps", 5}});
    appear("nestling", 4);
    lose("nestling", 2);
    EXPECT_EQ(losses(), 0u) << "the field decides yellow losses";
    EXPECT_TRUE(sent(EngineEvents::CHANGE_EGGS_LOST).empty());
    EXPECT_TRUE(yellow->checkCouldSaveBirds());
    EXPECT_TRUE(yellow->needThisEgg());
    EXPECT_FALSE(yellow->validGameAfterBuyBirds());
    EXPECT_EQ(losses(), 1u);
    // Buying a bird back takes two steps, and each raises the remaining number by one: returnEgg
    // corrects the count and the new nestling is counted as it appears, so 2 becomes 4.
    yellow->returnEgg();
    appear("nestling");
    EXPECT_EQ(yellow->eggsAllCount - yellow->eggsLost, 4);
    EXPECT_TRUE(yellow->validGameAfterBuyBirds());
    EXPECT_FALSE(yellow->needThisEgg());
}

// Pink has no move limit, so moves never trigger the end check. Points alone do not win either: 5
// points pass each threshold, but the one required bird must also be saved.
TEST_F(LevelTypesTest, PinkNeverRunsOutOfMoves) {
    auto pink = make<PinkLevel>({{"type", "pink"}, {"eggsCount", 1}, {"starPoints", {3, 2, 1}}});
    for (int i = 0; i < 50; ++i) send(EngineEvents::DO_STEP);
    EXPECT_TRUE(pink->isStepAvailable());
    EXPECT_EQ(endChecks, 0);
    pink->realPoints = 5;
    EXPECT_FALSE(pink->isWin());
    send(EngineEvents::SAVE_EGG, {{"name", "OWL"}, {"X", 0}, {"Y", 0}});
    EXPECT_TRUE(pink->isWin());
}

// The level is lost once the goal can no longer be met. With a goal of 70 out of 100 blocks, 30
// lost are still allowed and the 31st ends it; with 93 the 7th already does. This fits fractions
// held as doubles, where 1 - 0.7 lies just above 0.3 and 1 - 0.93 just below 0.07.
TEST_F(LevelTypesTest, GreenLosesWhenTheLostShareExceedsTheRest) {
    struct Case {
        int32_t percentGoal, lostBeforeEnd;
    } cases[] = {{70, 31}, {93, 7}};
    for (const auto& c : cases) {
        // Recorded events outlive a loop round, so they are cleared to let the loss count begin at
        // 0 for each goal.
        events.clear();
        auto green = make<GreenLevel>({{"type", "green"}, {"blocksPercent", c.percentGoal}});
        appear("stone", 100);
        lose("stone", c.lostBeforeEnd - 1);
        EXPECT_EQ(losses(), 0u) << c.percentGoal;
        lose("stone");
        EXPECT_EQ(losses(), 1u) << c.percentGoal;
        lose("nestling");
        EXPECT_EQ(green->blocksLost, c.lostBeforeEnd) << "a lost nestling is not counted";
        EXPECT_EQ(losses(), 2u) << "but the test runs again";
        green->destroy();
    }
}

// With no counted block there is nothing to divide by. A lost nestling leaves 0 of 0, which is no
// loss, but a lost stone makes 1 of 0, which is. The cleared percentage stays 0, so enough points
// still do not win.
TEST_F(LevelTypesTest, GreenWithNoCountedBlocks) {
    auto green = make<GreenLevel>({{"type", "green"}, {"blocksPercent", 50}, {"starPoints", {3, 2, 1}}});
    lose("nestling");
    EXPECT_EQ(losses(), 0u);
    lose("stone");
    EXPECT_EQ(losses(), 1u);
    EXPECT_EQ(green->percent(), 0);
    green->realPoints = 10;
    EXPECT_FALSE(green->isWin());
}

// Both conditions must hold together. Static blocks stay out of the total and the three removed
// locked ones do not help, so 69 of 100 misses the goal of 70 and the next stone reaches it.
// Dropping to 999 points loses the win again.
TEST_F(LevelTypesTest, GreenWinNeedsThePointsAndTheShare) {
    auto green =
        make<GreenLevel>({{"type", "green"}, {"blocksPercent", 70}, {"starPoints", {3000, 2000, 1000}}});
    appear("stone", 100);
    appear("static", 5);
    EXPECT_EQ(green->blocksCount, 100);
    remove("stone", 69);
    remove("locked", 3);
    green->realPoints = 1500;
    EXPECT_FALSE(green->isWin());
    remove("stone");
    EXPECT_TRUE(green->isWin());
    green->realPoints = 999;
    EXPECT_FALSE(green->isWin());
}

// The order of operations shows in the result: 57 / 100 as a double times 100 lies just under 57
// and is cut to 56, and 29 / 50 likewise gives 57 instead of 58. An empty field gives 0 and not an
// undefined quotient.
TEST_F(LevelTypesTest, ClearedPercentRoundsTheQuotientBeforeMultiplying) {
    struct Case {
        int32_t deleted, count;
        double percent;
    } cases[] = {{57, 100, 56}, {29, 50, 57}, {0, 0, 0}, {100, 100, 100}};
    for (const auto& c : cases) {
        auto green = make<GreenLevel>({{"type", "green"}});
        green->blocksCount = c.count;
        green->blocksDeleteCount = c.deleted;
        EXPECT_EQ(green->percent(), c.percent) << c.deleted << "/" << c.count;
    }
}

// Golden treats its percentage as done or not done: setting 100 reads back as 100, setting 99 as
// 0. Lost blocks have no effect.
TEST_F(LevelTypesTest, GoldenPercentSetterAndWin) {
    auto golden = make<GoldenLevel>({{"type", "golden"}, {"starPoints", {3, 2, 1}}});
    appear("stone", 40);
    golden->setPercent(100);
    EXPECT_EQ(golden->percent(), 100);
    golden->setPercent(99);
    EXPECT_EQ(golden->percent(), 0);
    lose("stone", 30);
    EXPECT_EQ(losses(), 0u) << "lost blocks never end a golden level";
    golden->realPoints = 5;
    EXPECT_FALSE(golden->isWin()) << "no physics field";
    // The win also depends on a static hook that tells whether the figure has reached the floor.
    // While it is not set, points alone are not enough.
    GoldenLevel::figureOnFloor = [] { return true; };
    EXPECT_TRUE(golden->isWin());
}

// Counters must freeze once the object is destroyed, even though the test still holds it and can
// read them.
TEST_F(LevelTypesTest, DestroyedYellowCountsNothingMore) {
    auto yellow = make<YellowLevel>({{"type", "yellow"}, {"eggsCount", 2}});
    appear("nestling", 2);
    yellow->destroy();
    lose("nestling");
    appear("nestling");
    send(EngineEvents::DO_STEP);
    EXPECT_EQ(yellow->eggsLost, 0);
    EXPECT_EQ(yellow->eggsAllCount, 2);
    EXPECT_EQ(endChecks, 0);
}

}  // namespace
}  // namespace nestora::test

namespace nestora::test {
namespace {

// A listener may destroy the level while the event it listens to is still being delivered, and the
// rest of that delivery must skip the level.
TEST_F(LevelTypesTest, RuleObjectDroppedDuringADeliveryIsNotCalledByThatDelivery) {
    std::shared_ptr<LevelInfo> level;
    // This listener is registered before the level exists so that it comes ahead of the level's
    // own. It captures the pointer by reference because the level is assigned afterwards.
    auto first = VexelGlobalEventDispatcher::instance().addEventListener(
        EngineEvents::LOST_BLOCK, [&level](const GameEvent&) {
            level->destroy();
            level.reset();  // the level screen lets go of it
        });
    // No bird has appeared and the goal is 5, so a call reaching the level would announce a loss
    // at once; zero losses therefore shows that it was skipped.
    level = LevelInfo::create({{"type", "blue"}, {"eggsCount", 5}});
    lose("nestling");
    EXPECT_EQ(losses(), 0u);
    EXPECT_FALSE(level);
}

}  // namespace
}  // namespace nestora::test

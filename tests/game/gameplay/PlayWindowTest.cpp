// The level object: scoring of reported removals, the end of a level in its branches, bought
// moves, the rescue, the debug win, the teardown and the placement of the level screen.

#include <gtest/gtest.h>

#include <limits>

#include "game/gameplay/blocks/Mould.h"
#include "game/gui/dialogs/MenuInGame.h"
#include "game/gui/text/IngamePopupCreater.h"
#include "game/gui/text/PopupText.h"
#include "game/utils/LangData.h"
#include "tests/game/gameplay/LevelScreenFixture.h"

namespace nestora::test {
namespace {

// Plays whole levels through global events and checks the score, dialogs, banner and log that
// result. A test starts a level from a record, sends removals, an end reason or a purchase reply,
// lets frames pass and then reads the rules object and the display manager. Event recording has to
// be set up before the level starts if the start itself is to be covered. Frames matter as much as
// events: some ends show their banner on the next frame, others after a second, which is 30 frames
// here. The parameterised suites below share this fixture.
class PlayWindowTest : public LevelScreenFixture {};

TEST_F(PlayWindowTest, RemovalsScoreOnTheBusAndCountTheLevelsBlocks) {
    record({EngineEvents::ADD_POINTS_TO_USER});
    play(levelRecord("green"));
    addPoints({{"RED", {{"1", 5}}}});
    // A plain removal of n value-1 stones earns n * n * 10, so 5 give 250 and 20 give 4000. With
    // the flag set, 12 stones earn 20 each, 240 instead of 1440.
    addPoints({{"RED", {{"1", 12}}}}, true);
    addPoints({{"GREEN", {{"1", 20}}}});
    const auto out = sent(EngineEvents::ADD_POINTS_TO_USER);
    ASSERT_EQ(out.size(), 3u);
    EXPECT_EQ(out[0]["points"], 250);
    EXPECT_EQ(out[0]["blocksCount"], 1);
    EXPECT_EQ(out[1]["points"], 240);
    EXPECT_EQ(rules().realPoints, 250 + 240 + 4000);
    const auto popup = std::dynamic_pointer_cast<PopupText>(stage->getChildByName("popup"));
    ASSERT_TRUE(popup) << "the removal of 4000 points praises";
    EXPECT_EQ(popup->text(), LangData::get(IngamePopupCreater::BRILLIANT));
    // The block count ignores how points were worked out: 5 + 12 + 20 = 37, the flagged removal
    // included.
    EXPECT_EQ(DisplayManager::getInstance().playWindow->dialogData()->jelly, 5 + 12 + 20);
}

TEST_F(PlayWindowTest, ARemovalTouchedOnAMouldScoresNothing) {
    record({EngineEvents::ADD_POINTS_TO_USER});
    play(levelRecord("green"));
    vexel::Payload report(nlohmann::json{{"colors", {{"RED", {{"1", 9}}}}}});
    // The mould travels as an object reference beside the JSON, which can't hold one. Without it,
    // nine red stones would earn 9 * 9 * 10 = 810.
    report.setRef("deletingBlock", std::shared_ptr<Block>(std::make_shared<Mould>(nlohmann::json::object())));
    VexelGlobalEventDispatcher::instance().dispatchEventWith(EngineEvents::ADD_POINTS, false,
                                                             std::move(report));
    EXPECT_TRUE(sent(EngineEvents::ADD_POINTS_TO_USER).empty());
    EXPECT_EQ(rules().realPoints, 0);
}

TEST_F(PlayWindowTest, TwoWindowsOfTripledStonesKeepTheLevelTotalPositive) {
    play(levelRecord("green"));
    addPoints({{"RED", {{"3", 81}}}});
    addPoints({{"RED", {{"3", 81}}}});
    // The sum must stop at the largest int32_t; wrapping round would make it negative.
    EXPECT_EQ(rules().realPoints, std::numeric_limits<int32_t>::max());
}

TEST_F(PlayWindowTest, SavedEggsFoldOnceAcrossTwoEndsOfABlueLevel) {
    play(levelRecord("blue"));
    // A reference cast throws if the rules don't save eggs, so a wrong level type fails here at
    // once.
    auto& eggs = dynamic_cast<ISaveEgg&>(rules());
    eggs.setEggsSaveCount(2);
    rules().realPoints = 3000;
    end(EngineEvents::STEPS_ENDED);
    // Each saved egg is worth 1000: 3000 + 2 * 1000 = 5000. The folded part is also kept in
    // minusForOutCombination, so that the next end can tell what was already added.
    EXPECT_EQ(rules().realPoints, 5000);
    EXPECT_EQ(rules().minusForOutCombination, 2000);
    EXPECT_EQ(shownScore(), 5000);
    EXPECT_TRUE(listed(DisplayManager::SHOW_OUT_OF_MOVES));
    send(EngineEvents::BUY_MOVES_RESULT, {{"isBuy", true}});
    EXPECT_EQ(dynamic_cast<IStepsLimited&>(rules()).stepsDoing(), Config::buy_steps_count);
    EXPECT_FALSE(Config::gameIsOver);
    EXPECT_FALSE(Field::instance()->stopped());
    // The egg count is a running total, so the second end may add just the one new egg. The
    // removal of 2 stones earns 40, and with 660 makes 700, hence 5000 + 700 + 1000 = 6700.
    eggs.setEggsSaveCount(3);
    addPoints({{"RED", {{"1", 2}}}});
    rules().realPoints += 660;  // 700 points in this stretch
    end(EngineEvents::STEPS_ENDED);
    EXPECT_EQ(rules().realPoints, 5000 + 700 + 1000);
    EXPECT_EQ(rules().minusForOutCombination, 3000);
}

struct WinCase {
    const char* name;
    int32_t points;
    const char* text;
};

// GoogleTest finds this by the argument's namespace and prints the case name in failures instead
// of raw bytes.
void PrintTo(const WinCase& c, std::ostream* os) {
    *os << c.name;
}

// The fixture already derives from testing::Test, so just the parameter interface is mixed in;
// TestWithParam would bring a second Test base.
class WonBanner : public PlayWindowTest, public ::testing::WithParamInterface<WinCase> {};

// The threshold is inclusive: 3000 points give LEVEL_GESCHAFFT and 2999 give LEVEL_CLEARED, both
// on a green banner.
TEST_P(WonBanner, SaysGeschafftFromTheThreeStarThreshold) {
    play(levelRecord("green"));
    rules().realPoints = GetParam().points;
    end(EngineEvents::USER_CLOSE_WINDOW);
    EXPECT_FALSE(banner()) << "not before the next frame";
    frame(1);
    ASSERT_TRUE(banner());
    EXPECT_EQ(banner()->text, GetParam().text);
    EXPECT_EQ(banner()->colorType, MenuNotEnough::GREEN);
    EXPECT_EQ(DisplayManager::getInstance().playWindow->record()->score, GetParam().points);
}

INSTANTIATE_TEST_SUITE_P(Cases, WonBanner,
                         ::testing::Values(WinCase{"atThreshold", 3000, "LEVEL_GESCHAFFT"},
                                           WinCase{"oneLess", 2999, "LEVEL_CLEARED"}),
                         [](const ::testing::TestParamInfo<WinCase>& p) {
                             // The name becomes part of the test's name, so it must be unique in
                             // the suite and free of spaces and punctuation.
                             return std::string(p.param.name);
                         });

TEST_F(PlayWindowTest, OutOfMovesOnAWonLevelIsAWin) {
    play(levelRecord("green"));
    // 600 points already pass this level, so running out of moves must not offer more. Checks
    // after 29 and 31 frames bracket the one-second wait.
    rules().realPoints = 600;
    end(EngineEvents::STEPS_ENDED);
    EXPECT_FALSE(listed(DisplayManager::SHOW_OUT_OF_MOVES));
    frame(29);
    EXPECT_FALSE(banner()) << "the banner waits 1 s";
    frame(2);
    ASSERT_TRUE(banner());
    EXPECT_EQ(banner()->colorType, MenuNotEnough::GREEN);
}

TEST_F(PlayWindowTest, DecliningTheMovesShowsTheRedBannerNextFrameWithoutAnOffer) {
    play(levelRecord("blue"));
    end(EngineEvents::STEPS_ENDED);
    ASSERT_TRUE(listed(DisplayManager::SHOW_OUT_OF_MOVES));
    // The player has already answered a dialog, so the banner skips the one-second wait and no
    // shuffle is offered in its place.
    send(EngineEvents::BUY_MOVES_RESULT, {{"isBuy", false}});
    frame(1);
    ASSERT_TRUE(banner());
    EXPECT_EQ(banner()->text, MenuNotEnough::LEVEL_FAILED);
    EXPECT_FALSE(listed(DisplayManager::SHOW_PSEUDO_BOOSTER_SHUFFLE_IF_POSSIBLE));
    EXPECT_EQ(DisplayManager::getInstance().playWindow->record()->score, 0) << "a loss reports no score";
}

TEST_F(PlayWindowTest, MovesBoughtInPlayAddToTheMovesLeft) {
    play(levelRecord("blue"));
    auto& steps = dynamic_cast<IStepsLimited&>(rules());
    // No end has been sent, so the purchase adds to what remains: 3 + 10 = 13. A refusal in the
    // same state must neither change the moves nor end the level.
    steps.setSteps(3);
    send(EngineEvents::BUY_MOVES_RESULT, {{"isBuy", true}});
    EXPECT_EQ(steps.stepsDoing(), 13);
    send(EngineEvents::BUY_MOVES_RESULT, {{"isBuy", false}});
    EXPECT_EQ(steps.stepsDoing(), 13);
}

TEST_F(PlayWindowTest, ADeadFieldLosesAfterOneSecond) {
    play(levelRecord("green"));
    end(EngineEvents::MANY_LOSTED_BLOCKS, false);
    frame(29);
    EXPECT_FALSE(banner());
    frame(2);
    ASSERT_TRUE(banner());
    EXPECT_EQ(banner()->colorType, MenuNotEnough::RED);
    // The log reads "Defeat! Too many blocks lost" and is matched literally, so rewording the
    // message breaks this test.
    EXPECT_NE(log().find("Поражение! Слишком много потеряли блоков"), std::string::npos);
}

TEST_F(PlayWindowTest, ARescuedLevelEndsAgainAndOtherListenersHearBothEnds) {
    play(levelRecord("green"));
    int heard = 0;
    // A second listener beside the level's own; its count of 2 at the end shows that handling an
    // end does not keep the event from others.
    subs.push_back(VexelGlobalEventDispatcher::instance().addEventListener(
        EngineEvents::LOOSE_GAME_END, [&](const GameEvent&) { ++heard; }));
    end(EngineEvents::HAS_NOT_COMBINATIONS);
    EXPECT_TRUE(listed(DisplayManager::SHOW_PSEUDO_BOOSTER_SHUFFLE_IF_POSSIBLE) || banner())
        << "the offer is asked for at once";
    const std::string firstEnd = log();
    // Between the failure and the rescue a removal must add nothing; the same three stones after
    // the rescue earn 3 * 3 * 10 = 90.
    send(EngineEvents::ADD_POINTS, {{"colors", {{"RED", {{"1", 3}}}}}});
    EXPECT_EQ(rules().realPoints, 0) << "a failed level scores nothing more";
    send(EngineEvents::OUT_OF_COMBINATIONS_BOOSTER_ACTIVATED);
    addPoints({{"RED", {{"1", 3}}}});
    EXPECT_EQ(rules().realPoints, 90);
    // A different reason ends the rescued level, so its own log line proves that the second end
    // was handled and not ignored as a repeat.
    end(EngineEvents::MANY_LOSTED_EGGS, false);
    EXPECT_EQ(heard, 2);
    EXPECT_NE(log().find("Поражение! Слишком много потеряли птенцов"), std::string::npos);
}

struct DebugCase {
    const char* name;
    nlohmann::json request;
    int32_t score;
    int32_t stars;
};

void PrintTo(const DebugCase& c, std::ostream* os) {
    *os << c.name;
}

class DebugWin : public PlayWindowTest, public ::testing::WithParamInterface<DebugCase> {};

TEST_P(DebugWin, TakesTheStarsScore) {
    play(levelRecord("green"));
    // The end event is sent directly because the request must carry its own parameters. No points
    // were earned, so the score comes from the request: star 2 gives 20000, and leaving star out
    // gives 99999 with three stars.
    send(EngineEvents::LOOSE_GAME_END, GetParam().request);
    frame(1);
    ASSERT_TRUE(banner());
    EXPECT_EQ(banner()->text, "ЧИТЕР!!!");
    const auto& r = DisplayManager::getInstance().playWindow->record();
    EXPECT_EQ(r->score, GetParam().score);
    EXPECT_EQ(r->stars, GetParam().stars);
}

INSTANTIATE_TEST_SUITE_P(Cases, DebugWin,
                         ::testing::Values(DebugCase{"win2", {{"secretParam", true}, {"star", 2}}, 20000, 2},
                                           DebugCase{"noStar", {{"secretParam", true}}, 99999, 3}),
                         [](const ::testing::TestParamInfo<DebugCase>& p) {
                             return std::string(p.param.name);
                         });

TEST_F(PlayWindowTest, TheTeardownLeavesNoLevelObjectFieldOrScreen) {
    record({EngineEvents::ADDITIONAL_ASSETS_LOAD_START, EngineEvents::PLAY_WINDOW_DESTROYED});
    play(levelRecord("green"));
    // The level and field must exist first, or the checks for their absence at the end would pass
    // without a teardown.
    ASSERT_TRUE(IngameWindow::current());
    ASSERT_TRUE(Field::instance());
    end(EngineEvents::MANY_LOSTED_BLOCKS, false);
    frame(31);
    ASSERT_TRUE(banner());
    banner()->closeDialog();
    frame(60);  // the banner's close, the lose dialog
    for (const auto& e : DisplayManager::addedDIalogs())
        if (e.window) e.window->closeDialog();
    frame(10);
    // Closing the dialogs starts the asset load but leaves the level standing. SHOW_PRELOADER is
    // what lets the teardown run, so the screen does not vanish in view of the player.
    ASSERT_EQ(sent(EngineEvents::ADDITIONAL_ASSETS_LOAD_START).size(), 1u);
    EXPECT_EQ(sent(EngineEvents::ADDITIONAL_ASSETS_LOAD_START)[0]["type"], "ingame");
    EXPECT_TRUE(IngameWindow::current()) << "taken down behind the curtain";
    send(EngineEvents::SHOW_PRELOADER);
    frame(3);
    EXPECT_FALSE(IngameWindow::current());
    EXPECT_FALSE(Field::instance());
    EXPECT_FALSE(IngameWindow::getAnimationLayer());
    EXPECT_FALSE(DisplayManager::getInstance().playWindow);
    // Clearing the manager's pointer is not enough: a count of zero shows that no other owner
    // keeps a level object alive.
    EXPECT_EQ(PlayWindow::liveCount(), 0);
    EXPECT_EQ(sent(EngineEvents::PLAY_WINDOW_DESTROYED).size(), 1u);
    EXPECT_FALSE(AssetLib::INGAME_ASSETS_LOADED);
}

TEST_F(PlayWindowTest, ALevelWithoutRulesGoesBackToTheMapAndReleasesTheLife) {
    record({EngineEvents::PLAY_WINDOW_DESTROYED});
    // The life is reserved before the start, as for a real level. No rules exist for this type, so
    // the failed start has to give it back and still report the window destroyed, once.
    Config::iam->reservLife(1);
    play({{"type", "purple"}, {"height", 9}});
    EXPECT_NE(log().find("[PlayWindow] no level data for location 1 level 4"), std::string::npos);
    frame(2);
    EXPECT_EQ(Config::iam->reservedLives(), 0);
    EXPECT_FALSE(DisplayManager::getInstance().playWindow);
    EXPECT_EQ(sent(EngineEvents::PLAY_WINDOW_DESTROYED).size(), 1u);
}

// The shift is the height above 1024, never below zero, and y is the shift times the scale: 1200
// gives 176, then 176 * 0.5 = 88, while 900 gives 0 and not -124.
struct ShiftCase {
    double stageHeight, scale, shift, y;
};

class LevelScreenShift : public PlayWindowTest, public ::testing::WithParamInterface<ShiftCase> {};

TEST_P(LevelScreenShift, MovesTheScreenDownOnTallStages) {
    // Height and scale are set before the level starts, since starting it places the screen.
    Config::stageHeight = GetParam().stageHeight;
    Config::my_scale = GetParam().scale;
    play(levelRecord("green"));
    EXPECT_DOUBLE_EQ(IngameWindow::Y_SHIFT, GetParam().shift);
    EXPECT_DOUBLE_EQ(IngameWindow::current()->y(), GetParam().y);
}

INSTANTIATE_TEST_SUITE_P(Cases, LevelScreenShift,
                         ::testing::Values(ShiftCase{1200, 0.5, 176, 88}, ShiftCase{1024, 0.5, 0, 0},
                                           ShiftCase{900, 1, 0, 0}));

}  // namespace
}  // namespace nestora::test

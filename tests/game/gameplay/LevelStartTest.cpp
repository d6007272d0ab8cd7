// The start of a level on its screen: the curtain leaves a second after the field has its
// size, the goal notice shows for 2000 ms before the intro (levels under 17 rows) or after it
// (taller levels), the intro scrolls a tall field up to its play window, play starts and the
// in-level tutorial is offered; the field's scale and the screen's placement.

#include <gtest/gtest.h>

#include "game/gameplay/AmuletManager.h"
#include "game/gui/dialogs/MenuInGame.h"
#include "game/gui/dialogs/boosterPanel/IngameBoosterPanel.h"
#include "game/gui/dialogs/elements/FieldContainer.h"
#include "game/gui/tutorial/TutorialBase.h"
#include "game/net/socialapi/KroSocApi.h"
#include "game/net/socialapi/Networks/TestSocNetwork.h"
#include "game/utils/SharedManager.h"
#include "tests/game/gameplay/LevelScreenFixture.h"
#include "vexel/animation/Tween.h"

namespace nestora::test {
namespace {

// Drives a level from its creation to the start of play in fixed frames, 30 to the second. A test
// calls play() first, then curtainGone() to let the notice and the intro begin, and then steps
// frames until the state it wants to see. The helpers read the level screen through statics, so
// they work only once play() has made it.
class LevelStartTest : public LevelScreenFixture {
protected:
    // Dereferences the current screen without a check, so it may be used only after a play() whose
    // layout holds the field.
    MenuInGame& hud() { return *IngameWindow::menuInGame(); }
    /// Sends the curtain's end once the screen's layout has played.
    void curtainGone() {
        frame(2);
        send(EngineEvents::REMOVE_PRELOADER);
    }
    /// Plays frames until the notice has gone and called back (at most 4 s).
    void untilNoticeGone() {
        for (int i = 0; i < 120 && listed(DisplayManager::MENU_INFORMATION); ++i) frame();
        frame(3);  // its closing frames, then its callback
    }
    // Gives a picture to REDMASK alone and null to every other name. It replaces the source for
    // the whole screen, so it has to run before play().
    void giveMaskPicture() {
        ScreenSources::get().getDialogElement = [](const std::string& name) -> ScreenSources::NodePtr {
            if (name != "REDMASK") return nullptr;
            return std::make_shared<vexel::ColorQuad>(16, 16, 0xFF0000);
        };
    }
    /// Level 9 waits for the score panel and the carousel, then takes the room between them.
    void playsLevel9AtItsOwnScale() {
        giveMaskPicture();
        record({EngineEvents::CALCSIZE});
        // The record says level 9, while play() still sets the player's own last level to 4.
        play(recordAt("blue", 9, 9));
        frame(3);
        EXPECT_TRUE(sent(EngineEvents::CALCSIZE).empty()) << "the carousel alone is not enough";
        EXPECT_DOUBLE_EQ(hud().fContainer()->rectangleField().height, 640);
        send(EngineEvents::COMPLITE_SHOW_SCORE_BAR);
        // The score panel's notice is the second of the two conditions, and the size is reported
        // within that very send, with no frame in between.
        ASSERT_EQ(sent(EngineEvents::CALCSIZE).size(), 1u);
        // Width: (768 - 15) / 630 = 1.195; room below: (1024 - 150 - 512) * 2 / 640 = 1.131.
        EXPECT_NEAR(FieldContainer::activeScale, 1.13125, 1e-9);
        EXPECT_DOUBLE_EQ(hud().fContainer()->containerField()->scaleX(), FieldContainer::activeScale);
        // Centres the nine scaled columns on the holder's origin: 70 * 1.13125 * 9 / 2 puts the
        // left edge at about -356.3.
        EXPECT_DOUBLE_EQ(hud().fContainer()->x(), -(70 * FieldContainer::activeScale * 9 / 2));
    }
    nlohmann::json recordAt(const std::string& type, int32_t height, int32_t level) {
        auto r = levelRecord(type, height);
        r["level"] = level;
        return r;
    }
};

TEST_F(LevelStartTest, TheFieldsBlocksLieInTheHolderWithTheEffectsLayerAboveThem) {
    play(levelRecord("green"));
    frame(2);
    ASSERT_TRUE(hud().fContainer());
    const auto& holder = hud().fContainer()->containerField();
    // Child order is drawing order, so the effects layer at index 1 is painted over the blocks at
    // index 0.
    ASSERT_EQ(holder->numChildren(), 2);
    EXPECT_EQ(holder->children()[0], Field::instance()->container());
    EXPECT_EQ(holder->children()[1], IngameWindow::getAnimationLayer());
}

TEST_F(LevelStartTest, TheCurtainLeavesOneSecondAfterTheFieldHasItsSize) {
    record({EngineEvents::CALCSIZE, EngineEvents::ADDITIONAL_ASSETS_LOAD_END});
    play(levelRecord("green"));
    frame(2);
    send(EngineEvents::COMPLITE_SHOW_SCORE_BAR);
    ASSERT_GE(sent(EngineEvents::CALCSIZE).size(), 1u);
    // 28 frames are about 0.93 s, just short of the second; the 3 that follow bring it to about
    // 1.03 s.
    frame(28);
    EXPECT_TRUE(sent(EngineEvents::ADDITIONAL_ASSETS_LOAD_END).empty());
    frame(3);
    EXPECT_GE(sent(EngineEvents::ADDITIONAL_ASSETS_LOAD_END).size(), 1u);
}

TEST_F(LevelStartTest, AShortLevelShowsTheNoticeForTwoSecondsThenPlays) {
    play(levelRecord("green"));
    curtainGone();
    EXPECT_TRUE(listed(DisplayManager::MENU_INFORMATION));
    EXPECT_TRUE(Field::instance()->stopped());
    // 55 frames are about 1.83 s, inside the notice's 2000 ms. The 20 after them reach 2.5 s,
    // which leaves room for its closing frames and the callback. Nine rows need no scroll, so play
    // follows directly.
    frame(55);
    EXPECT_FALSE(hud().gameReady()) << "the notice stays 2000 ms";
    frame(20);
    EXPECT_TRUE(hud().gameReady());
    EXPECT_FALSE(Field::instance()->stopped());
    EXPECT_FALSE(listed(DisplayManager::MENU_INFORMATION));
}

struct HeightCase {
    int32_t height;
    bool noticeFirst;
};

// The two heights used, 16 and 17, lie on either side of the limit where the order of notice and
// intro changes.
class NoticeOrder : public LevelStartTest, public ::testing::WithParamInterface<HeightCase> {};

TEST_P(NoticeOrder, ComesBeforeTheIntroUnderSeventeenRowsAndAfterItFromThereOn) {
    play(levelRecord("green", GetParam().height));
    auto field = Field::instance();
    const int32_t rows = field->calcRowScroll();
    ASSERT_GT(rows, 0);
    // Taken before the curtain goes, while the field still stands at its starting position; the
    // final check measures the whole scroll from here.
    const double hidden = field->container()->y();
    curtainGone();
    EXPECT_EQ(listed(DisplayManager::MENU_INFORMATION), GetParam().noticeFirst);
    // Both sides are booleans: with the notice first there must be no tween yet, and with the
    // intro first there must already be one.
    EXPECT_EQ(hud().tweenMoveField() == nullptr, GetParam().noticeFirst) << "the scroll waits for the notice";
    for (int i = 0; i < 200 && !hud().gameReady(); ++i) frame();
    EXPECT_TRUE(hud().gameReady());
    // Whichever comes first, the field ends the same distance up its scroll: the 17-row level has
    // 8 rows to go, so its y grows by 560.
    EXPECT_DOUBLE_EQ(field->container()->y(), hidden + rows * 70);
}

INSTANTIATE_TEST_SUITE_P(Cases, NoticeOrder, ::testing::Values(HeightCase{16, true}, HeightCase{17, false}));

struct IntroCase {
    const char* type;
    int32_t height;
    int32_t firstRows;  // rows of the first (or only) phase; 0: no scroll
    double firstMs;     // its duration
    bool twoPhases;     // a linear phase, then 5 rows eased over 3 s
};

class IntroScroll : public LevelStartTest, public ::testing::WithParamInterface<IntroCase> {};

// Follows one intro from its first tween to the start of play. The tween object is the marker: a
// new one means the second phase has begun, and none means the scroll is over.
TEST_P(IntroScroll, ScrollsTheTallFieldInItsPhases) {
    const IntroCase c = GetParam();
    play(levelRecord(c.type, c.height));
    auto field = Field::instance();
    const double start = field->container()->y();
    curtainGone();
    // From 17 rows on the notice is not up yet, so this runs just its 3 closing frames and the
    // tween is still near its start. In shorter levels it waits the notice out, since the tween is
    // made only afterwards.
    untilNoticeGone();
    if (c.firstRows == 0) {
        EXPECT_FALSE(hud().tweenMoveField());
        EXPECT_FALSE(hud().leyerTouchSpeedMove()) << "no scroll, no touch layer";
        EXPECT_DOUBLE_EQ(field->container()->y(), start);
        return;
    }
    auto tween = hud().tweenMoveField();
    ASSERT_TRUE(tween);
    EXPECT_DOUBLE_EQ(tween->duration(), c.firstMs);
    EXPECT_DOUBLE_EQ(tween->delay(), MenuInGame::INTRO_DELAY_MS);
    EXPECT_TRUE(hud().leyerTouchSpeedMove());
    EXPECT_TRUE(AmuletManager::lockAmuletVisibility);
    // Half-way through the phase: linear has covered half, the cubic ease-out seven eighths.
    const int halfway = static_cast<int>((MenuInGame::INTRO_DELAY_MS + c.firstMs / 2) / (1000.0 / 30));
    frame(halfway);
    const double share = (field->container()->y() - start) / (c.firstRows * 70);
    // A phase that is followed by another runs linearly and is at 0.5 here. A sole phase eases
    // out: 1 - (1 - 0.5)^3 = 0.875. The tolerance allows for whole frames.
    EXPECT_NEAR(share, c.twoPhases ? 0.5 : 0.875, 0.08);
    // Ends both when a second tween replaces the first and when none follows, so it serves one and
    // two phases alike.
    for (int i = 0; i < 400 && hud().tweenMoveField() == tween; ++i) frame();
    // The equality is exact, so the second phase must not have moved the field yet in the frame
    // that creates it.
    EXPECT_DOUBLE_EQ(field->container()->y(), start + c.firstRows * 70);
    if (c.twoPhases) {
        ASSERT_TRUE(hud().tweenMoveField());
        EXPECT_DOUBLE_EQ(hud().tweenMoveField()->duration(), MenuInGame::LAST_PHASE_MS);
        EXPECT_DOUBLE_EQ(hud().tweenMoveField()->delay(), 0);
        EXPECT_FALSE(hud().leyerTouchSpeedMove()) << "the last phase cannot be sped up";
        for (int i = 0; i < 200 && hud().tweenMoveField(); ++i) frame();
        // For 18 rows this is (4 + 5) * 70 = 630 px in all, for 39 rows (25 + 5) * 70 = 2100 px.
        EXPECT_DOUBLE_EQ(field->container()->y(), start + (c.firstRows + 5) * 70);
    }
    EXPECT_FALSE(AmuletManager::lockAmuletVisibility);
    // From 17 rows on the notice still has to show after the scroll, so play starts some two
    // seconds later.
    for (int i = 0; i < 200 && !hud().gameReady(); ++i) frame();
    EXPECT_TRUE(hud().gameReady());
}

// In the green and pink rows the distance is the height less nine: 12 gives 3, 17 gives 8, 18
// gives 4 + 5 and 39 gives 25 + 5. The split into two phases starts between 17 and 18. Blue and
// yellow do not scroll at 12 rows, although green does.
INSTANTIATE_TEST_SUITE_P(
    Cases, IntroScroll,
    ::testing::Values(IntroCase{"green", 9, 0, 0, false}, IntroCase{"green", 12, 3, 1000, false},
                      IntroCase{"green", 17, 8, 1000, false}, IntroCase{"green", 18, 4, 1000, true},
                      IntroCase{"pink", 39, 25, 5000, true}, IntroCase{"blue", 12, 0, 0, false},
                      IntroCase{"yellow", 12, 0, 0, false}));

TEST_F(LevelStartTest, TheScrollHidesTheRowsItLeavesAndEndsWithTheWindowAndItsNeighbours) {
    play(levelRecord("green", 39));
    auto field = Field::instance();
    const int before = field->container()->numChildren();
    curtainGone();
    frame(60);
    ASSERT_TRUE(hud().tweenMoveField());
    // A 39-row level scrolls 30 rows in all, 25 and then 5, so what is not remaining has been
    // passed.
    const int32_t scrolled = 30 - hud().remainingRows();
    // Makes the next bound mean something: with at least 4 rows scrolled, 27 or more blocks must
    // have left the container. The bound allows one row of slack for the row now crossing the
    // edge.
    ASSERT_GT(scrolled, 3);
    // Each row scrolled hides the row that left the window below.
    EXPECT_LE(field->container()->numChildren(), before - 9 * (scrolled - 1));
    for (int i = 0; i < 400 && hud().tweenMoveField(); ++i) frame();
    EXPECT_LE(field->container()->numChildren(), 11 * 9) << "the window plus one row on each side";
}

TEST_F(LevelStartTest, AQuitDuringTheScrollStopsItWherePlayNeverStarts) {
    play(levelRecord("green", 18));
    auto field = Field::instance();
    curtainGone();
    // 25 frames are about 0.83 s: past the delay and inside the first phase, so the field is
    // really moving when the quit arrives.
    frame(25);
    ASSERT_TRUE(hud().tweenMoveField());
    end(EngineEvents::USER_CLOSE_WINDOW);
    // Read straight after the quit with no frame between, so even one more step of the scroll
    // would show. The 150 frames that follow are 5 s, longer than what was left of both phases.
    const double stoppedAt = field->container()->y();
    frame(150);
    EXPECT_FALSE(hud().tweenMoveField());
    EXPECT_DOUBLE_EQ(field->container()->y(), stoppedAt);
    EXPECT_FALSE(hud().gameReady());
}

TEST_F(LevelStartTest, ATapDuringTheDelayDoublesTheSpeedOfTheComingPhase) {
    play(levelRecord("green", 18));
    curtainGone();
    ASSERT_TRUE(hud().leyerTouchSpeedMove());
    auto tween = hud().tweenMoveField();
    // The middle of the 768 by 1024 stage. No frame has run since the curtain left, so the tap
    // falls within the delay.
    stage->touchProcessor().touchBegan(1, 384, 512);
    stage->touchProcessor().touchEnded(1, 384, 512);
    // The layer goes with the first tap, so the speed cannot be doubled twice.
    EXPECT_FALSE(hud().leyerTouchSpeedMove());
    EXPECT_DOUBLE_EQ(tween->speed(), 2);
    // 0.5 s of delay and 1 s of scroll at double speed: done within 0.8 s.
    frame(24);
    // At normal speed the first tween would still be running after 0.8 s; a different one, or
    // none, shows that the doubled speed shortened the delay as well as the scroll.
    EXPECT_NE(hud().tweenMoveField(), tween);
}

TEST_F(LevelStartTest, TheCarouselIsLockedFromTheIntroUntilPlayAndShownOrHiddenOnceKnown) {
    play(levelRecord("green", 18));
    frame(2);
    auto part = hud().part("INGAME_BOOSTER_PANEL_V");
    ASSERT_TRUE(part);
    auto carousel = std::dynamic_pointer_cast<IngameBoosterPanel>(part->object());
    ASSERT_TRUE(carousel);
    hud().setBoosterPanelVisible(false);
    EXPECT_FALSE(hud().boosterPanelVisible());
    EXPECT_TRUE(carousel->visible()) << "before the intro the value is only stored";
    send(EngineEvents::REMOVE_PRELOADER);
    EXPECT_TRUE(carousel->locked());
    // The same call as before the curtain went, but now it acts on the carousel at once.
    hud().setBoosterPanelVisible(false);
    EXPECT_FALSE(carousel->visible());
    hud().setBoosterPanelVisible(true);
    EXPECT_TRUE(carousel->visible());
    for (int i = 0; i < 300 && !hud().gameReady(); ++i) frame();
    ASSERT_TRUE(hud().gameReady());
    EXPECT_FALSE(carousel->locked());
}

TEST_F(LevelStartTest, ATapOnAPartOfTheScreenReportsTheUsersClick) {
    // Cuts the screen down to a button and the field. GAME_FIELD has to stay, because a layout
    // without it counts as a level without data.
    ScreenSources::get().getObject = [](const std::string& name) -> std::shared_ptr<const nlohmann::json> {
        if (name != "MENU_INGAME_V") return levelFlowLayout(name);
        const nlohmann::json parts = nlohmann::json::array(
            {{{"BTN_PAUSE", {{"X", 0}, {"Y", -400}, {"XS", 100}, {"YS", 100}, {"R", 0}}}},
             {{"GAME_FIELD", {{"X", 0}, {"Y", 0}, {"XS", 100}, {"YS", 100}, {"R", 0}}}}});
        return std::make_shared<const nlohmann::json>(
            nlohmann::json{{"info", {{"totalF", 1}, {"states", nlohmann::json::array({{{"finish", 1}}})}}},
                           {"data", {{"1", parts}}}});
    };
    ScreenSources::get().getDialogElement = [](const std::string& name) -> ScreenSources::NodePtr {
        if (name != "BTN_PAUSE") return nullptr;
        return std::make_shared<vexel::ColorQuad>(40, 20, 0x336699);
    };
    record({EngineEvents::CLICK_USER});
    play(levelRecord("green"));
    frame(2);
    ASSERT_TRUE(hud().part("BTN_PAUSE"));
    // The button lies 400 px above the middle of the stage: 512 - 400 = 112.
    stage->touchProcessor().touchBegan(1, 384, 112);
    stage->touchProcessor().advanceTime(100);
    stage->touchProcessor().touchEnded(1, 384, 112);
    EXPECT_EQ(sent(EngineEvents::CLICK_USER).size(), 1u);
}

TEST_F(LevelStartTest, AQuitDuringTheNoticeKeepsPlayFromStarting) {
    play(levelRecord("green"));
    curtainGone();
    end(EngineEvents::USER_CLOSE_WINDOW);
    // The same 75 frames after which an undisturbed short level is already in play.
    frame(75);
    EXPECT_FALSE(hud().gameReady());
    EXPECT_TRUE(Field::instance()->stopped());
}

TEST_F(LevelStartTest, Level9FirstInARunWaitsForBothPanelsThenFitsTheFieldBetweenThem) {
    // Replaces the 1 from SetUp with the value that stands for a scale not measured yet.
    FieldContainer::activeScale = -1;
    playsLevel9AtItsOwnScale();
}

// Level 1 left its scale behind; level 9 measures its own field again.
TEST_F(LevelStartTest, Level9AfterLevel1FitsItsOwnFieldToo) {
    // A positive scale is already there, so waiting merely for any valid scale would let level 9
    // keep 0.7 instead of measuring 1.13125.
    FieldContainer::activeScale = 0.7;
    playsLevel9AtItsOwnScale();
}

// Landscape leaves the field unscaled; it must still report its size, or the curtain would
// never leave.
TEST_F(LevelStartTest, LandscapeLeavesTheFieldUnscaledAndStillReportsItsSize) {
    FieldContainer::activeScale = -1;
    Config::isPortrait = false;
    Config::stageWidth = 1024;
    Config::stageHeight = 768;
    record({EngineEvents::CALCSIZE});
    play(levelRecord("green"));
    frame(3);
    send(EngineEvents::COMPLITE_SHOW_SCORE_BAR);
    EXPECT_EQ(sent(EngineEvents::CALCSIZE).size(), 1u);
    // The static stays at its unmeasured value while the container itself is at 1, so -1 must not
    // be applied as a factor.
    EXPECT_DOUBLE_EQ(FieldContainer::activeScale, -1);
    EXPECT_DOUBLE_EQ(hud().fContainer()->containerField()->scaleX(), 1);
}

struct ShiftCase {
    int32_t stageHeight;
    double yShift, screenY, innerY;
};

class TallScreen : public LevelStartTest, public ::testing::WithParamInterface<ShiftCase> {};

TEST_P(TallScreen, MovesTheLevelScreenDownAndItsInnerSpriteUp) {
    // The stage height and the scales are set before play(), because the screen is placed while it
    // is being made.
    Config::stageHeight = GetParam().stageHeight;
    Config::my_scale = 0.5;
    Config::my_dialog_scale = 0.5;
    play(levelRecord("green"));
    EXPECT_DOUBLE_EQ(IngameWindow::Y_SHIFT, GetParam().yShift);
    EXPECT_DOUBLE_EQ(IngameWindow::current()->y(), GetParam().screenY);
    EXPECT_DOUBLE_EQ(hud().addY(), GetParam().screenY);
    EXPECT_DOUBLE_EQ(hud().dialog()->y(), GetParam().innerY);
}

// On the 1200 px stage the shift is 1200 - 1024 = 176; at scale 0.5 the screen moves down 88, and
// the inner sprite stands at 600 - 88 = 512, so together they meet the stage's middle at 600. At
// 1024 nothing is left over and the inner sprite is at 512 by itself.
INSTANTIATE_TEST_SUITE_P(Cases, TallScreen,
                         ::testing::Values(ShiftCase{1200, 176, 88, 512}, ShiftCase{1024, 0, 0, 512}));

struct TutorialCase {
    const char* stored;  // "onceTutorial" ("" for none)
    const char* group;   // the player's A/B group
    bool offered;
};

class TutorialOffer : public LevelStartTest, public ::testing::WithParamInterface<TutorialCase> {};

TEST_P(TutorialOffer, IsMadeOnceThePlayStartsByTheStoredLevelAndTheGroup) {
    const TutorialCase c = GetParam();
    // An empty string means that nothing is stored, which differs from storing 0, and std::stoi
    // would throw on it.
    if (*c.stored) SharedManager::setSetting(MenuInGame::ONCE_TUTORIAL, std::stoi(c.stored));
    auto network = std::make_shared<TestSocNetwork>("7");
    network->setUserABGroup(c.group);
    KroSocApi::api = network;
    // Level 2 has an in-level tutorial (place 2).
    play(recordAt("green", 9, 2));
    curtainGone();
    EXPECT_FALSE(child("tutorial")) << "not before play";
    for (int i = 0; i < 120 && !hud().gameReady(); ++i) frame();
    ASSERT_TRUE(hud().gameReady());
    EXPECT_EQ(static_cast<bool>(child("tutorial")), c.offered);
    // The network is a static shared by all tests, so it is dropped before the next one runs.
    KroSocApi::api.reset();
}

// The level played is 2. Nothing stored, or a 1, brings the offer; a stored 2 withholds it, except
// in group "d", where it is made again. A stored 3 withholds it in group "b" too.
INSTANTIATE_TEST_SUITE_P(Cases, TutorialOffer,
                         ::testing::Values(TutorialCase{"", "", true}, TutorialCase{"1", "", true},
                                           TutorialCase{"2", "", false}, TutorialCase{"2", "d", true},
                                           TutorialCase{"3", "b", false}));

TEST_F(LevelStartTest, ALayoutWithoutTheFieldHolderIsALevelWithoutData) {
    ScreenSources::get().getObject = [](const std::string& name) -> std::shared_ptr<const nlohmann::json> {
        if (name != "MENU_INGAME_V") return levelFlowLayout(name);
        // The layout is valid but its single frame has no parts. The play window is still made, as
        // play() checks, and the lack shows in the log and in the missing level screen, so hud()
        // must not be called here.
        return std::make_shared<const nlohmann::json>(
            nlohmann::json{{"info", {{"totalF", 1}}}, {"data", {{"1", nlohmann::json::array()}}}});
    };
    play(levelRecord("green"));
    frame(3);
    EXPECT_NE(log().find("has no part \"GAME_FIELD\""), std::string::npos);
    EXPECT_NE(log().find("[PlayWindow] no level data for location 1 level 4"), std::string::npos);
    EXPECT_FALSE(IngameWindow::menuInGame());
}

}  // namespace
}  // namespace nestora::test

// The end of a level's dialogs: the result banner, the won dialog with its stars, salute and
// follow-up chain, and the failed dialog with its completion percent, marks and replay.

#include <gtest/gtest.h>

#include <cmath>

#include "game/events/VexelGlobalEventDispatcher.h"
#include "game/figures/User.h"
#include "game/figures/UserBoosters.h"
#include "game/figures/levels/GreenLevel.h"
#include "game/figures/levels/ISaveEgg.h"
#include "game/gui/dialogs/MenuBetScoreFriend.h"
#include "game/gui/dialogs/MenuGiveDiscount.h"
#include "game/gui/dialogs/MenuLevelFailed.h"
#include "game/gui/dialogs/MenuNoLives.h"
#include "game/gui/dialogs/MenuNotEnough.h"
#include "game/gui/dialogs/MenuTips.h"
#include "game/gui/dialogs/MenuUnlockBooster.h"
#include "game/gui/dialogs/MenuWon.h"
#include "game/gui/dialogs/PlaceholderDialog.h"
#include "game/gui/dialogs/elements/Salute.h"
#include "game/gui/dialogs/elements/StarsAnimationWon.h"
#include "game/gui/dialogs/elements/TargetColor.h"
#include "game/managers/QuestManager.h"
#include "game/net/Connection.h"
#include "game/net/socialapi/NetworkEvent.h"
#include "game/statistics/MobileStats.h"
#include "game/utils/DeviceInfo.h"
#include "tests/game/gui/FlowDialogsFixture.h"
#include "vexel/net/FakeHttpClient.h"

namespace nestora::test {
namespace {

// One frame of 1/30 s: 800 ms are 24 frames, 2.3 s are 69.
constexpr int BANNER_FRAMES = 24;

// Base for the banner, won and tips tests. The helpers build a finished level and open a dialog on
// it, and the shared counter records how often the dialogs released the level screen.
class ResultDialogsTest : public FlowDialogsFixture {
protected:
    // The base set-up runs first because the texts, layouts and player record filled in here
    // belong to it.
    void SetUp() override {
        FlowDialogsFixture::SetUp();
        // LEVEL_GESCHAFFT is left out on purpose of this table: the banner test expects a key
        // without a text to be shown as the key itself.
        texts = {
            {"TEXT_SAVE_PETS_6", "Score {0}"}, {"LEVEL_CLEARED", "Cleared!"}, {"LEVEL_FAILED", "Failed"}};
        // A layout here names the parts a dialog can ask for. TEXT_SHABLON and the three popups
        // are listed together so that the tests can see which of them the banner takes away.
        layoutWith("MENU_NOTENOUGH", {"TEXT_SHABLON", "TEXT_SHABLON2", "BTN_BLUE", "POPUP_GREEN",
                                      "POPUP_GREEN_1", "POPUP_RED"});
        layoutWith("MENU_WON",
                   {"TEXT_TARGET__2", "TARGET_GREEN", "BTN_BLUE", "BTN_PINK", "STARS_ANIMATION_WON"});
        layoutWith("MENU_BET_FRIEND", {"BTN_BLUE"});
        layoutWith("MENU_LEVEL_FAILED", {"TARGET_GREEN", "TARGET_RED", "TEXT_TARGET__2", "BTN_PINK"});
        // The marks play layouts of their own names.
        for (const char* mark : {"TARGET_GREEN", "TARGET_RED"}) layoutWith(mark, {}, 2, Json{{"finish", 2}});
        // The frame numbers matter to the star test: stars1_stop, stars2_stop and stars3_stop are
        // frames 4, 7 and 11, where the clip has to come to rest, and start is frame 2, where it
        // rests with no stars.
        layoutWith("STARS_ANIMATION_WON", {"STAR_WON"}, 12,
                   {{"start", 2},
                    {"stars1", 3},
                    {"stars1_stop", 4},
                    {"stars2", 5},
                    {"stars2_stop", 7},
                    {"stars3", 8},
                    {"stars3_stop", 11}});
        Config::iam->setLastLocaton(1);
        Config::iam->setLastLevl(4);
    }

    /// The end of level 4 of location 1, a blue level of five eggs, as the level screen fills it.
    DialogDataPtr levelEnd(int32_t score, int32_t stars, const std::string& color = MenuNotEnough::GREEN,
                           const std::string& text = MenuNotEnough::LEVEL_CLEARED, int32_t level = 4) {
        // The definition must exist before the lookup further down, whose result is dereferenced
        // without a check.
        defineLevel(1, level, {{"type", "blue"}, {"eggsCount", 5}});
        auto r = std::make_shared<DialogData>();
        r->location = 1;
        r->level = level;
        r->score = score;
        r->stars = stars;
        r->colorType = color;
        r->text = text;
        // A level object built from the definition, so points and saved eggs set on it belong to
        // this record.
        r->levelInfo = LevelInfo::create(*Userlevels::getLevelInfo(1, level));
        // The dialogs can read the score from the record or from the level, so both get the same
        // value. openFailed overwrites this one afterwards.
        r->levelInfo->realPoints = score;
        // Stands for the level screen's teardown. It captures the fixture by raw pointer, so it
        // may run only while the test object lives.
        r->callback = [this](const std::string&) { ++teardowns; };
        return r;
    }

    // Opens the won dialog directly, without the banner before it. The level is defined anew on
    // each call, and the stars come from the argument, not from the score.
    std::shared_ptr<MenuWon> openWon(int32_t score, int32_t stars, int32_t level = 4) {
        DisplayManager::openDialog(
            DisplayManager::SHOW_WIN_GAME,
            levelEnd(score, stars, MenuNotEnough::GREEN, MenuNotEnough::LEVEL_CLEARED, level));
        // Three frames let the opening end. The salute test relies on this: it expects the first
        // burst to have fired by the time this helper returns.
        frame(3);
        return listed<MenuWon>();
    }

    /// Closes the won dialog and lets the chain run.
    void closeWon(MenuWon& won) {
        // Closing starts the follow-up chain, which needs frames to move on. Tests that expect a
        // further dialog or the teardown run a few more frames after this.
        won.closeDialog();
        frame(3);
    }

    std::vector<std::string> listedKeysNow() const { return listedKeys(); }

    // Runs of the record's callback since the start of the test. It adds up over several dialogs
    // unless a test sets it back to 0.
    int teardowns = 0;
};

// ----- the banner

struct BannerCase {
    const char* name;
    // Chooses the sound and the popups, but not the dialog that follows.
    const char* color;
    // Chooses the following dialog as well as the label: the last case is red with a win's text
    // and still leads to the won dialog.
    const char* text;
    // The whole list in playing order, so an additional sound fails the case too.
    std::vector<std::string> sounds;
    // The popups that must remain; those not named here must be gone from the banner.
    std::vector<std::string> popups;
    // True expects the won dialog and no failed dialog, false the reverse.
    bool opensWon;
};

// Separates what the colour decides from what the text decides. Green with LEVEL_CLEARED adds the
// "win" sound, while green with LEVEL_GESCHAFFT plays the level sound alone.
TEST_F(ResultDialogsTest, TheBannerPlaysItsColoursSoundShowsItsTextAndLeadsToTheResultDialog) {
    const std::vector<BannerCase> cases = {
        {"three-star win",
         "green",
         "LEVEL_GESCHAFFT",
         {"level_compl (music paused)"},
         {"POPUP_GREEN", "POPUP_GREEN_1"},
         true},
        {"win below three stars",
         "green",
         "LEVEL_CLEARED",
         {"level_compl (music paused)", "win"},
         {"POPUP_GREEN", "POPUP_GREEN_1"},
         true},
        {"loss", "red", "LEVEL_FAILED", {"evil_laugh (music paused)"}, {"POPUP_RED"}, false},
        {"red with a win's text",
         "red",
         "LEVEL_GESCHAFFT",
         {"evil_laugh (music paused)"},
         {"POPUP_RED"},
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The sounds are compared as a complete list, so those of the previous case have to go
        // first.
        played.clear();
        teardowns = 0;
        // The record holds one star in every case, even the one named three-star win. The
        // differences between the cases therefore come from colour and text alone.
        DisplayManager::openDialog(DisplayManager::SHOW_MENU_NOT_ENOUGH, levelEnd(1500, 1, c.color, c.text));
        auto banner = listed<MenuNotEnough>();
        ASSERT_TRUE(banner);
        frame(2);
        EXPECT_EQ(played, c.sounds);
        // The layout offers this part, so its absence shows that the banner removed it and used
        // TEXT_SHABLON2 instead.
        EXPECT_FALSE(banner->part("TEXT_SHABLON"));
        for (const char* popup : {"POPUP_GREEN", "POPUP_GREEN_1", "POPUP_RED"}) {
            const bool wanted = std::find(c.popups.begin(), c.popups.end(), popup) != c.popups.end();
            EXPECT_EQ(static_cast<bool>(banner->part(popup)), wanted) << popup;
        }
        EXPECT_EQ(labelText(*banner, "TEXT_SHABLON2"), c.text == std::string("LEVEL_CLEARED")  ? "Cleared!"
                                                       : c.text == std::string("LEVEL_FAILED") ? "Failed"
                                                                                               : c.text);
        // With the two frames above this makes 30 frames, one second: the 24 frames of the timer
        // plus room for the opening and the closing.
        frame(BANNER_FRAMES + 4);
        EXPECT_FALSE(banner->stage());
        EXPECT_EQ(static_cast<bool>(listed<MenuWon>()), c.opensWon);
        EXPECT_EQ(static_cast<bool>(listed<MenuLevelFailed>()), !c.opensWon);
        // The result dialog of this case is still open. Stage and window list are both emptied, or
        // the next case could find it with listed and judge the wrong dialog.
        stage->removeChildren(0, -1, true);
        WindowMonitor::removeAll();
        frame(1);
    }
}

// Covers the normal path, in which nobody touches the banner and its timer closes it.
TEST_F(ResultDialogsTest, TheBannerStaysItsTimeThenDropsTheQueuedDialogs) {
    auto other = std::make_shared<PlaceholderDialog>("Other", "OTHER");
    stage->addChild(other);
    DisplayManager::openDialog(DisplayManager::SHOW_MENU_NOT_ENOUGH, levelEnd(1500, 1));
    auto banner = listed<MenuNotEnough>();
    bool otherShown = false;
    // The callback would run if the queue reached this dialog. The flag tells a dropped entry from
    // one that was shown and closed again.
    WindowMonitor::addStack(other, [&otherShown] { otherShown = true; });
    frame(3);
    EXPECT_TRUE(banner->timerStarted());
    // 3 + 22 = 25 frames since the call to openDialog, already more than 24, yet the banner must
    // still be there: the 800 ms count from the end of the opening, not from the call.
    frame(BANNER_FRAMES - 2);
    EXPECT_NE(banner->typeShow, BaseConstructor::HIDE) << "800 ms after the opening have not passed";
    frame(6);
    EXPECT_FALSE(banner->stage());
    // The won dialog is listed at this point while the queue's count is 0, so the two must not be
    // taken for the same number.
    EXPECT_EQ(WindowMonitor::colOpenWindows(), 0);
    EXPECT_FALSE(otherShown);
    EXPECT_TRUE(listed<MenuWon>());
}

// Closing is requested three times during the opening, twice by the back key and once directly.
// The end of the game must still be reported once and one result dialog opened.
TEST_F(ResultDialogsTest, TheBackKeyWhileTheBannerOpensOpensOneResultDialog) {
    DisplayManager::openDialog(DisplayManager::SHOW_MENU_NOT_ENOUGH, levelEnd(1500, 1));
    auto banner = listed<MenuNotEnough>();
    frame(1);
    DisplayManager::closeLastDialog();
    DisplayManager::closeLastDialog();
    banner->closeDialog();
    // Runs past the moment at which a timer would have fired, so a late second closing would show
    // up in the counts below.
    frame(BANNER_FRAMES + 4);
    EXPECT_FALSE(banner->timerStarted()) << "closed before the opening ended: no timer";
    EXPECT_EQ(endGames.size(), 1u);
    EXPECT_TRUE(listed<MenuWon>());
    EXPECT_EQ(DisplayManager::countWindows(), 1);
}

// The button works before the opening has ended, and the failed dialog still follows.
TEST_F(ResultDialogsTest, AnEarlyTapOnTheButtonClosesTheBannerWithoutATimer) {
    DisplayManager::openDialog(DisplayManager::SHOW_MENU_NOT_ENOUGH, levelEnd(900, 0, "red", "LEVEL_FAILED"));
    auto banner = listed<MenuNotEnough>();
    frame(1);
    banner->onTouchHeader("BTN_BLUE");
    // Seven frames in all, far fewer than the timer's 24, so the closing can only come from the
    // tap.
    frame(6);
    EXPECT_FALSE(banner->timerStarted());
    EXPECT_FALSE(banner->stage());
    EXPECT_TRUE(listed<MenuLevelFailed>());
}

// ----- the won dialog

struct WonCase {
    int32_t stars;
    int32_t score;
    // Place of the shown threshold in a list that runs from the highest down: 0 is 3000, 1 is
    // 2000, 2 is 1000. The cases fit 2 minus the stars, held at 0, so three stars stay on 3000.
    int32_t index;
    // The threshold as printed, with a space between the thousands.
    const char* target;
    bool redMark;
};

// The target is the next star's threshold, not the one just reached: 1200 points with one star are
// measured against 2000 and marked red. With three stars there is no next one, and 3000 against
// 3000 is not below it, so the mark stays green.
TEST_F(ResultDialogsTest, AFirstWinShowsTheNextThresholdAndMarksAScoreBelowItRed) {
    const std::vector<WonCase> cases = {
        {1, 1200, 1, "2 000", true},
        {2, 2100, 0, "3 000", true},
        {3, 3000, 0, "3 000", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stars);
        // Empties the stored levels, so that the win of the previous case does not turn this one
        // into a repeat.
        Userlevels::setLevels(nlohmann::json::array());
        auto won = openWon(c.score, c.stars);
        ASSERT_TRUE(won);
        EXPECT_EQ(MenuWon::index, c.index);
        EXPECT_NE(labelText(*won, "TEXT_TARGET__2").find(c.target), std::string::npos)
            << labelText(*won, "TEXT_TARGET__2");
        // The part keeps the name TARGET_GREEN whichever colour it shows. The colour has to be
        // read from the layout key of the object inside it.
        auto mark = std::dynamic_pointer_cast<TargetColor>(won->part("TARGET_GREEN")->object());
        ASSERT_TRUE(mark);
        EXPECT_EQ(mark->layoutKey, c.redMark ? "TARGET_RED" : "TARGET_GREEN");
        closeWon(*won);
        frame(4);
        ASSERT_FALSE(listed<MenuWon>());
    }
}

// The same three-star win is opened twice, first on a normal device and then on a low-end one,
// where the dialog must build no salute.
TEST_F(ResultDialogsTest, ThreeStarsFireTheSaluteWhenTheDialogHasOpenedButNotOnALowEndDevice) {
    auto won = openWon(3000, 3);
    ASSERT_TRUE(won->salute());
    EXPECT_EQ(won->salute()->burstsFired(), 1);
    EXPECT_EQ(std::count(played.begin(), played.end(), "fireworks"), 1);
    EXPECT_EQ(QuestManager::instance().scoreRefreshes, 1);
    closeWon(*won);
    frame(4);

    // The platform hooks are replaced before the check runs, because the check asks them. The
    // stored answer is "low", and the frame hook hands back an empty subscription, so no frame
    // times arrive.
    DeviceInfo::platform().loadLowDevice = [] { return std::optional<bool>(true); };
    DeviceInfo::platform().onEachFrame = [](std::function<void(double)>) { return vexel::Subscription(); };
    DeviceInfo::instance().checkDeviceForLow();
    // Guards the rest of the test: if the device did not count as low, the missing salute below
    // would prove nothing.
    ASSERT_TRUE(DeviceInfo::instance().isLowDevice());
    auto low = openWon(3000, 3);
    ASSERT_TRUE(low);
    EXPECT_FALSE(low->salute());
}

// Runs a salute of two bursts without a dialog around it, about 72 frames a burst, up to the point
// where it takes itself off the stage.
TEST_F(ResultDialogsTest, TheSaluteFiresItsBurstsOneAfterAnotherThenGoes) {
    auto salute = std::make_shared<Salute>(2);
    stage->addChild(salute);
    salute->start();
    ASSERT_EQ(salute->numChildren(), 1);
    auto burst = std::dynamic_pointer_cast<vexel::DisplayGroup>(salute->getChildAt(0));
    ASSERT_TRUE(burst);
    EXPECT_EQ(burst->numChildren(), Salute::STARS_PER_BURST);
    auto star = std::dynamic_pointer_cast<vexel::FrameClip>(burst->getChildAt(0));
    ASSERT_TRUE(star);
    // The sparks of a burst share one picture, so the first one's frame is the measure for the
    // others.
    const int frameOfBurst = star->currentFrame();
    for (int i = 1; i < burst->numChildren(); ++i)
        EXPECT_EQ(std::dynamic_pointer_cast<vexel::FrameClip>(burst->getChildAt(i))->currentFrame(),
                  frameOfBurst);
    // Half-way through its burst a spark is most of the way out and still near its full size.
    frame(35);
    // At steady speed a spark would be about 50 of 100 out by now. More than 80 shows that it
    // starts fast and slows down, while the scale check below shows that it shrinks late.
    EXPECT_GT(std::hypot(star->x(), star->y()), 0.8 * 100);
    EXPECT_GT(star->scaleX(), 0.8);
    // 35 + 37 = 72 frames: the first burst is over and the second has begun, so the salute is not
    // finished yet.
    frame(37);
    EXPECT_EQ(salute->burstsFired(), 2);
    EXPECT_FALSE(salute->finished());
    frame(72);
    EXPECT_TRUE(salute->finished());
    EXPECT_FALSE(salute->stage());
    EXPECT_EQ(std::count(played.begin(), played.end(), "fireworks"), 2);
}

// The delay is 19.5 frames at 30 frames a second, so the checks stand on both sides of frame 20.
TEST_F(ResultDialogsTest, TheStarsPlayTheirCountsLabels650msLater) {
    struct Case {
        int32_t stars;
        // Must agree with the labels of STARS_ANIMATION_WON in SetUp. Without stars the clip stays
        // on the frame of its start label, 2.
        int stopFrame;
    };
    for (const Case c : {Case{1, 4}, Case{2, 7}, Case{3, 11}, Case{0, 2}}) {
        SCOPED_TRACE(c.stars);
        auto stars = std::make_shared<StarsAnimationWon>();
        stage->addChild(stars);
        stars->setStars(c.stars);
        // 18 frames are 600 ms, just short of the delay.
        frame(18);
        EXPECT_FALSE(stars->part("STAR_WON")) << "nothing shows before 650 ms";
        // 34 frames in all. The longest run, from frame 2 to frame 11 for three stars, needs about
        // 9 frames after the delay and is over by then.
        frame(16);
        EXPECT_EQ(stars->curFrame(), c.stopFrame);
        EXPECT_TRUE(stars->part("STAR_WON"));
        stars->removeFromParent(true);
    }
}

/// A booster that opens at level 7 of location 1 and was never granted.
void boosterUnlockedAtLevel7() {
    UserBoosters::setDataBoosters(nlohmann::json::parse(
        R"({"1": {"id": "1", "name": "pick", "need": 7, "price": 150, "type": "booster"}})"));
    // One booster is in hand before the unlock, so a later count of 1 + NUM_FREE_BOOSTER shows
    // that the grant was added to the stock and did not replace it.
    UserBoosters::addBooster("1", 1);
}

// Each follow-up opens when the one before it has closed, and the level screen is released after
// the last of them.
TEST_F(ResultDialogsTest, TheChainRunsTheBoosterUnlockTheDiscountAndThePassedFriendInOrder) {
    boosterUnlockedAtLevel7();
    Config::iam->setLevel(7);  // the player stands on level 7 after winning level 6
    // These three flags together with an offer not yet shown in this session meet the conditions
    // for the discount.
    Config::longTimeNotBuy = true;
    Config::firstLoad = false;
    Config::firstLoadToday = true;
    // The friend has 1000 points on the level won here with 1500, so the win passes the friend.
    Config::iam->friend_score =
        nlohmann::json::array({{{"user_id", "f1"}, {"score", 1000}, {"level", 6}, {"loc", 1}}});
    auto won = openWon(1500, 1, 6);
    ASSERT_TRUE(won);
    // The passed friend is noted when the dialog opens, before the chain gets to the notice about
    // it.
    EXPECT_EQ(Config::iam->lastLevelPassedFriend, "f1");
    closeWon(*won);
    frame(3);
    EXPECT_TRUE(Config::MAP_MOVE);
    // The current full level minus one is the won level: the unlock notice shows.
    auto unlock = listed<MenuUnlockBooster>();
    ASSERT_TRUE(unlock);
    EXPECT_EQ(unlock->boosterName(), "pick");
    EXPECT_EQ(UserBoosters::getCountByName("pick"), 1 + Config::NUM_FREE_BOOSTER);
    unlock->closeDialog();
    frame(4);
    auto discount = listed<MenuGiveDiscount>();
    ASSERT_TRUE(discount) << "the long-time-no-purchase offer comes next";
    // The offer counts as shown when it is closed, not when it opens, so the flag is false here
    // and true after the closing.
    EXPECT_FALSE(MenuGiveDiscount::shownInThisSession);
    discount->closeDialog();
    frame(4);
    EXPECT_TRUE(MenuGiveDiscount::shownInThisSession);
    EXPECT_EQ(teardowns, 0) << "the passed friend's notice holds the teardown";
    auto passed = listed<MenuBetScoreFriend>();
    ASSERT_TRUE(passed);
    passed->closeDialog();
    frame(4);
    EXPECT_EQ(teardowns, 1);
}

// The first case meets the four conditions, and the others break them through a recent purchase, a
// first run, a later start on the same day or an earlier offer. The teardown must come in either
// outcome.
TEST_F(ResultDialogsTest, TheDiscountNeedsAllFourConditions) {
    struct Case {
        const char* name;
        bool longTime, firstLoad, today, shown;
        bool offered;
    };
    for (const Case c : {Case{"all hold", true, false, true, false, true},
                         Case{"bought lately", false, false, true, false, false},
                         Case{"first run", true, true, true, false, false},
                         Case{"not today's first", true, false, false, false, false},
                         Case{"shown already", true, false, true, true, false}}) {
        SCOPED_TRACE(c.name);
        Config::longTimeNotBuy = c.longTime;
        Config::firstLoad = c.firstLoad;
        Config::firstLoadToday = c.today;
        // The flag is static and the first case leaves it set, so each case writes its own
        // starting value.
        MenuGiveDiscount::shownInThisSession = c.shown;
        teardowns = 0;
        auto won = openWon(1500, 1);
        ASSERT_TRUE(won);
        closeWon(*won);
        frame(3);
        auto discount = listed<MenuGiveDiscount>();
        EXPECT_EQ(static_cast<bool>(discount), c.offered);
        // An open offer holds the chain, so it has to be closed before the teardown can be
        // expected.
        if (discount) discount->closeDialog();
        frame(4);
        EXPECT_EQ(teardowns, 1) << "the level screen goes once";
        Userlevels::setLevels(nlohmann::json::array());
    }
}

// The friend is beaten here as well, 1500 against 1000, but the player's level is too low for the
// notice, so the chain goes straight to the teardown.
TEST_F(ResultDialogsTest, WithoutFollowUpsTheCallbackRunsOnceAndAPassedFriendWaitsForLevelSix) {
    Config::iam->friend_score =
        nlohmann::json::array({{{"user_id", "f1"}, {"score", 1000}, {"level", 4}, {"loc", 1}}});
    auto won = openWon(1500, 1);
    // Declared before the subscription, and so destroyed after it, because the listener writes
    // into this list by reference.
    std::vector<std::string> closes;
    auto sub = VexelGlobalEventDispatcher::instance().addEventListener(
        EngineEvents::MENU_WON_CLOSE, [&closes](const GameEvent&) { closes.push_back("close"); });
    // Three requests to close the same dialog must give one close event and one teardown.
    won->closeDialog();
    won->closeDialog();
    DisplayManager::closeLastDialog();
    frame(6);
    EXPECT_EQ(closes.size(), 1u);
    EXPECT_EQ(teardowns, 1);
    EXPECT_FALSE(listed<MenuBetScoreFriend>()) << "the player's level is 5 or below";
    // More frames, so that a second teardown arriving late would be noticed.
    frame(10);
    EXPECT_EQ(teardowns, 1);
}

// Follows both outcomes of the share button. The chain has to run whether the post can be made or
// not, or the player would be stuck on the level screen.
TEST_F(ResultDialogsTest, SharingWhileUnreachableShowsTheTipThenRunsTheChain) {
    // Being online is not enough for sharing in this set-up: with isWeb not yet set the button
    // still leads to the no-connection notice.
    Config::setIsOnline(true);
    auto won = openWon(1500, 1);
    std::vector<std::string> closes;
    auto sub = VexelGlobalEventDispatcher::instance().addEventListener(
        EngineEvents::MENU_WON_CLOSE, [&closes](const GameEvent&) { closes.push_back("close"); });
    won->onTouchHeader("BTN_PINK");
    frame(2);
    auto tip = listed<MenuTips>();
    ASSERT_TRUE(tip) << "the no-connection notice";
    // Two states are told apart: hiding is already set, so the dialog is on its way out, but
    // typeShow changes only when the notice has gone.
    EXPECT_TRUE(won->hiding());
    EXPECT_NE(won->typeShow, BaseConstructor::HIDE) << "the dialog waits for the notice";
    tip->hide();
    frame(8);
    EXPECT_EQ(teardowns, 1);
    EXPECT_TRUE(closes.empty()) << "sharing sends no close event";

    Config::isWeb = true;  // reachable: the post is made and the chain runs when it is done
    auto again = openWon(1600, 1);
    again->onTouchHeader("BTN_PINK");
    frame(6);
    EXPECT_NE(log().find("[WallPost] no social back end: post complete_1 dropped"), std::string::npos);
    // The counter was not reset: one teardown from the first dialog and one from this one.
    EXPECT_EQ(teardowns, 2);
}

// The stars are taken from the record even though 1200 points lie above the one-star threshold.
// With 0 stars the index is 2 and the target 1000.
TEST_F(ResultDialogsTest, AZeroStarWinStillRunsTheChainWithTheOneStarTarget) {
    auto won = openWon(1200, 0);
    ASSERT_TRUE(won);
    EXPECT_EQ(MenuWon::index, 2);
    EXPECT_NE(labelText(*won, "TEXT_TARGET__2").find("1 000"), std::string::npos);
    closeWon(*won);
    frame(4);
    EXPECT_EQ(teardowns, 1);
    // Stops the test if there is no entry, because the next line reads the first one.
    ASSERT_EQ(endGames.size(), 1u);
    EXPECT_EQ(endGames[0].stars, 0);
}

// ----- the failed dialog

TEST_F(ResultDialogsTest, TheCompletionPercentIsTheMeanOfTheScoreAndGoalShares) {
    // The percent is half the score share plus half the goal share. For 500 of 1000 points and 3
    // of 5 eggs that is (50 + 60) / 2 = 55. The score is measured against the lowest threshold and
    // its share ends at 100.
    struct Case {
        const char* name;
        // With thresholds of 0 the score share counts as full: (100 + 25) / 2 = 62.5, rounded up
        // to 63. With no eggs asked the goal share is 0, not full: (50 + 0) / 2 = 25.
        nlohmann::json level;
        int32_t score;
        int32_t saved;
        // Share of blocks deleted on a green level, measured against blocksPercent: 40 of 80 is
        // 50, and with 250 of 1000 points (25 + 50) / 2 = 37.5 gives 38.
        double percent;
        int32_t expected;
    };
    const std::vector<Case> cases = {
        {"500 of 1000, 3 of 5 eggs",
         {{"type", "blue"}, {"eggsCount", 5}, {"starPoints", {3000, 2000, 1000}}},
         500,
         3,
         0,
         55},
        {"above the threshold counts 100",
         {{"type", "blue"}, {"eggsCount", 5}, {"starPoints", {3000, 2000, 1000}}},
         4000,
         0,
         0,
         50},
        {"zero threshold", {{"type", "blue"}, {"eggsCount", 4}, {"starPoints", {0, 0, 0}}}, 500, 1, 0, 63},
        {"no thresholds", {{"type", "golden"}}, 500, 0, 0, 50},
        {"percent goal",
         {{"type", "green"}, {"blocksPercent", 80}, {"starPoints", {3000, 2000, 1000}}},
         250,
         0,
         40,
         38},
        {"no eggs asked",
         {{"type", "blue"}, {"eggsCount", 0}, {"starPoints", {3000, 2000, 1000}}},
         500,
         0,
         0,
         25},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A copy, because the cases are constant and the fields that the cases have in common are
        // added here.
        auto record = c.level;
        record["loc"] = 1;
        record["level"] = 4;
        record["height"] = 9;
        record["steps"] = 20;
        auto info = LevelInfo::create(record);
        ASSERT_TRUE(info);
        info->realPoints = c.score;
        // The level's type decides which goal it has. The casts give null for a level without that
        // goal, and its numbers are then left alone.
        if (auto* eggs = dynamic_cast<ISaveEgg*>(info.get())) eggs->setEggsSaveCount(c.saved);
        if (auto* green = dynamic_cast<GreenLevel*>(info.get())) {
            // With 100 blocks in total the number deleted is the percent itself.
            green->blocksCount = 100;
            green->blocksDeleteCount = static_cast<int32_t>(c.percent);
        }
        EXPECT_EQ(MenuLevelFailed::completionPercent(*info), c.expected);
        info->destroy();
    }
}

// Opens the failed dialog directly and adds its own opener to the shared helpers. By default it
// shows 500 points and 3 of 5 eggs.
class FailedDialogTest : public ResultDialogsTest {
protected:
    std::shared_ptr<MenuLevelFailed> openFailed(int32_t score = 500, int32_t saved = 3) {
        auto r = levelEnd(0, 0, "red", "LEVEL_FAILED");
        // The record itself keeps a score of 0. The points and eggs that the dialog judges are set
        // on the level, and this must happen before the dialog opens and builds its marks.
        r->levelInfo->realPoints = score;
        if (auto* eggs = dynamic_cast<ISaveEgg*>(r->levelInfo.get())) eggs->setEggsSaveCount(saved);
        DisplayManager::openDialog(DisplayManager::SHOW_LOSE_GAME, r);
        frame(3);
        return listed<MenuLevelFailed>();
    }
};

TEST_F(FailedDialogTest, ReportsTheFailureWithItsPercentAndMarksEachGoal) {
    // The fake client is installed and the key set before the statistics start, so the event
    // raised by opening the dialog goes through the fake.
    vexel::setHttpClient(std::make_shared<vexel::FakeHttpClient>());
    MobileStats::keys().desktop = "0123456789abcdef0123456789abcdef";
    MobileStats::init();
    auto failed = openFailed(500, 5);
    ASSERT_TRUE(failed);
    // The analytics event: result, full level and difficulty; neither the type nor the percent.
    EXPECT_NE(log().find(R"(KT:evt {"s":)"), std::string::npos) << log();
    EXPECT_NE(log().find(R"("n":"EndMission","v":1.0,"l":0,"st1":"failed","st2":"4","st3":"0")"),
              std::string::npos)
        << log();
    EXPECT_EQ(played.front(), "fail_melody (music paused)");
    // The part names say which mark it is, the score's or the goal's, and not its colour. In this
    // test both colours are the opposite of the names.
    auto scoreMark = std::dynamic_pointer_cast<TargetColor>(failed->part("TARGET_GREEN")->object());
    auto goalMark = std::dynamic_pointer_cast<TargetColor>(failed->part("TARGET_RED")->object());
    ASSERT_TRUE(scoreMark && goalMark);
    EXPECT_EQ(scoreMark->layoutKey, "TARGET_RED") << "500 is below the one-star 1000";
    EXPECT_EQ(goalMark->layoutKey, "TARGET_GREEN") << "all five eggs saved";
    EXPECT_NE(labelText(*failed, "TEXT_TARGET__2").find("1 000"), std::string::npos);
}

// Replay takes two steps: the dialog first releases the level screen, and the new game starts when
// that screen reports that it is gone.
TEST_F(FailedDialogTest, ReplayWithALifeTearsTheLevelDownAndStartsItAgain) {
    auto failed = openFailed();
    failed->onTouchHeader("BTN_PINK");
    EXPECT_TRUE(Config::isReplay);
    frame(4);
    EXPECT_EQ(teardowns, 1);
    // Cleared so that the end of the level screen leads to a new game and not to the map.
    EXPECT_FALSE(DisplayManager::SHOW_MAP_ON_PLAY_WINDOW_DESTROYED);
    EXPECT_EQ(newGames, 0);
    DisplayManager::getInstance().onPlayWindowDestroyed();
    EXPECT_EQ(newGames, 1) << "the same level starts again";
    // The request is used up by the first report. A second one must not start another game.
    DisplayManager::getInstance().onPlayWindowDestroyed();
    EXPECT_EQ(newGames, 1) << "once";
}

TEST_F(FailedDialogTest, ReplayWithoutALifeWaitsBehindTheNoLivesDialog) {
    // Set before the dialog opens and the button is touched, so that the replay finds no life to
    // spend.
    Config::iam->setLife(0);
    auto failed = openFailed();
    failed->onTouchHeader("BTN_PINK");
    frame(4);
    auto noLives = listed<MenuNoLives>();
    ASSERT_TRUE(noLives);
    // The failed dialog is hidden but not removed, because it has to come back if the player buys
    // nothing.
    EXPECT_TRUE(failed->stage());
    EXPECT_FALSE(failed->visible());
    // Closed without a purchase: the failed dialog shows again; closing it goes to the map.
    noLives->closeDialog();
    frame(4);
    EXPECT_TRUE(failed->visible());
    EXPECT_EQ(failed->typeShow, BaseConstructor::SHOW);
    failed->onTouchHeader("BTN_CLOSE_BODY");
    frame(4);
    EXPECT_EQ(teardowns, 1);
    EXPECT_TRUE(Config::isReplay) << "kept until the next level screen";
    EXPECT_TRUE(DisplayManager::SHOW_MAP_ON_PLAY_WINDOW_DESTROYED);
}

// The other way out of the no-lives dialog: once a life is there, the waiting dialog goes on with
// the replay that was asked for.
TEST_F(FailedDialogTest, ALifeBoughtWhileWaitingStartsTheReplay) {
    Config::iam->setLife(0);
    auto failed = openFailed();
    failed->onTouchHeader("BTN_PINK");
    frame(4);
    ASSERT_TRUE(listed<MenuNoLives>());
    Config::iam->setLife(1);
    IStartGame* waiting = WindowMonitor::getDialogForStartGame();
    // The cast is needed for the comparison, since the IStartGame part of the object may lie at
    // another address than the object itself.
    ASSERT_EQ(waiting, static_cast<IStartGame*>(failed.get()));
    // Plays the role of the purchase, which tells the waiting dialog to go on.
    waiting->initGame();
    WindowMonitor::removeAll();
    frame(4);
    EXPECT_EQ(teardowns, 1);
    DisplayManager::getInstance().onPlayWindowDestroyed();
    EXPECT_EQ(newGames, 1);
}

TEST_F(FailedDialogTest, ASocialLoginClosesItAtOnce) {
    auto failed = openFailed();
    Connection::GLOBAL_DISPATCHER().dispatchEventWith(NetworkEvent::LOGIN_OK);
    // Set during the dispatch itself, before a frame has run.
    EXPECT_TRUE(Config::isMenuFailConnected);
    frame(4);
    EXPECT_EQ(teardowns, 1);
    EXPECT_FALSE(failed->stage());
}

// ----- the tips

TEST_F(ResultDialogsTest, ATouchedNoticeCompletesOnceAndOneWithoutCallbackMovesTheQueueOn) {
    // Covers the two ways a notice ends. With a callback, a touch completes it; without one, it
    // hides after 4 s and lets the queue move on.
    layoutWith("MENU_TIPS", {"TEXT_TIPS"}, 4, {{"finish", 2}});
    int calls = 0;
    auto record = std::make_shared<DialogData>();
    record->callback = [&calls](const std::string&) { ++calls; };
    DisplayManager::openDialog(DisplayManager::SHOW_NOT_CONNECT, record);
    auto tip = listed<MenuTips>();
    ASSERT_TRUE(tip);
    frame(3);
    tap(384, 512);
    frame(4);
    EXPECT_EQ(calls, 1);
    // 125 frames, past the 4 s at which the notice would complete by itself. The touch has already
    // done so, and the count must stay at 1.
    frame(4 * 30 + 5);
    EXPECT_EQ(calls, 1) << "the 4 s call does not complete it again";

    // Without a callback the notice lets the queue go on when it has hidden, after 4 s.
    auto next = std::make_shared<PlaceholderDialog>("Next", "NEXT");
    stage->addChild(next);
    bool nextShown = false;
    // An entry without dialog or callback goes in ahead of the real one, which must wait until the
    // notice has hidden.
    WindowMonitor::addStack(nullptr, nullptr);
    WindowMonitor::addStack(next, [&nextShown] { nextShown = true; });
    DisplayManager::openDialog(DisplayManager::SHOW_NOT_CONNECT);
    frame(3);
    // 3 + 110 = 113 frames are still under the 120 of 4 s, and the 20 that follow go past them.
    frame(4 * 30 - 10);
    EXPECT_FALSE(nextShown);
    frame(20);
    EXPECT_TRUE(nextShown);
}

TEST_F(ResultDialogsTest, ALongTipIsWrappedIntoLines) {
    layoutWith("MENU_TIPS", {"TEXT_TIPS"}, 4, {{"finish", 2}});
    // The text holds no line break of its own, so one found in the label comes from the wrapping.
    const std::string text = "Tap two or more blocks of one colour to clear them and save the chicks";
    auto tip = std::make_shared<MenuTips>(text);
    stage->addChild(tip);
    tip->start();
    frame(3);
    const std::string shown = labelText(*tip, "TEXT_TIPS");
    EXPECT_NE(shown.find('\n'), std::string::npos) << shown;
    EXPECT_FALSE(tip->closed());
}

}  // namespace
}  // namespace nestora::test

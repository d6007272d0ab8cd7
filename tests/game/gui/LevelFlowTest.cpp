// Level start and end through the dialog manager: recording a won or lost level, the overtaken
// friend, the achievements counters, the replay, the start of a level and the check before
// the start dialog.

#include <gtest/gtest.h>

#include <map>

#include "game/figures/AssetObjects.h"
#include "game/figures/Userlevels.h"
#include "game/figures/levels/ISaveEgg.h"
#include "game/gui/dialogs/MenuLevelFailed.h"
#include "game/gui/dialogs/MenuWon.h"
#include "game/mobile/GameScreen.h"
#include "game/net/socialapi/KroSocApi.h"
#include "tests/game/gui/DialogsFixture.h"

namespace nestora::test {
namespace {

// Drives the dialog manager through openDialog, addPlayWindow, sendEndGameData and showMenuStart,
// then reads back what they left behind: the recorded endGames and newGames, Userlevels::list, the
// quest counters, the listed dialogs and the log. The helpers make the DialogData record a level
// end hands over and the rule data a level screen needs. Player, levels and manager are global
// state, so a test sets them before the call it examines. With a GameScreen on the stage a level
// screen is built or taken down behind the curtain, which curtainIn has to supply; without one,
// addPlayWindow builds the screen at once.
class LevelFlowTest : public DialogsFixture {
protected:
    // Fills just the four values common to a win and a loss. Everything else keeps the defaults of
    // DialogData, so a test that needs a rule object, rows, eggs, jelly or a teardown callback
    // sets it on the returned record before opening the dialog.
    DialogDataPtr result(int32_t location, int32_t level, int32_t score, int32_t stars) {
        auto r = std::make_shared<DialogData>();
        r->location = location;
        r->level = level;
        r->score = score;
        r->stars = stars;
        return r;
    }
    // Walks the listed dialogs and returns the first that is a MenuWon. The result is null when
    // none is listed, so tests assert on it before reading its fields.
    std::shared_ptr<MenuWon> won() const {
        for (const auto& e : DisplayManager::addedDIalogs())
            if (auto w = std::dynamic_pointer_cast<MenuWon>(e.window)) return w;
        return nullptr;
    }
    /// A rule object of a blue level that saved `saved` nestlings.
    static std::shared_ptr<LevelInfo> blueLevel(int32_t saved) {
        auto info =
            LevelInfo::create({{"type", "blue"}, {"loc", 1}, {"level", 4}, {"height", 9}, {"steps", 20}});
        // The count goes in through the ISaveEgg interface. The cast yields null for a null info
        // as well as for a rule object without that interface, and the count is then skipped,
        // which is why the caller asserts on levelInfo.
        if (auto* eggs = dynamic_cast<ISaveEgg*>(info.get())) eggs->setEggsSaveCount(saved);
        return info;
    }
    /// Gives level 2 of location 1 a definition, so its level screen has a rule object.
    static void defineLevel() {
        UserAmuletes::setDataAmulet({{"d", {{"id", 4}, {"name", "visibility"}, {"price", 1}, {"need", 1}}}});
        // Definitions are keyed by location and then by level, both as text: "1" holds "2". The
        // tests that call this must therefore start level 2 of location 1.
        Userlevels::setDataLevels(
            {{"1", {{"2", {{"type", "green"}, {"height", 9}, {"starPoints", {3000, 2000, 500}}}}}}});
    }
    /// The root screen covers the map: the curtain is in, the next frame runs the continuation.
    void curtainIn() {
        // The event announces the curtain, and the frame after it lets the waiting continuation
        // run. A test calls this once for each screen change it expects, and a screen is not there
        // before it.
        send(EngineEvents::SHOW_PRELOADER);
        frame(1);
    }
};

// The second record is a new object with equal values, and it is refused because the first dialog
// is still listed. The refusal has to come before any bookkeeping: the level list, the server call
// and the quest refresh all stay at one.
TEST_F(LevelFlowTest, ASecondWinWhileTheWonDialogIsListedRecordsNothing) {
    DisplayManager::openDialog("win_game", result(1, 4, 900, 2));
    DisplayManager::openDialog("win_game", result(1, 4, 900, 2));
    EXPECT_EQ(Userlevels::list().size(), 1u);
    EXPECT_EQ(endGames.size(), 1u);
    EXPECT_EQ(QuestManager::instance().refreshes, 1);
    EXPECT_NE(log().find("[NOT SHOW DIALOG] win_game"), std::string::npos);
    ASSERT_EQ(endGames.size(), 1u);
    const auto& call = endGames[0];
    // Comparing tuples checks the five values in one expectation, so a mix-up such as score and
    // stars swapped shows the whole call in the failure message.
    EXPECT_EQ(std::make_tuple(call.location, call.level, call.score, call.stars, call.success),
              std::make_tuple(1, 4, 900, 2, 1));
    EXPECT_EQ(call.passedFriend, "");
    EXPECT_EQ(call.boostUse, 0);
}

// Covers the case where the dialog itself fails to build. The level must still be torn down
// through the callback and booked, and a repeat of the same record must not book it a second time.
TEST_F(LevelFlowTest, AResultDialogThatCannotBeBuiltStillEndsTheLevelAndBooksItOnce) {
    struct Case {
        const char* key;
        const char* layout;
        int success;
    };
    for (const auto& c : {Case{"win_game", "MENU_WON", 1}, Case{"lose_game", "MENU_LEVEL_FAILED", 0}}) {
        SCOPED_TRACE(c.key);
        endGames.clear();
        // The lambda below copies this string instead of referring to it, because the layout
        // source keeps the lambda after the loop pass that owns the string has ended.
        const std::string damaged = std::string(c.layout) + "_V";
        ScreenSources::get().getObject =
            [damaged](const std::string& name) -> std::shared_ptr<const nlohmann::json> {
            // Layouts other than the damaged one are answered with null. The damaged one carries
            // the word "eight" under totalF, and building the dialog from it ends in the logged
            // error checked below.
            if (name != damaged) return nullptr;
            return std::make_shared<const nlohmann::json>(
                nlohmann::json{{"info", {{"totalF", "eight"}}}, {"data", nlohmann::json::object()}});
        };
        auto r = result(1, 4, 900, 2);
        int teardowns = 0;
        // The counter lives for one loop pass, so 1 here means one teardown for this case, and it
        // must still be 1 after the repeated call.
        r->callback = [&teardowns](const std::string&) { ++teardowns; };
        DisplayManager::openDialog(c.key, r);
        EXPECT_EQ(teardowns, 1);  // the level screen goes all the same
        EXPECT_TRUE(DisplayManager::addedDIalogs().empty());
        ASSERT_EQ(endGames.size(), 1u);
        EXPECT_EQ(endGames[0].success, c.success);
        EXPECT_NE(log().find(std::string("[ERROR] dialog ") + c.key), std::string::npos);
        // The same level end again (nothing is listed to refuse it): booked once only.
        DisplayManager::openDialog(c.key, r);
        EXPECT_EQ(endGames.size(), 1u);
        EXPECT_EQ(teardowns, 1);
        EXPECT_NE(
            log().find(std::string("[NOT SHOW DIALOG] ") + c.key + " (this level end is booked already)"),
            std::string::npos);
    }
    // Checked after both cases: the win added the one entry and the loss added none. The server
    // calls are cleared at the start of a pass, but this list is not.
    EXPECT_EQ(Userlevels::list().size(), 1u);
}

struct FriendCase {
    const char* name;
    int32_t oldBest;  // 0: never won
    int32_t newScore;
    std::vector<int32_t> friends;
    // The user id expected in the won dialog, made as "u" plus the friend's score; empty when
    // nobody was overtaken.
    const char* overtaken;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// FriendCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const FriendCase& c, std::ostream* os) {
    *os << c.name;
}

class OvertakenFriend : public LevelFlowTest, public ::testing::WithParamInterface<FriendCase> {};

// A friend counts when the score lies strictly above the old best and strictly below the new
// score. With an old best of 100, a new score of 500 and friends at 600, 400 and 300, the 600 is
// still ahead, 400 and 300 both qualify, and the first of them gives "u400".
TEST_P(OvertakenFriend, IsTheFirstBetweenTheOldBestAndTheNewScore) {
    const FriendCase c = GetParam();
    // An old best of 0 stores no record at all, which is how a level that was never won looks. The
    // comparison then starts from zero, so a friend at 200 is overtaken by a first win of 300.
    if (c.oldBest > 0)
        Userlevels::setLevels(
            nlohmann::json::array({{{"loc", 2}, {"level", 5}, {"score", c.oldBest}, {"star", 1}}}));
    nlohmann::json scores = nlohmann::json::array();
    for (int32_t s : c.friends)
        scores.push_back({{"user_id", "u" + std::to_string(s)}, {"score", s}, {"level", 5}, {"loc", 2}});
    // This entry belongs to level 6 while the win is on level 5, so it is no candidate, although
    // its 450 lies between the 100 and 500 of the first case.
    scores.push_back({{"user_id", "elsewhere"}, {"score", 450}, {"level", 6}, {"loc", 2}});
    Config::iam->friend_score = scores;
    DisplayManager::openDialog("win_game", result(2, 5, c.newScore, 3));
    ASSERT_TRUE(won());
    EXPECT_EQ(won()->passedFriend, c.overtaken);
    ASSERT_EQ(endGames.size(), 1u);
    // The dialog and the server call differ on purpose of the test: the friend's id appears in the
    // window, while the recorded call carries an empty string even when somebody was overtaken.
    EXPECT_EQ(endGames[0].passedFriend, "") << "the server is told no passed friend";
}

// The cases walk the edges of the range. In "equalScoresNeverCount" the friends sit exactly on the
// new score 400 and on the old best 100, and neither is taken. In "notAboveOldBest" old and new
// are both 500, so no score fits between them.
INSTANTIATE_TEST_SUITE_P(Cases, OvertakenFriend,
                         ::testing::Values(FriendCase{"between", 100, 500, {600, 400, 300}, "u400"},
                                           FriendCase{"notAboveOldBest", 500, 500, {450, 300}, ""},
                                           FriendCase{"belowOldBest", 700, 500, {600, 400}, ""},
                                           FriendCase{"equalScoresNeverCount", 100, 400, {400, 100}, ""},
                                           FriendCase{"neverWonBefore", 0, 300, {500, 200}, "u200"},
                                           FriendCase{"noFriends", 0, 300, {}, ""}),
                         [](const ::testing::TestParamInfo<FriendCase>& p) {
                             // The name becomes part of the test's name, where GoogleTest accepts
                             // letters, digits and underscores and wants no duplicates. A new case
                             // needs a name of that form.
                             return std::string(p.param.name);
                         });

// The nestlings come from the rule object, which holds 3, and must reach both the server call and
// the stored level record. The row count comes from the dialog record instead.
TEST_F(LevelFlowTest, TheWinRecordsTheNestlingsTheLevelSaved) {
    auto r = result(1, 4, 1200, 3);
    r->levelInfo = blueLevel(3);
    ASSERT_TRUE(r->levelInfo);
    r->countLineDestroy = 2;
    DisplayManager::openDialog("win_game", r);
    ASSERT_EQ(endGames.size(), 1u);
    EXPECT_EQ(endGames[0].savePets, 3);
    EXPECT_EQ(endGames[0].countLineDestroy, 2);
    ASSERT_EQ(Userlevels::list().size(), 1u);
    // The fallback of -1 tells a missing "savepets" entry apart from a stored zero.
    EXPECT_EQ(Userlevels::list()[0].value("savepets", -1), 3);
}

// The counterpart with no levelInfo: the win has to go through without reading a rule object, and
// both numbers are sent as 0.
TEST_F(LevelFlowTest, ANewRecordWithoutRuleObjectSendsNoNestlingsAndNoRows) {
    DisplayManager::openDialog("win_game", result(1, 1, 100, 1));
    ASSERT_EQ(endGames.size(), 1u);
    EXPECT_EQ(endGames[0].savePets, 0);
    EXPECT_EQ(endGames[0].countLineDestroy, 0);
}

// The order around the recording matters. The reward compares the new 2 stars with the stored 1,
// so it must be worked out before the record is overwritten, while MenuWon::index is computed
// afterwards.
TEST_F(LevelFlowTest, TheWinSetsTheOldLevelRewardAndTargetBeforeTheDialog) {
    Config::iam->setLoc(1);
    Config::iam->setLevel(6);
    Userlevels::setLevels(nlohmann::json::array({{{"loc", 1}, {"level", 4}, {"score", 100}, {"star", 1}}}));
    DisplayManager::openDialog("win_game", result(1, 4, 900, 2));
    // The old level is the player's own position, 6, and not the level just won, 4. The two are
    // set apart here so that a mix-up would show.
    EXPECT_EQ(Config::iam->oldLevel, 6);
    ASSERT_TRUE(won());
    EXPECT_TRUE(won()->reward) << "more stars than stored";
    EXPECT_EQ(MenuWon::index, 0) << "computed after the level was recorded with 2 stars";
    EXPECT_EQ(won()->stars, 2);
}

// A loss shares the server call and the game counters with a win, but it must leave the level list
// and the map counters alone. The score of 40 is still sent.
TEST_F(LevelFlowTest, TheLossCostsTheServerCallAndBuildsTheFailedDialog) {
    auto r = result(3, 2, 40, 0);
    // Eggs collected in a lost level count all the same: these 2 turn up in the "bird" counter
    // below.
    r->eggsCount = 2;
    DisplayManager::openDialog("lose_game", r);
    ASSERT_EQ(endGames.size(), 1u);
    EXPECT_EQ(endGames[0].success, 0);
    EXPECT_EQ(endGames[0].score, 40);
    EXPECT_TRUE(Userlevels::list().empty()) << "a loss is not a won level";
    EXPECT_EQ(DisplayManager::addedDIalogs().at(0).dialogKey, "MENU_LEVEL_FAILED");
    auto& q = QuestManager::instance();
    EXPECT_EQ(q.counter("game", "bird", "safe"), 2);
    EXPECT_EQ(q.counter("map", "level", "complete"), 0) << "the map counters are the win's";
    EXPECT_EQ(q.refreshes, 1);
}

// Calls the sending step directly, twice, so no dialog takes part and the stored levels stay as
// set here. Running counters add up, with eggs giving 2 + 2 = 4 and jelly 40 + 0 = 40, while the
// level counter sees 9 and then 3 and stays at 9.
TEST_F(LevelFlowTest, AchievementCountersAddUpOrKeepTheLargest) {
    Userlevels::setLevels(nlohmann::json::array({{{"loc", 1}, {"level", 1}, {"score", 300}, {"star", 3}},
                                                 {{"loc", 1}, {"level", 2}, {"score", 200}, {"star", 2}}}));
    auto r = result(1, 9, 0, 1);
    r->eggsCount = 2;
    r->jelly = 40;
    auto& manager = DisplayManager::getInstance();
    manager.sendEndGameData(*r, true);
    r->level = 3;
    r->jelly = 0;
    manager.sendEndGameData(*r, true);
    auto& q = QuestManager::instance();
    EXPECT_EQ(q.counter("game", "bird", "safe"), 4);
    EXPECT_EQ(q.counter("game", "jelly", "clean"), 40);
    EXPECT_EQ(q.counter("map", "level", "complete"), 9) << "kept at its largest";
    // The total is taken from the stored levels, 300 + 200 = 500. It is still 500 after the second
    // call, so it is set anew and not added once more.
    EXPECT_EQ(q.counter("map", "score", "total"), 500);
    EXPECT_EQ(q.counter("map", "stars", "total"), Userlevels::total_stars);
    EXPECT_EQ(q.refreshes, 2);
}

// There is no root screen on the stage here, so addPlayWindow does its bookkeeping and builds the
// level screen in the same call, and the effects can be checked without a curtain.
TEST_F(LevelFlowTest, StartingALevelReservesALifeTellsTheServerAndBlocksTheMap) {
    Config::iam->setLoc(2);
    Config::iam->setLevel(3);
    record({EngineEvents::CHANGE_MY_LEVEL_SMART});
    auto& manager = DisplayManager::getInstance();
    manager.addPlayWindow(2, 3);
    // The repeat counter rises because the started level, 3 of location 2, is the player's current
    // one. The second start further down uses level 7 of location 1 and must leave it at 1.
    EXPECT_EQ(Config::iam->stat_cur_repeat, 1) << "the player's current level";
    EXPECT_EQ(Config::iam->reservedLives(), 1);
    EXPECT_EQ(newGames, 1);
    EXPECT_TRUE(Map::IS_BLOCKED);
    EXPECT_EQ(sent(EngineEvents::CHANGE_MY_LEVEL_SMART).size(), 1u);
    EXPECT_EQ(Config::UNIQUE_BLOCK_CHANCE, Config::iam->currentSmart);
    // The number in brackets is the one the start dialog puts in its title for the same location
    // and level.
    EXPECT_NE(log().find("Starting level 3 location 2 (18)"), std::string::npos);
    EXPECT_NE(log().find("[stat] ::"), std::string::npos);
    ASSERT_TRUE(manager.playWindow);
    EXPECT_EQ(manager.playWindow->location(), 2);
    // Child 0 is drawn first, so dialogs added to the stage later lie above the level screen.
    EXPECT_EQ(stage->getChildAt(0), manager.playWindow) << "beneath everything";
    manager.addPlayWindow(1, 7);
    EXPECT_EQ(Config::iam->stat_cur_repeat, 1) << "another level leaves the counter";
    EXPECT_EQ(manager.playWindow->level(), 7);
}

// The key "comics" opens no window. It clears the two tutorial settings, set to true beforehand so
// that the clearing is visible, and goes straight on to level 1 of location 1.
TEST_F(LevelFlowTest, ComicsStartsTheFirstLevelWithoutADialog) {
    SharedManager::setSetting("onceTutorial", true);
    SharedManager::setSetting("onceTutorialTamagotchi", true);
    DisplayManager::openDialog("comics");
    EXPECT_TRUE(listedKeys().empty());
    for (const char* key : {"onceTutorial", "onceTutorialTamagotchi"}) {
        const auto value = SharedManager::getSetting(key);
        // A cleared setting may be gone or may be stored as null; the test accepts both.
        EXPECT_TRUE(!value || value->is_null()) << key;
    }
    ASSERT_TRUE(DisplayManager::getInstance().playWindow);
    EXPECT_EQ(DisplayManager::getInstance().playWindow->location(), 1);
    EXPECT_EQ(DisplayManager::getInstance().playWindow->level(), 1);
}

// Follows one level from start to map with a root screen on the stage. It takes two curtains:
// behind the first the level screen is built, and behind the second it is removed and the map
// returns. Closing the won dialog alone does not remove the level.
TEST_F(LevelFlowTest, AWonLevelEndsWithTheMapBackAndTheScreenGone) {
    auto root = std::make_shared<GameScreen>();
    stage->addChild(root);
    record({EngineEvents::PLAY_WINDOW_DESTROYED, EngineEvents::SAVE_PROGRESS});
    defineLevel();
    auto& manager = DisplayManager::getInstance();
    manager.addPlayWindow(1, 2);
    // The in-game flag is raised as soon as the start is asked for, while the screen itself does
    // not exist before the curtain is in.
    EXPECT_TRUE(Config::isIngame);
    EXPECT_FALSE(manager.playWindow) << "built behind the curtain";
    curtainIn();
    ASSERT_TRUE(manager.playWindow);
    manager.playWindow->finishLevel(true, 700, 2);
    frame(30);  // the banner closes by itself and opens the won dialog
    ASSERT_TRUE(won());
    won()->closeDialog();
    frame(5);
    EXPECT_TRUE(manager.playWindow) << "the level waits for the curtain";
    curtainIn();
    frame(5);
    EXPECT_FALSE(manager.playWindow);
    // Besides the manager's pointer, the number of live screens must fall to zero; a leftover
    // reference somewhere would keep the old screen alive.
    EXPECT_EQ(PlayWindow::liveCount(), 0);
    EXPECT_FALSE(Config::isIngame);
    EXPECT_EQ(sent(EngineEvents::SAVE_PROGRESS).size(), 1u) << "the map came back";
    EXPECT_EQ(sent(EngineEvents::PLAY_WINDOW_DESTROYED).size(), 1u);
    EXPECT_EQ(Userlevels::list().size(), 1u);
    EXPECT_TRUE(DisplayManager::SHOW_MAP_ON_PLAY_WINDOW_DESTROYED);
}

// A replay replaces one level screen with another behind a single curtain. The old screen must go
// first, the new one must exist before the difficulty change is sent, and the map must not come up
// in between.
TEST_F(LevelFlowTest, AReplayKeepsTheMapDownAndBuildsTheNextScreenBeforeTheDifficulty) {
    auto root = std::make_shared<GameScreen>();
    stage->addChild(root);
    defineLevel();
    auto& manager = DisplayManager::getInstance();
    manager.addPlayWindow(1, 2);
    curtainIn();
    auto first = manager.playWindow;
    ASSERT_TRUE(first);
    // The listeners are added once the first screen is up, so the events of the first start do not
    // appear in the list.
    std::vector<std::string> order;
    subs.push_back(VexelGlobalEventDispatcher::instance().addEventListener(
        EngineEvents::PLAY_WINDOW_DESTROYED, [&](const GameEvent&) { order.push_back("destroyed"); }));
    subs.push_back(VexelGlobalEventDispatcher::instance().addEventListener(
        EngineEvents::SAVE_PROGRESS, [&](const GameEvent&) { order.push_back("map shown"); }));
    subs.push_back(VexelGlobalEventDispatcher::instance().addEventListener(
        EngineEvents::CHANGE_MY_LEVEL_SMART, [&](const GameEvent&) {
            order.push_back(manager.playWindow && manager.playWindow != first
                                ? "difficulty after the new screen"
                                : "difficulty before the new screen");
        }));
    first->finishLevel(false, 50, 0);
    // The test's own pointer is dropped here. Held any longer, it would keep the old screen object
    // alive past its removal, while the test ends by expecting a single live screen.
    first.reset();
    frame(30);
    auto failed = std::dynamic_pointer_cast<MenuLevelFailed>(child("MENU_LEVEL_FAILED"));
    ASSERT_TRUE(failed);
    // Starting again from the failed dialog sets the replay flag. It stays up across the teardown,
    // and the new level screen clears it.
    failed->initGame();
    EXPECT_TRUE(Config::isReplay);
    frame(5);
    curtainIn();
    frame(5);
    // The exact list also proves an absence: "map shown" would be a third entry if the map had
    // been brought back during the change.
    EXPECT_EQ(order, (std::vector<std::string>{"destroyed", "difficulty after the new screen"}));
    EXPECT_TRUE(Config::isIngame);
    ASSERT_TRUE(manager.playWindow);
    EXPECT_FALSE(Config::isReplay) << "cleared by the new level screen";
    EXPECT_EQ(PlayWindow::liveCount(), 1);
    EXPECT_TRUE(DisplayManager::SHOW_MAP_ON_PLAY_WINDOW_DESTROYED);
    EXPECT_EQ(endGames.size(), 1u);
}

struct CheckCase {
    const char* name;
    bool network;
    bool ingame;
    // The two checks answer in opposite senses. For the social network true means the progress is
    // the same and the dialog may open; for the mob server true means the server's progress was
    // taken over, so the map is refreshed instead.
    bool answer;  // what the check answers
    bool startOpens;
    bool checked;
};

class BeforeTheStartDialog : public LevelFlowTest, public ::testing::WithParamInterface<CheckCase> {};

// The social check answers at once through the lambda, whereas the mob-server check is held in
// pendingAuth until the test answers it. Either way one answer decides between opening the dialog
// and refreshing the map.
TEST_P(BeforeTheStartDialog, OpensTheStartDialogOrRefreshesTheMap) {
    const CheckCase c = GetParam();
    auto root = std::make_shared<GameScreen>();
    stage->addChild(root);
    record({EngineEvents::ADDITIONAL_ASSETS_LOAD_START});
    bool socialAsked = false;
    if (c.network) KroSocApi::network = "vkm";
    Config::isIngame = c.ingame;
    DisplayManager::neighbours().sendCheckProgressSoc = [&](std::function<void(bool)> cb) {
        socialAsked = true;
        cb(c.answer);
    };
    // The player's position, 4/2, and the last shown position, 3/9, differ on purpose of the
    // check: after a refresh the last position must have become 4/2.
    Config::iam->setLoc(4);
    Config::iam->setLevel(2);
    Config::iam->setLastLocaton(3);
    Config::iam->setLastLevl(9);
    // The level asked for needs its data in place, or the dialog would stay closed for that reason
    // and hide the result of the check.
    Userlevels::setDataLevels({{"3", {{"9", {{"type", "blue"}, {"height", 9}, {"eggsCount", 2}}}}}});
    auto r = result(3, 9, 0, 0);
    DisplayManager::getInstance().showMenuStart(r);
    if (pendingAuth) pendingAuth(c.answer);
    EXPECT_EQ(socialAsked || static_cast<bool>(pendingAuth), c.checked);
    if (pendingAuth) {
        EXPECT_FALSE(authQuiet) << "the mob-server check shows its overlay";
    }
    EXPECT_EQ(DisplayManager::dialogIsShowed("start_game"), c.startOpens);
    const bool refreshed = !sent(EngineEvents::ADDITIONAL_ASSETS_LOAD_START).empty();
    // A refresh belongs to a check that did not end in the dialog. Inside a level without a
    // network nothing is checked, so neither the dialog nor a refresh may follow.
    EXPECT_EQ(refreshed, c.checked && !c.startOpens);
    if (refreshed) {
        // The map's data: the player's position is where the map goes on.
        EXPECT_EQ(Config::iam->lastLocaton(), 4);
        EXPECT_EQ(Config::iam->lastLevl(), 2);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BeforeTheStartDialog,
    ::testing::Values(CheckCase{"mobKeepsLocal", false, false, false, true, true},
                      CheckCase{"mobTookServerProgress", false, false, true, false, true},
                      CheckCase{"socialSame", true, false, true, true, true},
                      CheckCase{"socialTookServerProgress", true, false, false, false, true},
                      CheckCase{"inLevelWithoutNetwork", false, true, false, false, false}),
    [](const ::testing::TestParamInfo<CheckCase>& p) { return std::string(p.param.name); });

// A start dialog asked before its level's data is in (the map reloading its locations after a jump
// of the progress) waits for the location's level data: it never opens without the goals it shows.
TEST_F(LevelFlowTest, TheStartDialogOpensOnlyWithItsLevelsData) {
    struct Case {
        const char* name;
        bool defined;    // the level's data is in before the ask
        bool inLibrary;  // the location's level records wait in the asset library
        bool opens;
    };
    const Case cases[] = {
        {"data in", true, false, true},
        {"data comes with the location", false, true, true},
        {"no data at all", false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The manager and the levels start afresh for each case, so a dialog or level data left by
        // the case before cannot satisfy this one. The social check is installed again afterwards
        // for the same reason.
        DisplayManager::resetForTests();
        DisplayManager::getInstance();
        Userlevels::resetForTests();
        // Location 3 lies past the loaded range: the loader answers at once, from the library.
        Config::setMAX_NUM_LOCATION(2);
        KroSocApi::network = "vkm";
        DisplayManager::neighbours().sendCheckProgressSoc = [](std::function<void(bool)> cb) { cb(true); };
        const nlohmann::json level = {{"type", "blue"}, {"height", 9}, {"eggsCount", 2}};
        if (c.defined) Userlevels::setDataLevels({{"3", {{"9", level}}}});
        std::map<std::string, std::shared_ptr<nlohmann::json>> library;
        if (c.inLibrary)
            for (int n = 1; n <= 9; ++n)
                library["location-3-level-" + std::to_string(n)] = std::make_shared<nlohmann::json>(level);
        // Both hooks refer to the local library map, so they are emptied at the end of the pass,
        // before the map is destroyed.
        AssetObjects::getObject = [&library](const std::string& name) -> std::shared_ptr<nlohmann::json> {
            auto it = library.find(name);
            return it == library.end() ? nullptr : it->second;
        };
        AssetObjects::removeObject = [&library](const std::string& name) { library.erase(name); };
        DisplayManager::getInstance().showMenuStart(result(3, 9, 0, 0));
        EXPECT_EQ(DisplayManager::dialogIsShowed("start_game"), c.opens);
        // In the second case nothing was defined beforehand, so true here shows that the records
        // were moved from the library into the level data before the dialog opened.
        EXPECT_EQ(Userlevels::hasLevelInfo(3, 9), c.opens);
        EXPECT_EQ(log().find("[ERROR] no level data for the start dialog of location 3, level 9") !=
                      std::string::npos,
                  !c.opens);
        AssetObjects::getObject = nullptr;
        AssetObjects::removeObject = nullptr;
        // The error is looked for in the whole log, so a line from an earlier case would otherwise
        // count for a later one.
        Log::getInstanse().clear();
    }
}

}  // namespace
}  // namespace nestora::test

namespace nestora::test {
namespace {

// Runs a win through the manager's own commands to see the effect on the player. The level won, 4,
// is the player's current one, so the player moves on to 5.
TEST_F(LevelFlowTest, TheGameServerFacadeMovesThePlayerOnAfterAWinOfTheCurrentLevel) {
    DisplayManager::resetForTests();  // the facade's own commands, not the fixture's records
    DisplayManager::neighbours().playSound = nullptr;
    DisplayManager::getInstance();
    Config::iam->setLoc(1);
    Config::iam->setLevel(4);
    // No level is started in this test, so the life that a start would reserve is reserved by
    // hand, giving the end of the level something to release.
    Config::iam->reservLife(1);
    DisplayManager::openDialog("win_game", result(1, 4, 800, 1));
    EXPECT_EQ(Config::iam->level(), 5);
    EXPECT_EQ(Config::iam->reservedLives(), 0) << "the end of the level releases the reserve";
    EXPECT_EQ(Userlevels::list().size(), 1u);
}

}  // namespace
}  // namespace nestora::test

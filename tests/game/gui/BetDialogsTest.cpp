// The bet dialogs: the friend a new best passes, the score dialog's places and its share that
// always ends, the map's overtaking notice in the dialog queue, and the photo eggs.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/figures/User.h"
#include "game/figures/Userlevels.h"
#include "game/gui/dialogInterface/FriendDialogLinks.h"
#include "game/gui/dialogs/MenuBetLevelFriend.h"
#include "game/gui/dialogs/MenuBetScoreFriend.h"
#include "game/gui/dialogs/MenuNotEnough.h"
#include "game/gui/dialogs/MenuWon.h"
#include "game/gui/dialogs/elements/EggGold.h"
#include "game/gui/dialogs/elements/EggGray.h"
#include "game/gui/dialogs/elements/PhotoIcon.h"
#include "game/gui/utils/WindowMonitor.h"
#include "game/net/socialapi/Data/FriendsAllList.h"
#include "game/net/socialapi/Data/WallPostImageType.h"
#include "game/net/socialapi/KroSocApi.h"
#include "game/net/socialapi/NetworkEvent.h"
#include "game/net/socialapi/Networks/TestSocNetwork.h"
#include "game/net/socialapi/VexelAvatarLoader.h"
#include "tests/game/gui/FlowDialogsFixture.h"

namespace nestora::test {
namespace {

/// A back end whose wall posts are never answered.
class SilentWall : public TestSocNetwork {
public:
    // The account id is the same "900" that SetUp gives the player, so the back end and the
    // current user agree.
    SilentWall() : TestSocNetwork("900") {}
    // Keeps the post's fields and drops the unnamed std::function without calling it. A share made
    // through this back end therefore stays pending until the dialog gives up by itself or a
    // failure event arrives.
    void sendNoticeOnWall(const std::string& id, const std::string& message, const WallPostImageType& image,
                          int32_t, std::function<void()>, const std::string&) override {
        wallPosts.push_back({id, message, image.name()});
    }
};

// Runs the dialogs on small hand-made layouts and fake links. The lambdas set in SetUp and
// openScore capture this fixture and read or write its fields, so a test steers the connection and
// counts outcomes through those fields while a dialog is open.
class BetDialogsTest : public FlowDialogsFixture {
protected:
    void SetUp() override {
        FlowDialogsFixture::SetUp();
        // The lists name the parts that the tests look up or tap; a part left out here would be
        // found by neither the dialog nor the checks.
        layoutWith("MENU_BET_FRIEND",
                   {"JEL_TITLE_SUBSTRATE", "TEXT_NAME_1", "TEXT_NAME_2", "TEXT_SCORE_3", "TEXT_SCORE_2",
                    "TEXT_10_ADD_3", "TEXT_10_ADD_2", "EGG_GOLD_1", "EGG_GREY_1", "BTN_PINK", "TEXT_SHARE_1",
                    "BTN_BLUE", "TEXT_CONTINUE", "BTN_CLOSE_BODY", "TEXT_CONNECT_AND_SHARE"});
        layoutWith("MENU_PASSED_FRIEND", {"TEXT_NAME_1", "TEXT_NAME_2", "EGG_GOLD_1", "EGG_GREY_1",
                                          "BTN_PINK", "TEXT_SHARE5", "BTN_BLUE", "BTN_CLOSE_BODY"});
        layoutWith("MENU_WON", {"BTN_BLUE"});
        layoutWith("MENU_NOTENOUGH", {"BTN_BLUE"});
        layoutWith("EGG_GOLD1", {"PHOTO_ICON"}, 2, Json{{"finish", 2}});
        layoutWith("EGG_GREY_1", {"PHOTO_ICON"}, 2, Json{{"finish", 2}});
        // The egg test asks for the grey egg by the bare name, so the layout is stored under that
        // name too. This has to follow the layoutWith call above, which supplies the "_V" entry
        // being copied.
        layouts["EGG_GREY_1"] = layouts["EGG_GREY_1_V"];
        // The dialogs put their numbers in place of {0}: place 3 reads "Place 3 of all" and 1000
        // points read "Score 1000 pts". The place test compares these whole strings.
        texts = {{"TEXT_SCORE_3", "Score {0} pts"},
                 {"TEXT_SCORE_2", "Score {0} pts"},
                 {"TEXT_10_ADD_3", "Place {0} of all"},
                 {"TEXT_10_ADD_2", "Place {0} of all"}};
        auto& s = ScreenSources::get();
        // The previous source is copied before it is replaced. Had the new lambda looked up the
        // member instead, it would call itself without end for every name but PHOTO_ICON.
        auto own = s.getMovieInAllAtlas;
        s.getMovieInAllAtlas = [own](const std::string& name) -> ScreenSources::NodePtr {
            return name == "PHOTO_ICON" ? clip(3) : (own ? own(name) : nullptr);
        };
        auto& links = FriendDialogLinks::get();
        // Reads the field at each call, so a test can drop the connection after the dialog has
        // been made.
        links.isInternet = [this] { return online; };
        // Stands in for the notice dialog: it only counts the opening and keeps the callback. The
        // test then decides when the notice "closes" by calling noticeClosed.
        links.openNoConnection = [this](std::function<void()> closed) {
            ++notices;
            noticeClosed = std::move(closed);
        };
        KroSocApi::iam = SocApiUser("900", "Anna", "http://photos/900.png");
        // Only f1 and f2 are listed friends. The id f3 in the first test has a score but no entry
        // here.
        FriendsAllList::setAllFriends({SocApiUser("f1", "Olga", "http://photos/f1.png"),
                                       SocApiUser("f2", "Petr", "http://photos/f2.png")});
        // Location 1, level 6 is the level that results() and the friends' rows are written for,
        // so these values and those rows must change together.
        Config::iam->setLastLocaton(1);
        Config::iam->setLastLevl(6);
        Config::iam->setLevel(7);
    }
    void TearDown() override {
        // The back end is held in a static pointer, so it is released here; otherwise the next
        // test would start with this test's network.
        KroSocApi::api.reset();
        FlowDialogsFixture::TearDown();
    }

    /// The player's best on level 6 (the new result included) and the friends' results there.
    void results(int32_t mine, std::vector<std::pair<std::string, int32_t>> friends) {
        Userlevels::setLevels(Json::array({{{"loc", 1}, {"level", 6}, {"score", mine}, {"star", 2}}}));
        // Starts from an empty array, so a second call in the same test replaces the earlier
        // friends' rows rather than adding to them.
        Config::iam->friend_score = Json::array();
        for (const auto& [id, score] : friends)
            Config::iam->friend_score.push_back(
                {{"user_id", id}, {"score", score}, {"level", 6}, {"loc", 1}});
    }

    // Opens the score dialog the way it follows a win. The passed friend's id is stored before the
    // opening, and results() must have run earlier for the places to be right. The return value is
    // null if no such dialog is listed after three frames, so callers assert it first.
    std::shared_ptr<MenuBetScoreFriend> openScore(const std::string& passed) {
        Config::iam->lastLevelPassedFriend = passed;
        WindowMonitor::addStack(nullptr, nullptr);  // the won dialog's entry, left for this dialog
        auto record = std::make_shared<DialogData>();
        // Counts how often the dialog lets the game go on. The tests expect exactly one call per
        // dialog, whichever way it closes.
        record->callback = [this](const std::string&) { ++continuations; };
        DisplayManager::openDialog(DisplayManager::SHOW_PASSED_FRIEND_SCORE, record);
        frame(3);
        return listed<MenuBetScoreFriend>();
    }

    // A part that is missing counts as not shown, so a false result does not tell a hidden part
    // from an absent one.
    static bool shown(const BaseConstructor& dialog, const std::string& partName) {
        auto p = dialog.part(partName);
        return p && p->visible();
    }

    bool online = true;
    int notices = 0;
    // Empty until openNoConnection has run, so a test must check it before calling it.
    std::function<void()> noticeClosed;
    int continuations = 0;
};

// In the first case 1200 and 1800 both lie between 1000 and 2000, and the higher one, f2 with
// 1800, is chosen; 2500 is still above the player. Both limits are exclusive, which the two
// "equal" cases pin down.
TEST_F(BetDialogsTest, ANewBestPassesTheHighestFriendStrictlyBetweenTheOldBestAndTheNewScore) {
    struct Case {
        const char* name;
        int32_t oldBest;  // 0: never won
        int32_t score;
        std::vector<std::pair<std::string, int32_t>> friends;
        const char* passed;
    };
    const std::vector<Case> cases = {
        {"two friends between", 1000, 2000, {{"f1", 1200}, {"f2", 1800}, {"f3", 2500}}, "f2"},
        {"equal to the new score", 1000, 2000, {{"f1", 2000}}, ""},
        {"equal to the old best", 1000, 2000, {{"f1", 1000}}, ""},
        {"no better than before", 2000, 1800, {{"f1", 1500}}, ""},
        {"first win", 0, 900, {{"f1", 100}}, "f1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A first win gets an empty list rather than a row with score 0, so the case covers a
        // level that has no saved result at all.
        Userlevels::setLevels(
            c.oldBest ? Json::array({{{"loc", 1}, {"level", 6}, {"score", c.oldBest}, {"star", 1}}})
                      : Json::array());
        Config::iam->friend_score = Json::array();
        for (const auto& [id, score] : c.friends)
            Config::iam->friend_score.push_back(
                {{"user_id", id}, {"score", score}, {"level", 6}, {"loc", 1}});
        defineLevel(1, 6, {{"type", "blue"}, {"eggsCount", 5}});
        auto r = std::make_shared<DialogData>();
        r->location = 1;
        r->level = 6;
        r->score = c.score;
        r->stars = 1;
        r->colorType = MenuNotEnough::GREEN;
        r->text = MenuNotEnough::LEVEL_CLEARED;
        r->levelInfo = LevelInfo::create(*Userlevels::getLevelInfo(1, 6));
        // The score goes both into the record and into the level info, so the two sources agree
        // whichever one is read.
        r->levelInfo->realPoints = c.score;
        DisplayManager::openDialog(DisplayManager::SHOW_WIN_GAME, r);
        frame(3);
        EXPECT_EQ(Config::iam->lastLevelPassedFriend, c.passed);
        ASSERT_FALSE(endGames.empty()) << "the level end has run and left the passed friend in place";
        // The score dialog can come up only after the won dialog has gone, so the two are closed
        // in turn with frames between. Cases without a passed friend skip the second step.
        if (auto won = listed<MenuWon>()) won->closeDialog();
        frame(6);
        if (auto bet = listed<MenuBetScoreFriend>()) bet->closeDialog();
        frame(6);
        // Empties the window queue, so that entries left by one case cannot hold back the dialog
        // of the next.
        WindowMonitor::resetForTests();
    }
}

// All results on the level are ranked from high to low with the player among them. With 3000
// against 2500 and 1000 the player is first; with 2000 the order is 2500, 2000, 1000, so the
// player is second. Olga's 1000 is third both times.
TEST_F(BetDialogsTest, ThePlacesCountThePlayersOwnEntry) {
    struct Case {
        const char* name;
        int32_t mine;
        std::vector<std::pair<std::string, int32_t>> friends;
        MenuBetScoreFriend::Entry me, passed;
    };
    for (const auto& c : {Case{"the player on top", 3000, {{"f2", 2500}, {"f1", 1000}}, {1, 3000}, {3, 1000}},
                          Case{"a friend above", 2000, {{"f2", 2500}, {"f1", 1000}}, {2, 2000}, {3, 1000}}}) {
        SCOPED_TRACE(c.name);
        results(c.mine, c.friends);
        auto dialog = openScore("f1");
        ASSERT_TRUE(dialog);
        EXPECT_EQ(dialog->myData.position, c.me.position);
        EXPECT_EQ(dialog->myData.score, c.me.score);
        EXPECT_EQ(dialog->friendData.position, c.passed.position);
        EXPECT_EQ(dialog->friendData.score, c.passed.score);
        EXPECT_EQ(labelText(*dialog, "TEXT_10_ADD_3"), "Place " + std::to_string(c.me.position) + " of all");
        EXPECT_EQ(labelText(*dialog, "TEXT_SCORE_2"), "Score 1000 pts");
        EXPECT_EQ(labelText(*dialog, "TEXT_NAME_2"), "Olga");
        // The test layout does list this part, so a null here means the finished dialog does not
        // keep it, which is more than being hidden.
        EXPECT_FALSE(dialog->part("TEXT_CONNECT_AND_SHARE"));
        dialog->closeDialog();
        frame(6);
        WindowMonitor::resetForTests();
    }
    EXPECT_EQ(continuations, 2);
}

// Runs the same pending share twice and ends it once by the failure event and once by waiting.
// Both ways must close the dialog, go on once and leave no window entry.
TEST_F(BetDialogsTest, TheShareHidesWhenThePostFailsOrAfterFifteenSeconds) {
    results(3000, {{"f1", 1000}});
    for (const bool failed : {true, false}) {
        SCOPED_TRACE(failed ? "fail_api_connect" : "time-out");
        auto wall = std::make_shared<SilentWall>();
        KroSocApi::api = wall;
        // The counter belongs to the fixture and would carry over from the first round, while each
        // round compares it with 0 and 1.
        continuations = 0;
        auto dialog = openScore("f1");
        ASSERT_TRUE(dialog);
        ASSERT_TRUE(shown(*dialog, "BTN_PINK"));
        dialog->onTouchHeader("BTN_PINK");
        dialog->onTouchHeader("BTN_PINK");
        ASSERT_EQ(wall->wallPosts.size(), 1u) << "one post, however often tapped";
        EXPECT_EQ(wall->wallPosts[0].ids, "f1");
        EXPECT_TRUE(dialog->hiding());
        tap(5, 5);  // the dim layer
        frame(30);
        EXPECT_EQ(continuations, 0) << "the post is under way";
        // At fifteen seconds the wait comes to 15000 / 1000 * 30 = 450 frames. The 30 frames run
        // before it already used one second, so the time-out falls inside the wait.
        if (failed)
            KroSocApi::GLOBAL_DISPATCHER().dispatchEventWith(NetworkEvent::FAIL_API_CONNECT);
        else
            frame(static_cast<int>(MenuBetScoreFriend::SHARE_TIMEOUT_MS / 1000 * 30));
        frame(6);
        EXPECT_EQ(continuations, 1);
        EXPECT_FALSE(listed<MenuBetScoreFriend>());
        EXPECT_EQ(WindowMonitor::colOpenWindows(), 0) << "the won dialog's entry is dropped";
        // A failure that arrives after the dialog has closed must not continue the game a second
        // time.
        KroSocApi::GLOBAL_DISPATCHER().dispatchEventWith(NetworkEvent::FAIL_API_CONNECT);
        frame(3);
        EXPECT_EQ(continuations, 1);
    }
}

TEST_F(BetDialogsTest, WithoutAConnectionAtTheShareTheNoticeOpensAndTheDialogHidesWhenItCloses) {
    results(3000, {{"f1", 1000}});
    auto wall = std::make_shared<TestSocNetwork>("900");
    KroSocApi::api = wall;
    auto dialog = openScore("f1");
    ASSERT_TRUE(dialog);
    EXPECT_TRUE(shown(*dialog, "BTN_PINK")) << "online when made";
    online = false;
    dialog->onTouchHeader("BTN_PINK");
    EXPECT_EQ(notices, 1);
    EXPECT_TRUE(wall->wallPosts.empty());
    // Gives the dialog time to close by itself; without these frames the next check would pass
    // even if it did.
    frame(6);
    EXPECT_TRUE(listed<MenuBetScoreFriend>()) << "waits for the notice";
    ASSERT_TRUE(noticeClosed);
    noticeClosed();
    frame(6);
    EXPECT_FALSE(listed<MenuBetScoreFriend>());
    EXPECT_EQ(continuations, 1);
}

TEST_F(BetDialogsTest, OfflineTheScoreDialogOffersOnlyToContinueInTheShareRowsPlace) {
    results(3000, {{"f1", 1000}});
    // Set before the opening, because the choice of buttons is made when the dialog is built.
    online = false;
    auto dialog = openScore("f1");
    ASSERT_TRUE(dialog);
    EXPECT_FALSE(shown(*dialog, "BTN_PINK"));
    EXPECT_FALSE(shown(*dialog, "TEXT_SHARE_1"));
    EXPECT_TRUE(shown(*dialog, "BTN_BLUE"));
    // The hidden share button stays in the dialog, so its height can still be compared with that
    // of the button moved into its row.
    EXPECT_DOUBLE_EQ(dialog->part("BTN_BLUE")->y(), dialog->part("BTN_PINK")->y());
    dialog->onTouchHeader("BTN_BLUE");
    frame(6);
    EXPECT_EQ(continuations, 1);
}

TEST_F(BetDialogsTest, TheMapNoticeWaitsInTheQueueAndCloseAtOnceWhenTheConnectionIsGoneAtTheShare) {
    Config::iam->setFriend_levels(Json::array(
        {{{"user_id", "f2"}, {"loc", 1}, {"level", 6}}, {{"user_id", "f1"}, {"loc", 1}, {"level", 6}}}));
    // With this entry in front the count below is 2: the notice is created and listed but still
    // waits its turn.
    WindowMonitor::addStack(nullptr, nullptr);  // another dialog is up
    DisplayManager::openDialog(DisplayManager::SHOW_PASSED_FRIEND);
    auto dialog = listed<MenuBetLevelFriend>();
    ASSERT_TRUE(dialog);
    ASSERT_TRUE(dialog->friends());
    EXPECT_EQ(dialog->friends()->network_id, "f2") << "the first marker on the level just won";
    EXPECT_EQ(WindowMonitor::colOpenWindows(), 2);
    // Removing the front entry does not rely on the queue moving on by itself; activedialog() is
    // called to bring up the waiting notice.
    WindowMonitor::removeStack();
    WindowMonitor::activedialog();
    frame(3);
    EXPECT_TRUE(dialog->isInternet);
    EXPECT_TRUE(shown(*dialog, "BTN_PINK"));
    EXPECT_EQ(labelText(*dialog, "TEXT_NAME_2"), "Petr");
    online = false;
    // The held callback is never run in this test, yet the dialog goes. This is the difference
    // from the score dialog, which waits for the notice to close.
    dialog->onTouchHeader("BTN_PINK");
    EXPECT_EQ(notices, 1);
    frame(6);
    EXPECT_FALSE(listed<MenuBetLevelFriend>()) << "closed at once";
    EXPECT_EQ(WindowMonitor::colOpenWindows(), 0);
}

TEST_F(BetDialogsTest, EggsLayTheirPhotoOnThePlaceholderAndEveryPlaceholderOfARunShowsOneFace) {
    EggGold gold;
    gold.setData("http://photos/900.png");
    auto holder = gold.part("PHOTO_ICON");
    ASSERT_TRUE(holder);
    auto face = std::dynamic_pointer_cast<PhotoIcon>(holder->getChildAt(0));
    ASSERT_TRUE(face);
    ASSERT_TRUE(gold.avatar());
    // The photo is centred on the placeholder's origin and rounded down to a whole pixel: a face
    // 51 wide gives floor(-25.5) = -26.
    EXPECT_EQ(gold.avatar()->x(), std::floor(-face->width() / 2));
    gold.setData("http://photos/901.png");
    // Counts the loaders by type among the holder's children, since the face is a child of the
    // same holder.
    int avatars = 0;
    for (const auto& c : holder->children())
        avatars += std::dynamic_pointer_cast<VexelAvatarLoader>(c) ? 1 : 0;
    EXPECT_EQ(avatars, 1) << "a second photo replaces the first";

    EggGray grey("EGG_GREY_1");
    grey.setData("http://photos/f1.png");
    ASSERT_TRUE(grey.part("PHOTO_ICON"));
    EXPECT_TRUE(grey.part("PHOTO_ICON")->touchable());
    // The face was taken from the gold egg and is kept alive by its pointer, so two separately
    // built eggs are compared here; both must have stopped on the same frame of the clip.
    EXPECT_EQ(
        std::dynamic_pointer_cast<PhotoIcon>(grey.part("PHOTO_ICON")->getChildAt(0))->clip()->currentFrame(),
        face->clip()->currentFrame());
}

}  // namespace
}  // namespace nestora::test

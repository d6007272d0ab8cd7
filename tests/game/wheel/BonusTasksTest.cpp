// The bonus tasks of the VK browser edition on a fake page bridge and the test back end: the
// check pass and its steps, the recheck, the marks and buttons, the reward, Odnoklassniki's status.
#include <gtest/gtest.h>

#include "game/bonusquests/IBonusPageBridge.h"
#include "game/bonusquests/MenuBonuses.h"
#include "game/figures/User.h"
#include "game/gui/DisplayManager.h"
#include "game/gui/dialogs/elements/FriendHelp.h"
#include "game/net/socialapi/Data/FriendsAllList.h"
#include "game/net/socialapi/Networks/TestSocNetwork.h"
#include "tests/game/wheel/WheelDialogsFixture.h"
#include "vexel/animation/Animator.h"

namespace nestora::test {
namespace {

/// The page around the browser game: records what it is asked and answers as told.
class FakePageBridge : public IBonusPageBridge {
public:
    void exitFullscreen() override { ++fullscreenLeft; }
    // Answers inside the call, so a pass gets past this step without waiting for a frame. The
    // counter lets a test prove that the step was not reached.
    void hasTellFriends(Flag answer) override {
        ++tellChecks;
        answer(told);
    }
    void hasSetStatus(const std::string& page, Flag answer) override {
        statusPage = page;
        answer(statusSet);
    }
    // Reports success but leaves statusSet alone: a later hasSetStatus() would still answer with
    // what the test put there.
    void setStatus(const std::string& text, Flag answer) override {
        statusText = text;
        answer(true);
    }
    bool told = false;
    bool statusSet = false;
    int fullscreenLeft = 0;
    int tellChecks = 0;
    std::string statusPage, statusText;
};

/// The test back end, a member of the game's group or not, counting the group and invite calls.
class GroupBackEnd : public TestSocNetwork {
public:
    GroupBackEnd() : TestSocNetwork("555") {}
    // Reads the member flag at the time of the call, so a test may set it at any point before it
    // opens the dialog.
    void isGroupMember(FlagCallback callback) override { callback(member); }
    void gotoGroup() override { ++groupOpened; }
    void showInviteWindow() override { ++invites; }
    bool member = false;
    int groupOpened = 0;
    int invites = 0;
};

class BonusTasksTest : public WheelDialogsFixture {
protected:
    // The base set-up runs first, and the network, back end and bridge are put in place after it.
    // The fixture keeps its own pointers to the same two objects, so tests can steer them and read
    // their counters.
    void SetUp() override {
        WheelDialogsFixture::SetUp();
        KroSocApi::network = "vk";
        backEnd = std::make_shared<GroupBackEnd>();
        KroSocApi::api = backEnd;
        bridge = std::make_shared<FakePageBridge>();
        IBonusPageBridge::current() = bridge;
        FriendsAllList::setAllFriends(
            {SocApiUser("1", "Ann"), SocApiUser("2", "Bob"), SocApiUser("3", "Cid")});
    }

    /// Every command answered with this player record and these reply keys.
    void answer(int bonusquests, const std::string& friendsQuest, int liked) {
        // The reply belongs to the address and not to a command, so it serves each step of a pass
        // until answer() is called again with new values.
        http->respond(ServerLoader::addresses().index(), okReply({{"user", {{"bonusquests", bonusquests}}},
                                                                  {"friendsQuest", friendsQuest},
                                                                  {"hasLiked", liked}}));
        // The start-up's handler applies the player record; here the test stands in for it.
        Config::iam->bonusquests = bonusquests;
    }

    // Returns null when the dialog is not on the list, hence the ASSERT_TRUE after each call.
    std::shared_ptr<MenuBonuses> open() {
        DisplayManager::openDialog(DisplayManager::SHOW_BONUS);
        frames(12);
        frames(60);  // the commands of the pass come back
        return listed<MenuBonuses>();
    }

    // Reads the frame of each check box from 1 to 4, where 1 is ticked and 0 is empty.
    static std::vector<int> marks(const MenuBonuses& d) {
        std::vector<int> out;
        for (int n = 1; n <= 4; ++n) out.push_back(clipFrame(d, "BTN_SELECT__" + std::to_string(n)));
        return out;
    }
    // A part that does not exist counts as not shown, so a false result does not prove that the
    // part was built.
    static bool shown(const MenuBonuses& d, const std::string& name) {
        auto p = d.part(name);
        return p && p->visible();
    }

    std::shared_ptr<GroupBackEnd> backEnd;
    std::shared_ptr<FakePageBridge> bridge;
};

TEST_F(BonusTasksTest, StateOneOnOpeningTicksEveryMarkShowsTheRewardAndSendsNothing) {
    Config::iam->bonusquests = 1;
    auto d = open();
    ASSERT_TRUE(d);
    EXPECT_EQ(marks(*d), (std::vector<int>{1, 1, 1, 1}));
    EXPECT_TRUE(shown(*d, "BTN_PINK"));
    EXPECT_TRUE(acts().empty());
    EXPECT_FALSE(d->recheckSet());
    EXPECT_EQ(labelText(*d, "TEXT_PRICE"), "5 000");
}

TEST_F(BonusTasksTest, StateTwoTicksEveryMarkHidesTheRewardAndATapThereDoesNothing) {
    Config::iam->bonusquests = 2;
    auto d = open();
    ASSERT_TRUE(d);
    EXPECT_EQ(marks(*d), (std::vector<int>{1, 1, 1, 1}));
    EXPECT_FALSE(shown(*d, "BTN_PINK"));
    // The handler is called directly, because the button is hidden. State 2 itself has to stop the
    // command, not just the missing button.
    d->onTouchHeader("BTN_PINK");
    frames(40);
    EXPECT_TRUE(commands("complete_bonus_quest").empty());
    EXPECT_EQ(listed<MenuBonuses>(), d);
}

TEST_F(BonusTasksTest, AllTasksDoneWhileTheServerSaysZeroShowTheRewardThatWaitsForStateOne) {
    backEnd->member = true;
    bridge->told = true;
    answer(0, "1,2,3", 1);
    auto d = open();
    ASSERT_TRUE(d);
    EXPECT_EQ(commands("check_like_quest").size(), 1u);
    ASSERT_EQ(commands("check_bonus_quest").size(), 1u);
    EXPECT_EQ(commands("check_bonus_quest")[0]["q1"], 1);
    EXPECT_EQ(commands("check_bonus_quest")[0]["q3"], 1);
    // The fourth mark is still empty although BTN_GREY shows that the three invites are complete.
    // It is ticked further down, once the recheck has read state 1.
    EXPECT_EQ(marks(*d), (std::vector<int>{1, 1, 1, 0}));
    EXPECT_TRUE(shown(*d, "BTN_PINK"));
    EXPECT_FALSE(shown(*d, "BTN_GREEN__1"));
    EXPECT_TRUE(shown(*d, "BTN_GREY__1"));
    EXPECT_FALSE(shown(*d, "BTN_GREEN"));
    EXPECT_TRUE(shown(*d, "BTN_GREY"));
    EXPECT_FALSE(shown(*d, "BTN_GREEN__3")) << "the status is Odnoklassniki's";
    d->onTouchHeader("BTN_PINK");
    frames(5);
    EXPECT_TRUE(commands("complete_bonus_quest").empty()) << "the state is still 0";
    EXPECT_TRUE(d->recheckSet());

    // Five minutes later the recheck reads the server's 1, and the reward can be taken.
    answer(1, "1,2,3", 1);
    // Moves the clock over the whole waiting time in one step. The frames after it bring back the
    // replies to the new pass.
    vexel::Animator::shared().advanceTime(MenuBonuses::RECHECK_TIMEOUT);
    frames(60);
    EXPECT_EQ(marks(*d), (std::vector<int>{1, 1, 1, 1}));
    d->onTouchHeader("BTN_PINK");
    frames(1);
    EXPECT_EQ(commands("complete_bonus_quest").size(), 1u);
    EXPECT_FALSE(shown(*d, "BTN_PINK")) << "hidden at once";
    // Frames since the tap: 1 + 12 = 13 without a post, then 13 + 6 = 19 with it, so the 500 ms
    // delay has to end between the two.
    frames(12);
    EXPECT_TRUE(backEnd->wallPosts.empty()) << "not before 500 ms";
    frames(6);
    EXPECT_EQ(backEnd->wallPosts.size(), 1u);
    frames(40);
    EXPECT_FALSE(listed<MenuBonuses>()) << "gone a second after";
    // Counted again after the dialog has gone, to show that closing sends neither the command nor
    // the post a second time.
    EXPECT_EQ(commands("complete_bonus_quest").size(), 1u);
    EXPECT_EQ(backEnd->wallPosts.size(), 1u);
}

TEST_F(BonusTasksTest, TwoInvitedFriendsLeaveTheInviteButtonAndTheThirdSlotEmpty) {
    // Two ids out of the three needed: the task stays open, and the third slot exists but carries
    // an empty user id.
    answer(0, "1,2", 0);
    auto d = open();
    ASSERT_TRUE(d);
    EXPECT_EQ(d->arrQuests[4], 0);
    EXPECT_TRUE(shown(*d, "BTN_GREEN"));
    EXPECT_FALSE(shown(*d, "BTN_GREY"));
    auto slot = [&](int n) { return element<FriendHelp>(*d, "FRIEND_HELP__" + std::to_string(n)); };
    ASSERT_TRUE(slot(3));
    EXPECT_EQ(slot(1)->getuserId(), "1");
    EXPECT_EQ(slot(2)->getuserId(), "2");
    EXPECT_EQ(slot(3)->getuserId(), "");
    // The invite leaves full screen through the page and opens the network's window.
    d->onTouchHeader("BTN_GREEN");
    // Checked without running a frame, so both calls have to happen within the tap itself.
    EXPECT_EQ(bridge->fullscreenLeft, 1);
    EXPECT_EQ(backEnd->invites, 1);
    d->onTouchHeader("BTN_GREEN__1");
    EXPECT_EQ(backEnd->groupOpened, 1);
}

TEST_F(BonusTasksTest, AStepWaitingForTheProfileStopsThePassWithoutARecheck) {
    // answer() is not used here because it always adds a player record. The like check gets its
    // reply, but the pass then stops before the page is asked about telling friends and before
    // check_bonus_quest.
    http->respond(ServerLoader::addresses().index(), okReply({{"hasLiked", 1}}));  // no player record
    auto d = open();
    ASSERT_TRUE(d);
    EXPECT_EQ(commands("check_like_quest").size(), 1u);
    EXPECT_TRUE(d->waitsForUser());
    EXPECT_TRUE(commands("check_bonus_quest").empty());
    EXPECT_FALSE(d->recheckSet());
    EXPECT_EQ(bridge->tellChecks, 0);
}

TEST_F(BonusTasksTest, OnOdnoklassnikiTheLikeCountsAndTheStatusButtonSetsTheStatus) {
    KroSocApi::network = "ok";
    backEnd->member = true;
    // The reply says "not liked", yet arrQuests[2] ends up 1, so the value cannot come from the
    // server.
    answer(0, "1,2,3", 0);
    auto d = open();
    ASSERT_TRUE(d);
    EXPECT_TRUE(commands("check_like_quest").empty()) << "the like counts as done";
    EXPECT_EQ(d->arrQuests[2], 1);
    EXPECT_EQ(bridge->statusPage, MenuBonuses::okGamePage);
    EXPECT_EQ(labelText(*d, "TEXT_RASSKAJI"), texts["TEXT_RASSKAJI_OK"]);
    EXPECT_TRUE(shown(*d, "BTN_GREEN__3"));
    d->onTouchHeader("BTN_GREEN__3");
    EXPECT_EQ(bridge->statusText, MenuBonuses::STATUS_TEXT + " (" + MenuBonuses::okGamePage + ")");
    EXPECT_EQ(d->arrQuests[3], 1);
    // The reply still says 0 and no frame has run since the tap, so the state was raised to 1 on
    // the client, inside the bridge's answer.
    EXPECT_EQ(Config::iam->bonusquests, 1) << "the status completed the four tasks";
    EXPECT_EQ(marks(*d), (std::vector<int>{1, 1, 1, 1}));
    EXPECT_TRUE(shown(*d, "BTN_GREY__3"));
    d->closeDialog();
    frames(30);
    EXPECT_FALSE(listed<MenuBonuses>());
}

}  // namespace
}  // namespace nestora::test

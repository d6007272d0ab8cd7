// The friends-not-in-game invitation and the thanks to the friends who opened a location, on
// their built layouts.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "game/figures/User.h"
#include "game/figures/UserMail.h"
#include "game/gui/dialogInterface/FriendDialogLinks.h"
#include "game/gui/dialogs/MenuFriendsNotInGame.h"
#include "game/gui/dialogs/MenuPleaseHelp2.h"
#include "game/gui/dialogs/elements/FriendHelp.h"
#include "game/net/socialapi/Data/FriendsAllList.h"
#include "game/net/socialapi/Data/FriendsAppList.h"
#include "game/net/socialapi/KroSocApi.h"
#include "game/net/socialapi/Networks/TestSocNetwork.h"
#include "tests/game/gui/ShopDialogsFixture.h"

namespace nestora::test {
namespace {

// Replaces the outside steps of the two dialogs, such as loading a location or opening the next
// dialog, with functions that write a line into one shared list. A test can then check which steps
// ran and in what order.
class FriendsHelpDialogsTest : public ShopDialogsFixture {
protected:
    void SetUp() override {
        ShopDialogsFixture::SetUp();
        auto network = std::make_shared<TestSocNetwork>("900");
        for (int i = 1; i <= 6; ++i)
            network->friends.emplace_back(std::to_string(i), "Friend" + std::to_string(i));
        KroSocApi::api = network;
        auto& links = FriendDialogLinks::get();
        links.showNextStartupDialog = [this] { calls.push_back("next start-up dialog"); };
        links.loadLocation = [this](int32_t location, std::function<void()> done) {
            calls.push_back("load location " + std::to_string(location));
            // Reports completion at once, so whatever waits for the location runs within the same
            // call and the order in the list is fixed.
            done();
        };
        links.moveToNewLevel = [this] { calls.push_back("move to new level"); };
    }
    void TearDown() override {
        // The network is held by a static pointer and would outlive the test, so it is let go
        // here.
        KroSocApi::api.reset();
        ShopDialogsFixture::TearDown();
    }

    // Tells three outcomes apart: the friend's id, an empty text for a slot without a friend, and
    // "<no slot>" when the part or its slot was not built.
    static std::string slotFriend(const BaseConstructor& dialog, int n) {
        auto holder = dialog.part("FRIEND_HELP__" + std::to_string(n));
        auto slot = holder ? std::dynamic_pointer_cast<FriendHelp>(holder->object()) : nullptr;
        return slot ? slot->getuserId() : "<no slot>";
    }

    std::vector<std::string> calls;
};

TEST_F(FriendsHelpDialogsTest, FiveUnlockersShowTheFirstThreeAndClosingMovesToTheNextLocation) {
    Config::iam->setLoc(4);
    Config::iam->setLevel(15);
    // The player stands locked at the end of location 4. Closing the dialog has to clear this flag
    // as well as move the player on.
    Config::iam->isLockedOnLocation = true;
    UserMail::setUnlockersFriends(nlohmann::json::array({"1", "2", "3", "4", "5"}));
    DisplayManager::openDialog(DisplayManager::MENU_PLEASE_HELP_2);
    frame(20);
    auto dialog = listed<MenuPleaseHelp2>();
    ASSERT_TRUE(dialog);
    EXPECT_EQ(slotFriend(*dialog, 1), "1");
    EXPECT_EQ(slotFriend(*dialog, 2), "2");
    EXPECT_EQ(slotFriend(*dialog, 3), "3");
    // Showing friends uses them up: the three on display leave the stored list, and the other two
    // remain for another time.
    EXPECT_EQ(UserMail::getUnlockersFriends(), nlohmann::json::array({"4", "5"}));

    dialog->onTouchHeader("BTN_PINK");
    frame(20);
    EXPECT_FALSE(listed<MenuPleaseHelp2>());
    EXPECT_EQ(Config::iam->loc(), 5);
    EXPECT_EQ(Config::iam->level(), 1);
    EXPECT_TRUE(Config::iam->lastLevelwasWon);
    EXPECT_FALSE(Config::iam->isLockedOnLocation);
    // The whole list is compared, so an extra entry fails as well as a missing one or a changed
    // order.
    EXPECT_EQ(calls, (std::vector<std::string>{"load location 5", "move to new level"}))
        << "the start-up queue's next dialog is not opened";
}

TEST_F(FriendsHelpDialogsTest, TheInvitationShowsThreeDifferentFriendsTakenOutOfTheSharedList) {
    // The browser layouts are taken by their plain keys: the phone's portrait ones stand in.
    Config::isSocialGUI = true;
    auto& s = ScreenSources::get();
    // Looks for the portrait layout first, then for the plain name, and last among the level flow
    // layouts, so a name asked for without its suffix still finds a built layout.
    s.getObject = [](const std::string& name) -> std::shared_ptr<const Json> {
        if (auto built = builtLayout(name + "_V")) return built;
        if (auto built = builtLayout(name)) return built;
        return levelFlowLayout(name);
    };
    std::vector<SocApiUser> all;
    for (int i = 1; i <= 5; ++i) all.emplace_back("n" + std::to_string(i), "Name" + std::to_string(i));
    FriendsAllList::setAllFriends(all);
    // The list of friends who already play is emptied, so none of the five counts as being in the
    // game.
    FriendsAppList::appFriends.clear();
    ASSERT_EQ(FriendsAllList::allFriendsNoSetup().size(), 5u);
    DisplayManager::openDialog(DisplayManager::SHOW_INVITE_NOT_INGAME_FRIEND);
    frame(20);
    auto dialog = listed<MenuFriendsNotInGame>();
    ASSERT_TRUE(dialog);
    std::set<std::string> shown;
    for (int n = 1; n <= 3; ++n) shown.insert(slotFriend(*dialog, n));
    // A set drops repeats, so a size of 3 proves three different friends. Slots that were not
    // built would all give the same "<no slot>" and fail here too.
    EXPECT_EQ(shown.size(), 3u);
    // Of the five friends two are left. The dialog takes its picks out of the shared list, so a
    // later invitation cannot offer the same ones from it.
    EXPECT_EQ(FriendsAllList::allFriendsNoSetup().size(), 2u);
    for (const auto& left : FriendsAllList::allFriendsNoSetup()) EXPECT_FALSE(shown.count(left.network_id));
    dialog->onTouchHeader("BTN_CLOSE_BODY");
    EXPECT_EQ(calls, std::vector<std::string>{"next start-up dialog"});
    Config::isSocialGUI = false;
}

}  // namespace
}  // namespace nestora::test

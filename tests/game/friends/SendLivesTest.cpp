// The send-lives list: six or seven rows by network, the window arrows over ten entries,
// send-to-all with a friend outside the window, and the player's own row.

#include <gtest/gtest.h>

#include "game/figures/FriendsLock.h"
#include "game/friends/sendlives/PanelFrendsListSn.h"
#include "game/friends/sendlives/UseSendLevsNameSn.h"
#include "game/net/socialapi/Data/RequestType.h"
#include "game/net/socialapi/Networks/TestSocNetwork.h"
#include "tests/game/friends/MailFixture.h"

namespace nestora::test {
namespace {

// Puts friends on the map and checks the panel that lists them together with the player. The panel
// shows a window of six or seven entries on its rows, and page() is the index of the first one
// shown. A lock in FriendsLock hides a friend's heart and keeps lives from being sent to that
// friend. Network code, friends and locks are set before panel() is called. A send from a row goes
// to the game server and the network, a send to all only to the server.
class SendLivesTest : public MailFixture {
protected:
    void SetUp() override {
        MailFixture::SetUp();
        network = std::make_shared<TestSocNetwork>("555");
        KroSocApi::api = network;
        Json panel = Json::array();
        auto at = [](const std::string& name, double y) {
            return Json{{name, {{"X", 0}, {"Y", y}, {"XS", 100}, {"YS", 100}, {"R", 0}}}};
        };
        // The layout has seven rows on each network, so a missing seventh is the panel's decision.
        for (int i = 1; i <= 7; ++i)
            panel.push_back(at("USER_SENDLIVE_NAME__" + std::to_string(i), 60.0 * i));
        for (const char* p : {"BTN_SEND_ALL_LIVES", "BTN_ARROW_UP", "BTN_ARROW_DOWN"})
            panel.push_back(at(p, -100));
        oneFrame("PANEL_FRIEND_LIST", panel);
        Json row = Json::array();
        for (const char* p : {"ICON_SEND_LIVE", "TEXT_NAME", "TEXT_SCORE", "PHOTO_ICON", "SUBSTRATE_USER"})
            row.push_back(at(p, 0));
        oneFrame("USER_SENDLIVE_NAME", row);
        oneFrame("BTN_SEND_ALL_LIVES", Json::array({at("TEXT_SEND_ALL_LIVES", 0), at("BTN_SEND_LIVE", 0)}));
        KroSocApi::iam = SocApiUser("555", "Me");
        Config::iam->user_id = "555";
    }

    /// `count` friends on the map, each one level behind the one before; the player on level 1.
    void friendsOnTheMap(int count) {
        // Friend 30 is on level 14 and each next one lower, so the player on level 1 comes last.
        // Up to thirteen friends stay above the player, the thirteenth on level 2.
        std::vector<SocApiUser> all;
        Json markers = Json::array();
        for (int i = 0; i < count; ++i) {
            const std::string id = std::to_string(30 + i);
            all.emplace_back(id, "F" + id);
            markers.push_back(Json{{"user_id", id}, {"loc", 1}, {"level", 14 - i}});
        }
        FriendsAllList::setAllFriends(all);
        Config::iam->setLoc(1);
        Config::iam->setLevel(1);
        Config::iam->setFriend_levels(markers);
    }
    std::shared_ptr<PanelFrendsListSn> panel() {
        auto list = std::make_shared<PanelFrendsListSn>();
        stage->addChild(list);
        step(4);
        return list;
    }
    // Null when the slot is not there or holds something other than a row.
    static std::shared_ptr<UseSendLevsNameSn> row(const PanelFrendsListSn& list, int n) {
        auto holder = list.part("USER_SENDLIVE_NAME__" + std::to_string(n));
        return holder ? std::dynamic_pointer_cast<UseSendLevsNameSn>(holder->object()) : nullptr;
    }
    static std::vector<std::string> shownNames(const PanelFrendsListSn& list) {
        std::vector<std::string> names;
        for (int n = 1; n <= 7; ++n) {
            auto holder = list.part("USER_SENDLIVE_NAME__" + std::to_string(n));
            if (holder && holder->visible()) names.push_back(labelText(*row(list, n), "TEXT_NAME"));
        }
        return names;
    }
    static bool heartShown(const UseSendLevsNameSn& r) {
        auto heart = r.part(UseSendLevsNameSn::HEART);
        return heart && heart->visible();
    }

    std::shared_ptr<TestSocNetwork> network;
};

// Ten entries are more than either window holds, so the number of names is the window's size and
// not the list's.
TEST_F(SendLivesTest, PhoneNetworksShowSixRowsAndTheSendAllButtonBrowserNetworksSeven) {
    friendsOnTheMap(9);
    for (const char* code : {"vkm", "vk"}) {
        SCOPED_TRACE(code);
        KroSocApi::network = code;
        auto list = panel();
        const bool browser = std::string(code) == "vk";
        EXPECT_EQ(shownNames(*list).size(), browser ? 7u : 6u);
        EXPECT_EQ(static_cast<bool>(list->part("BTN_SEND_ALL_LIVES")), !browser);
        EXPECT_EQ(static_cast<bool>(list->part("USER_SENDLIVE_NAME__7")), browser);
        list->removeFromParent(true);
    }
}

// Ten entries and a window of six leave pages 0 to 4, and six presses each way show that the page
// stops at both ends. Three entries fit at once, so there the page stays at 0.
TEST_F(SendLivesTest, TheArrowsMoveTheWindowOneEntryAtATimeWithinTheList) {
    friendsOnTheMap(9);  // ten entries with the player
    auto list = panel();
    EXPECT_EQ(shownNames(*list), (std::vector<std::string>{"F30", "F31", "F32", "F33", "F34", "F35"}));
    EXPECT_EQ(labelText(*row(*list, 1), "TEXT_SCORE"), "14");
    for (int i = 0; i < 6; ++i) list->onTouchHeader("BTN_ARROW_DOWN");
    EXPECT_EQ(list->page(), 4);
    EXPECT_EQ(shownNames(*list), (std::vector<std::string>{"F34", "F35", "F36", "F37", "F38", "Me"}));
    for (int i = 0; i < 6; ++i) list->onTouchHeader("BTN_ARROW_UP");
    EXPECT_EQ(list->page(), 0);
    EXPECT_EQ(shownNames(*list).front(), "F30");

    friendsOnTheMap(2);
    list = panel();
    EXPECT_EQ(shownNames(*list).size(), 3u);
    list->onTouchHeader("BTN_ARROW_DOWN");
    EXPECT_EQ(list->page(), 0);
}

// Six of the nine friends are locked, which leaves 32, 36 and 38. Friend 38 has no row in the
// window, so the sending has to go through the list and not the rows, and it keeps the list's
// order.
TEST_F(SendLivesTest, SendToAllReachesEveryUnlockedFriendOfTheListThroughTheGameServerOnly) {
    friendsOnTheMap(9);
    for (const char* id : {"30", "31", "33", "34", "35", "37"})
        FriendsLock::addToLock(id, RequestType::SEND_LIFE);
    auto list = panel();  // 32 and 36 in the window, 38 below it
    EXPECT_TRUE(heartShown(*row(*list, 3)));
    EXPECT_FALSE(heartShown(*row(*list, 1)));
    list->onTouchHeader("BTN_SEND_LIVE");
    step(10);
    std::vector<std::string> to;
    for (const auto& c : commands()) {
        EXPECT_EQ(c["act"], "request");
        EXPECT_EQ(c["request_id"], 3);
        EXPECT_EQ(c["value"], "life");
        to.push_back(c.value("friend_id", ""));
    }
    EXPECT_EQ(to, (std::vector<std::string>{"32", "36", "38"}));
    EXPECT_TRUE(network->requests.empty());
    EXPECT_FALSE(heartShown(*row(*list, 3)));
    EXPECT_FALSE(heartShown(*row(*list, 6)));
    EXPECT_FALSE(list->part("BTN_SEND_ALL_LIVES")->touchable());
    markSent();
    // The handler is called directly, past the button's touchable flag, so the list itself has to
    // find that nobody is left.
    list->onTouchHeader("BTN_SEND_LIVE");
    step(4);
    EXPECT_TRUE(commands().empty()) << "nobody is left";
}

// The player's row sends nothing even when sendLife is called on it. The friend's row is touched
// on two of its parts, and both touches together may give only one command and one network
// request.
TEST_F(SendLivesTest, ARowSendsItsFriendALifeOnceAndThePlayersRowNone) {
    friendsOnTheMap(1);
    auto list = panel();
    auto friendRow = row(*list, 1);
    auto mine = row(*list, 2);
    ASSERT_EQ(labelText(*mine, "TEXT_NAME"), "Me");
    EXPECT_FALSE(heartShown(*mine));
    mine->sendLife();
    EXPECT_TRUE(heartShown(*friendRow));
    friendRow->onTouchHeader("SUBSTRATE_USER");
    friendRow->onTouchHeader("ICON_SEND_LIVE");
    step(10);
    ASSERT_EQ(commands().size(), 1u);
    EXPECT_EQ(commands()[0]["friend_id"], "30");
    ASSERT_EQ(network->requests.size(), 1u);
    EXPECT_EQ(network->requests[0].ids, "30");
    EXPECT_FALSE(heartShown(*friendRow));
    // A send from a single row also has to reach the panel, whose send-all button goes dead when
    // no friend is left.
    EXPECT_FALSE(list->part("BTN_SEND_ALL_LIVES")->touchable()) << "that was the last friend";
}

}  // namespace
}  // namespace nestora::test

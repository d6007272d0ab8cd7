// A mail row: what accepting each kind of message changes and sends, the countdown, the
// tap rule, and messages without a sending time.

#include <gtest/gtest.h>

#include "game/figures/FriendsLock.h"
#include "game/net/socialapi/Data/RequestType.h"
#include "game/net/socialapi/Networks/TestSocNetwork.h"
#include "tests/game/friends/MailFixture.h"

namespace nestora::test {
namespace {

// Follows a mail row from its texts to its removal. SetUp puts in a test network that keeps its
// requests and makes 7, Ann, the one known friend; onlyRow replaces the inbox with one message and
// opens the centre on it. An accept can speak twice, as a command to the game server, read through
// commands(), and as a request to the friend, read through networkRequests(). With one message in
// the inbox the centre closes once the row has gone.
class MailRowTest : public MailFixture {
protected:
    void SetUp() override {
        MailFixture::SetUp();
        network = std::make_shared<TestSocNetwork>("555");
        KroSocApi::api = network;
        FriendsAllList::setAllFriends({SocApiUser("7", "Ann", "http://127.0.0.1:1/ann.png")});
    }

    // The centre is kept in the member so that it outlives this call. Null means that no centre
    // opened or that it has no rows, so callers assert on the result before they use it.
    std::shared_ptr<MenuNotificatiom> onlyRow(const Json& message) {
        UserMail::setInMail(Json::array({message}));
        center = openCenter();
        if (!center || center->mailBlock()->rows().empty()) return nullptr;
        return center->mailBlock()->rows()[0].row;
    }
    std::vector<std::string> networkRequests() const {
        std::vector<std::string> ids;
        for (const auto& r : network->requests) ids.push_back(r.ids);
        return ids;
    }

    std::shared_ptr<TestSocNetwork> network;
    std::shared_ptr<MenuNotificationCenter> center;
};

// A message's kind is not always the request_id of its answer: gift_invite_friend comes with 2 and
// is answered with 6. Help sends two commands in a fixed order, the request and then the answer.
// The last two values send nothing, yet their rows go away too.
TEST_F(MailRowTest, EachKindChangesTheProfileAndSendsWhatItShould) {
    struct Case {
        const char* value;
        int kind;
        const char* label;
        const char* text;
        int moneyGain;
        int lifeGain;
        std::vector<Json> sent;  // act, request_id, value
        std::vector<std::string> toFriend;
    };
    auto accept = [](const char* value, int kind) {
        return Json{{"act", "accept_gift"}, {"request_id", kind}, {"value", value}};
    };
    const std::vector<Case> cases = {
        {"money", 6, "Take", "30 eggs", 100, 0, {accept("money", 6)}, {}},
        {"life", 3, "Take", "A life", 0, 1, {accept("life", 3)}, {}},
        {"episode", 1, "Take", "Location 4", 0, 0, {accept("episode", 1)}, {"7"}},
        {"help",
         4,
         "Help",
         "Ann asks",
         0,
         0,
         {Json{{"act", "request"}, {"request_id", 3}, {"value", "request_help_life"}}, accept("help", 4)},
         {"7"}},
        {"gift_invite_friend",
         2,
         "Take",
         "TEXT_GIFT_MONE_INVATE",
         0,
         0,
         {accept("gift_invite_friend", 6)},
         {"7"}},
        {"thnx", 7, "Take", "Thanks 50", 0, 0, {accept("thnx", 7)}, {}},
        {"booster", 5, "Take", "text_booster", 0, 0, {accept("booster", 5)}, {}},
        {"request_help_life", 3, "Take", "{0} asks", 0, 0, {}, {}},  // the part's own text
        {"daily_invite", 2, "Take", "{0} asks", 0, 0, {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        // The cases share one profile, command log and network, so each starts from a fresh mark,
        // no requests, 2 lives and 300 coins. The money case must then end at 400 and the life
        // case at 3.
        markSent();
        network->requests.clear();
        Config::iam->setLife(2);
        Config::iam->setMoney(300);
        auto row = onlyRow(mail("7", c.value, c.kind));
        ASSERT_TRUE(row);
        EXPECT_EQ(labelText(*row, "TEXT_HELP"), c.label);
        EXPECT_EQ(labelText(*row, "TEXT_NEEDS_HELP"), c.text);
        row->SendDispach(false);
        step(30);
        EXPECT_EQ(Config::iam->money(), 300 + c.moneyGain);
        EXPECT_EQ(Config::iam->life(), 2 + c.lifeGain);
        const auto sent = commands();
        ASSERT_EQ(sent.size(), c.sent.size());
        for (size_t i = 0; i < sent.size(); ++i) {
            EXPECT_EQ(sent[i]["act"], c.sent[i]["act"]);
            EXPECT_EQ(sent[i]["request_id"], c.sent[i]["request_id"]);
            EXPECT_EQ(sent[i]["value"], c.sent[i]["value"]);
            EXPECT_EQ(sent[i]["friend_id"], "7");
        }
        EXPECT_EQ(networkRequests(), c.toFriend);
        EXPECT_FALSE(listed<MenuNotificationCenter>()) << "the only row is gone";
        // A lock left on friend 7 could keep a later case from sending, as the test with the
        // locked friend shows.
        FriendsLock::resetForTests();
    }
}

TEST_F(MailRowTest, LivesAtTheirMaximumStayAndTheGiftIsStillAnswered) {
    Config::iam->setLife(Config::iam->max_life);
    auto row = onlyRow(mail("7", "life", 3));
    ASSERT_TRUE(row);
    row->SendDispach(false);
    step(20);
    EXPECT_EQ(Config::iam->life(), Config::iam->max_life);
    EXPECT_EQ(acts(), std::vector<std::string>{"accept_gift"});
}

// The lock has to be set before the accept. Without it the same message gives a request,
// accept_gift and a network request to 7, as in the table above; with it only accept_gift remains.
TEST_F(MailRowTest, HelpFromAFriendAlreadySentALifeOnlyAnswersTheGift) {
    FriendsLock::addToLock("7", RequestType::SEND_LIFE);
    auto row = onlyRow(mail("7", "help", 4));
    ASSERT_TRUE(row);
    row->SendDispach(false);
    step(20);
    EXPECT_EQ(acts(), std::vector<std::string>{"accept_gift"});
    EXPECT_TRUE(networkRequests().empty());
}

// Accepted by its own button, the episode message also sends friend 7 a network request; here both
// messages give accept_gift alone.
TEST_F(MailRowTest, ALocationAskAcceptedThroughAcceptAllSendsNothingToTheFriend) {
    UserMail::setInMail(Json::array({mail("7", "episode", 1), mail("8", "life", 3)}));
    center = openCenter();
    ASSERT_TRUE(center);
    center->onTouchHeader("BTN_PINK");
    step(30);
    EXPECT_EQ(acts(), (std::vector<std::string>{"accept_gift", "accept_gift"}));
    EXPECT_TRUE(networkRequests().empty());
}

// The text stands one second below the time left: 86400 - 86398 = 2 shows as 00:00:01. Further
// down 30 hours become 29:59:59, and 29 modulo 24 gives 05:59:59.
TEST_F(MailRowTest, TheCountdownShowsTheTimeLeftAndTheRowLeavesWhenItRunsOut) {
    auto row = onlyRow(mail("7", "life", 3, 86400 - 2));
    ASSERT_TRUE(row);
    EXPECT_EQ(labelText(*row, "TEXT_NEEDS_HELP_TIMER"), "00:00:01");
    step(31);  // one second
    EXPECT_TRUE(row->hiding());
    step(14);
    EXPECT_FALSE(listed<MenuNotificationCenter>());
    EXPECT_TRUE(commands().empty()) << "an expired message is not answered";

    Config::time_live_request = 30 * 3600;
    row = onlyRow(mail("7", "life", 3, 0));
    ASSERT_TRUE(row);
    EXPECT_EQ(labelText(*row, "TEXT_NEEDS_HELP_TIMER"), "05:59:59") << "whole hours modulo 24";
}

TEST_F(MailRowTest, MessagesWithoutADateTextAreDroppedUnsent) {
    // The null entry stands for a missing field, so it is erased and not stored as null. A number,
    // a word and a date without seconds must be dropped just the same.
    for (const Json& time : {Json(), Json(1700000000), Json("yesterday"), Json("2026-12-28 10:00")}) {
        SCOPED_TRACE(time.dump());
        Json message = mail("7", "life", 3);
        if (time.is_null())
            message.erase("time_add");
        else
            message["time_add"] = time;
        // The valid message from 8 keeps the centre open, so the test can see the bad one leave
        // both the list and the store.
        UserMail::setInMail(Json::array({message, mail("8", "life", 3)}));
        center = openCenter();
        ASSERT_TRUE(center);
        step(14);
        auto list = center->mailBlock();
        ASSERT_EQ(list->rows().size(), 1u);
        EXPECT_EQ(list->rows()[0].row->message().value("user_id", ""), "8");
        EXPECT_EQ(UserMail::getInMail().size(), 1u);
        EXPECT_TRUE(commands().empty());
        center->closeDialog();
        step(6);
    }
}

// The touch clock moves on by 400 between press and release. The release is on the same spot, so
// only the time can be the reason that nothing is accepted.
TEST_F(MailRowTest, AHeldTouchOnTheButtonAcceptsNothingAQuickOneAccepts) {
    auto row = onlyRow(mail("7", "life", 3));
    ASSERT_TRUE(row);
    auto button = row->part("BTN_BLUE");
    ASSERT_TRUE(button);
    const auto at = button->localToGlobal({0, 0});
    stage->touchProcessor().touchBegan(1, at.x, at.y);
    stage->touchProcessor().advanceTime(400);
    stage->touchProcessor().touchEnded(1, at.x, at.y);
    step(2);
    EXPECT_FALSE(row->accepted());
    step(15);  // not a second tap of a double tap
    tap(at.x, at.y);
    EXPECT_TRUE(row->accepted());
}

}  // namespace
}  // namespace nestora::test

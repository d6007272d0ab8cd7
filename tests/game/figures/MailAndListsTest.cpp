/*
 * Covers the lists kept beside the player's own figures, among them mail, friend locks, tops and
 * locations, and the server clock. A list is loaded whole from json and then queried through
 * static functions or a singleton; ids and numbers come as text or as numbers and must compare by
 * value. Some answers also depend on the player that SetUp() installs, with the id "me" at
 * location 3.
 */
#include <gtest/gtest.h>

#include "game/events/EngineEvents.h"
#include "tests/game/figures/ProfileFixture.h"

namespace nestora::test {
namespace {

class MailAndListsTest : public ProfileFixture {
protected:
    void SetUp() override {
        ProfileFixture::SetUp();
        newPlayer().user_id = "me";
        Config::iam->setLoc(3);
    }
};

TEST_F(MailAndListsTest, OpenLocationRequestCountsOnlyOnceTheServerConfirmsIt) {
    // A message added locally does not count yet; the list set below, with status 1, does. Its
    // request_data of "3" must equal the player's current location, so moving to 4 turns the
    // answer false again.
    UserMail::addOutMail("f1", 1, "episode", 0, "3");
    EXPECT_FALSE(UserMail::checkSendMessageOpenLoc("f1"));
    UserMail::setOutMail(nlohmann::json::parse(
        R"([{"user_id":"me","to_user_id":"f1","request_id":1,"value":"episode","status":1,"request_data":"3"}])"));
    EXPECT_TRUE(UserMail::checkSendMessageOpenLoc("f1"));
    Config::iam->setLoc(4);
    EXPECT_FALSE(UserMail::checkSendMessageOpenLoc("f1"));
}

TEST_F(MailAndListsTest, RemovingOpenLocationMessagesKeepsTheOthersInOrder) {
    UserMail::setInMail(nlohmann::json::parse(R"([
        {"user_id":"a","value":"new_friend_open_loc"},{"user_id":"b","value":"life"},
        {"user_id":"c","value":"new_friend_open_loc"},{"user_id":"d","value":"help"},
        {"user_id":"e","value":"new_friend_open_loc"}])"));
    EXPECT_TRUE(UserMail::isThereUnlockMessage());
    UserMail::delCurrentMailOpenLocation();
    ASSERT_EQ(UserMail::getInMail().size(), 2u);
    EXPECT_EQ(UserMail::getInMail()[0]["user_id"], "b");
    EXPECT_EQ(UserMail::getInMail()[1]["user_id"], "d");
    // An index past the end is ignored and leaves both messages; index 0 then removes b.
    UserMail::delMail(7);
    EXPECT_EQ(UserMail::getInMail().size(), 2u);
    UserMail::delMail(0);
    EXPECT_EQ(UserMail::getInMail()[0]["user_id"], "d");
}

TEST_F(MailAndListsTest, MyMessagesLeaveOutWhatIWroteToMyself) {
    // Sender "5" and receiver 5 are the same id in two forms, so the first message is one to
    // oneself and is dropped.
    UserMail::setInMail(
        nlohmann::json::parse(R"([{"user_id":"5","to_user_id":5},{"user_id":"6","to_user_id":"me"}])"));
    const auto mine = GameUtils::getMyMessage();
    ASSERT_EQ(mine.size(), 1u);
    EXPECT_EQ(mine[0]["user_id"], "6");
}

TEST_F(MailAndListsTest, LocksAndTopsCompareIdsByValue) {
    FriendsLock::setList(nlohmann::json::parse(R"([{"friend_id":12345,"value":"3"}])"));
    EXPECT_TRUE(FriendsLock::isLock("12345", 3));
    EXPECT_FALSE(FriendsLock::isLock("12345", 4));
    FriendsLock::addToLock("99", 4);
    EXPECT_TRUE(FriendsLock::isLock("99", 4));
    // The two rows differ only in their id, and 12345 is the one in the lock list; that decides
    // which of them is heard.
    Config::iam->setFriend_levels(nlohmann::json::parse(
        R"([{"level":2,"loc":1,"user_id":"12345"},{"level":2,"loc":1,"user_id":"7"}])"));
    EXPECT_TRUE(Config::iam->getLevelByFriend("12345")->heard);
    EXPECT_FALSE(Config::iam->getLevelByFriend("7")->heard);
    UsersTop::setList(nlohmann::json::parse(R"([{"user_id":"10","star_num":44}])"));
    EXPECT_EQ(UsersTop::getNumStartById(10), 44);
    EXPECT_EQ(UsersTop::getNumStartById(11), -1);
    ClientNews::setList(nlohmann::json::parse(R"([{"desc_news":"hello"}])"));
    EXPECT_EQ(ClientNews::getDescNews(), std::vector<std::string>{"hello"});
}

TEST_F(MailAndListsTest, LocationRanges) {
    auto& list = LocationList::getInstance();
    list.initList(
        nlohmann::json::parse(R"({"a":{"id":1,"from":1,"to":15},"b":{"id":2,"from":"16","to":30}})"));
    // 20 lies in 16 to 30 and gives id 2; 31 lies in no range and gives 0. The bound "16" arrives
    // as text and has to work as a number.
    EXPECT_EQ(list.levelOfLocation(20), 2);
    EXPECT_EQ(list.levelOfLocation(31), 0);
    EXPECT_EQ(list.firstLevelOfLocation(16), 2);
    EXPECT_EQ(list.lastLevelOfLocation(15), 1);
    EXPECT_EQ(list.getLastLevel(2), 30);
    ASSERT_TRUE(list.getAreaById(5).has_value());
    EXPECT_EQ(list.getAreaById(5)->at(1).name, "zone_5_2");
    EXPECT_FALSE(list.getAreaById(6).has_value());
}

TEST_F(MailAndListsTest, ServerTimeFollowsTheLastStampAndTheLocationCountdownNeverRuns) {
    const uint32_t device = static_cast<uint32_t>(nowSeconds());
    EXPECT_EQ(Timestamp::time(), device);
    // The stamp puts server time 30 seconds ahead of the device clock, and it then runs on with
    // the device: 30 + 5 = 35.
    Timestamp::setTime(device + 30);
    advanceSeconds(5);
    EXPECT_EQ(Timestamp::time(), device + 35);
    record({EngineEvents::TIMER_OPEN_LOCATION_FINISH});
    // Recording must begin before this call, because the finish event is sent within it and no
    // countdown is left running.
    TimeOpenLocation::startTimerOpenLocation();
    EXPECT_EQ(sent(EngineEvents::TIMER_OPEN_LOCATION_FINISH).size(), 1u);
    EXPECT_EQ(TimeOpenLocation::countIteraton, -100);
    EXPECT_FALSE(TimeOpenLocation::running());
}

}  // namespace
}  // namespace nestora::test

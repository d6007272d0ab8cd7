// The browser Mobage back end over a scripted page object: the player and friends read once,
// handler ids by position, the invite for opening a location, the post and its four-hour pause,
// the referrer the game server names.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "game/net/socialapi/Data/WallPostImageType.h"
#include "game/net/socialapi/KroSocApi.h"
#include "game/net/socialapi/NetworkEvent.h"
#include "game/net/socialapi/Networks/MbgNetwork.h"
#include "game/utils/Log.h"
#include "game/utils/SharedManager.h"
#include "tests/game/net/CommandsFixture.h"
#include "tests/game/net/socialapi/browser/ScriptedPage.h"
#include "vexel/codec/Digest.h"
#include "vexel/runtime/Clock.h"

namespace nestora::test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Plays the browser page for the back end. Each page call carries a handler id as its first
// argument, and the page answers by handing that id back through onComplete. The questions for the
// player and the friends are answered at once, while invites and posts wait for the test to answer
// them.
class MbgNetworkTest : public CommandsFixture {
protected:
    void SetUp() override {
        CommandsFixture::SetUp();
        // The listener is in place before a back end exists, so no readiness can be missed.
        ready = KroSocApi::GLOBAL_DISPATCHER().addEventListener(NetworkEvent::API_READY,
                                                                [this](const GameEvent&) { ++readyCount; });
        // The page answers me and getFriends at once through "onComplete".
        page->define("mobage.me", [this](const nlohmann::json& args) {
            page->callGame("onComplete", {args[0], me});
            return true;
        });
        // The data is read when the page is asked, so a test may change friends before it calls
        // makeMbg.
        page->define("mobage.getFriends", [this](const nlohmann::json& args) {
            page->callGame("onComplete", {args[0], friends});
            return true;
        });
        page->defineNoop("mobage.inviteFriends");
        page->defineNoop("mobage.post");
    }
    std::unique_ptr<MbgNetwork> makeMbg() {
        // This launch id differs from the page's own, which lets tests see which of the two is in
        // use.
        return std::make_unique<MbgNetwork>(MbgNetwork::LaunchParameters{{"user_id", "mbga:100"}}, page);
    }
    /// The handler id of the page's last call of the function.
    int lastId(const std::string& function) const {
        // The function must have been called at least once, since back() on an empty list is
        // undefined.
        return page->callsOf(function).back().args[0].get<int>();
    }

    std::shared_ptr<testing::ScriptedPage> page = std::make_shared<testing::ScriptedPage>();
    nlohmann::json me = {
        {"id", "mbga:12345"}, {"name", "Hana"}, {"avatar", "http://a/1.png"}, {"sex", "female"}};
    // The friends cover hasApp true, missing and false, and ids with two kinds of prefix and with
    // none. They come out as 2, 3 and 4.
    nlohmann::json friends = nlohmann::json::array(
        {{{"id", "mbga:2"}, {"name", "Ken"}, {"avatar", "a2"}, {"hasApp", true}},
         {{"id", "ab-3"}, {"name", "Yui"}, {"avatar", "a3"}, {"sex", "male"}, {"birthday", "Sat Jan 5 1980"}},
         {{"id", "4"}, {"name", "Ryo"}, {"avatar", "a4"}, {"hasApp", false}}});
    int readyCount = 0;
    vexel::Subscription ready;
};

TEST_F(MbgNetworkTest, ReadsThePlayerAndFriendsOnceAndIsReady100MsAfterTheFriends) {
    auto mbg = makeMbg();
    EXPECT_EQ(mbg->getUserNetworkId(), "12345") << "the prefix is cut off";
    // Handler ids are positions in the order of registration: 0 for the player and 1 for the
    // friends.
    EXPECT_EQ(page->callsOf("mobage.me")[0].args, nlohmann::json::array({0, nlohmann::json::object()}));
    EXPECT_EQ(page->callsOf("mobage.getFriends")[0].args, nlohmann::json::array({1}));
    advance(99);
    EXPECT_EQ(readyCount, 0);
    advance(1);
    EXPECT_EQ(readyCount, 1);

    std::vector<SocApiUser> player, all;
    nlohmann::json appIds;
    // The three requests are served from what was read at the start, so their callbacks have run
    // before the checks below.
    mbg->getAppUserInfo([&](const std::vector<SocApiUser>& users) { player = users; });
    mbg->getAppFriends([&](const nlohmann::json& ids) { appIds = ids; });
    mbg->getAllFriends([&](const std::vector<SocApiUser>& users) { all = users; });
    ASSERT_EQ(player.size(), 1u);
    EXPECT_EQ(player[0].first_name, "Hana");
    EXPECT_EQ(player[0].photo, "http://a/1.png");
    EXPECT_EQ(player[0].sex, SocApiUser::FEMALE);
    EXPECT_EQ(appIds, nlohmann::json::array({"2"}));
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[1].network_id, "3");
    EXPECT_EQ(all[1].sex, SocApiUser::MALE);
    EXPECT_EQ(mbg->otherFriendIds(), (std::vector<std::string>{"3", "4"})) << "without hasApp: not playing";
    EXPECT_THAT(Log::getInstanse().getLog(), HasSubstr("mobage.me(0, {})"));
}

TEST_F(MbgNetworkTest, FriendsGivenAsAnObjectOrNoneStillLeadToReadiness) {
    // For an object the values are the friends and the keys do not matter; an empty list must not
    // hold readiness back.
    for (const nlohmann::json& answer :
         {nlohmann::json::object({{"a", {{"id", "x7"}, {"name", "N"}}}}), nlohmann::json::array()}) {
        // Must be set before makeMbg, as the page answers while the back end is being created.
        friends = answer;
        readyCount = 0;
        auto mbg = makeMbg();
        advance(100);
        EXPECT_EQ(readyCount, 1) << answer.dump();
        std::vector<SocApiUser> all;
        mbg->getAllFriends([&](const std::vector<SocApiUser>& users) { all = users; });
        EXPECT_EQ(all.size(), answer.size());
    }
}

TEST_F(MbgNetworkTest, WithoutThePageNothingIsAskedAndNoReadinessComes) {
    // Also set before the back end exists, because it asks its questions on creation.
    page->isAvailable = false;
    auto mbg = makeMbg();
    advance(1000);
    EXPECT_EQ(readyCount, 0);
    EXPECT_EQ(mbg->getUserNetworkId(), "mbga:100") << "the launch's id until the page answers";
}

TEST(MbgNetworkBirthday, TheLongDateFormEndsAsYearMonthDay) {
    struct Case {
        std::string in, out;
    } cases[] = {
        {"Tue May 1 00:00:00 GMT+0900 1990", "1990-May-1"},
        {"Sat Dec 31 23:59:59 UTC 1999", "1999-Dec-31"},
        {"born Tue May 12 00:00:00 GMT+0900 1990", "born 1990-May-12"},
        {"1990-05-01", "1990-05-01"},
        {"Sat Jan 5 1980", "Sat Jan 5 1980"},
        {"", ""},
    };
    // Only the form with weekday, month, day, time, zone and year is rewritten, and text before it
    // is kept. Sat Jan 5 1980 has no time or zone and stays as it is. The month remains a name and
    // the day gets no leading zero.
    for (const auto& c : cases) EXPECT_EQ(MbgNetwork::convertBirthday(c.in), c.out) << c.in;
}

TEST_F(MbgNetworkTest, TheSameHandlerKeepsItsIdAndUnknownIdsRunNothing) {
    auto mbg = makeMbg();
    mbg->sendNoticeOnWall("", "one", WallPostImageType::COMPLETE_1, 0, {});
    mbg->sendNoticeOnWall("", "two", WallPostImageType::COMPLETE_1, 0, {});
    ASSERT_EQ(page->callsOf("mobage.post").size(), 2u);
    // Ids 0 and 1 belong to the player and the friends, so the first post gets 2. The second post
    // reuses it, which keeps the count at three.
    EXPECT_EQ(lastId("mobage.post"), 2);
    EXPECT_EQ(page->callsOf("mobage.post")[0].args[0], 2);
    EXPECT_EQ(mbg->handlerCount(), 3u);
    EXPECT_EQ(page->callsOf("mobage.post")[1].args[1],
              nlohmann::json({{"description", "two"},
                              {"title", LangData::get("NAME_GAME")},
                              {"image", WallPostImageType::COMPLETE_1.name()}}));
    // Both ids lie outside the registered 0 to 2 and must be ignored. A post handler run by
    // mistake would start the pause and make canPost false.
    page->callGame("onComplete", {-1, "x"});
    page->callGame("onComplete", {7, "x"});
    EXPECT_TRUE(mbg->canPost()) << "nothing ran";
}

TEST_F(MbgNetworkTest, APostDoneOrFailedBlocksPostingForFourHours) {
    for (const bool failed : {false, true}) {
        auto mbg = makeMbg();
        // Clears the record, since the second round would otherwise start with the one from the
        // first. The key ends in the player's id without its prefix.
        SharedManager::setSettingOfflineData("as/mobagelastpost_12345", nullptr);
        EXPECT_TRUE(mbg->canPost()) << "no record";
        mbg->sendNoticeOnWall("", "text", WallPostImageType::COMPLETE_1, 0, {});
        // An error names the method and carries no handler id, so a failed post is recognised by
        // the word post alone.
        if (failed)
            page->callGame("onError", {{{"method", "post"}, {"message", "cancelled"}}});
        else
            page->callGame("onComplete", {lastId("mobage.post"), nlohmann::json::object()});
        EXPECT_FALSE(mbg->canPost());
        const auto record = SharedManager::getSettingOfflineData("as/mobagelastpost_12345");
        ASSERT_TRUE(record);
        EXPECT_EQ(record->value("postDate", int64_t{0}), vexel::clock().epochMs());
        // The pause ends only after more than four hours: at the exact limit posting is still
        // blocked, one millisecond later it is allowed.
        clock->advance(MbgNetwork::POST_PAUSE_MS);
        EXPECT_FALSE(mbg->canPost()) << "exactly four hours";
        clock->advance(1);
        EXPECT_TRUE(mbg->canPost());
    }
    // The last record is just past its pause, so posting is allowed again and only a new record
    // could block it.
    auto mbg = makeMbg();
    page->callGame("onError", {{{"method", "getFriends"}}});
    EXPECT_TRUE(mbg->canPost()) << "only a failed post counts";
}

TEST_F(MbgNetworkTest, TheInviteForOpeningALocationSendsTheInvitedIdsToTheGameServer) {
    auto mbg = makeMbg();
    advance(2000);  // the referrer's question has gone out
    // The flag marks the next invite only; showInviteWindow clears it, and the later call without
    // it registers no handler.
    mbg->showInviteForOpen = true;
    mbg->showInviteWindow();
    EXPECT_FALSE(mbg->showInviteForOpen);
    const int id = lastId("mobage.inviteFriends");
    EXPECT_GE(id, 0);
    // The page may give ids as texts or as numbers; both are joined into one text with commas.
    const auto commands = commandsOf([&] { page->callGame("onComplete", {id, {"7", 8}}); });
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(commands[0].value("act", ""), "invite_friends");
    EXPECT_EQ(commands[0].value("friends", ""), "7,8");

    mbg->showInviteWindow();
    EXPECT_EQ(lastId("mobage.inviteFriends"), MbgNetwork::NO_HANDLER);
    // The answer to an invite sent without a handler reaches nothing, so no command goes to the
    // game server.
    EXPECT_TRUE(commandsOf([&] { page->callGame("onComplete", {-1, {"9"}}); }).empty());
}

TEST_F(MbgNetworkTest, TheGameServerNamesTheReferrer) {
    // The reply has to be ready before time moves, because the back end asks for the referrer by
    // itself 10 ms after its creation.
    http->respond(indexUrl(), okReply({{"mbg_refferer", 42}}));
    auto mbg = makeMbg();
    // The deleter does nothing because the unique_ptr owns the object. The facade's pointer is
    // therefore reset at the end, before the back end is destroyed.
    KroSocApi::api = std::shared_ptr<ISocApiNetwork>(mbg.get(), [](ISocApiNetwork*) {});
    EXPECT_TRUE(KroSocApi::isMobage());
    advance(9);
    EXPECT_TRUE(gameCommands().empty());
    advance(1);
    // Leaves time for the server's reply to be read.
    advance(100);
    ASSERT_EQ(gameCommands().size(), 1u);
    EXPECT_EQ(gameCommands()[0].value("act", ""), "mbg_refferer");
    EXPECT_EQ(mbg->referrer(), 42);
    EXPECT_THAT(Log::getInstanse().getLog(), HasSubstr("--Refferer recieve 42"));
    KroSocApi::api.reset();
}

TEST_F(MbgNetworkTest, ProfilesAreAnsweredOnlyForNoIds) {
    auto mbg = makeMbg();
    int answers = 0;
    // The comparison adds 1 only for an empty list, and an answer to the second request would add
    // 10. A total of 1 therefore means that a request with ids is left unanswered.
    mbg->getProfiles({}, [&](const std::vector<SocApiUser>& users) { answers += users.empty(); });
    mbg->getProfiles({"2"}, [&](const std::vector<SocApiUser>&) { answers += 10; });
    EXPECT_EQ(answers, 1);
    // Starts as true, so false afterwards shows that the callback ran.
    bool member = true;
    mbg->isGroupMember([&](bool inGroup) { member = inGroup; });
    EXPECT_FALSE(member);
    EXPECT_EQ(mbg->getLanguage(), "jp");
}

TEST(MbgNetworkSignature, SortedTextsThenTheSigningKey) {
    // The key is shared static state, so it is cleared again at the end for the tests that follow.
    KroSocApi::auth_key = "KEY";
    nlohmann::json params = {{"b", 2}, {"a-b", "x"}, {"a", "1"}};
    MbgNetwork::sigIt(params);
    // The finished key=value texts are sorted, not the keys: a-b=x comes before a=1 because the
    // hyphen sorts before the equals sign, whereas by key a would come first. The number 2 is
    // signed as text.
    EXPECT_EQ(params["sig"], vexel::md5Hex("a-b=xa=1b=2KEY"));
    KroSocApi::auth_key.clear();
}

}  // namespace
}  // namespace nestora::test

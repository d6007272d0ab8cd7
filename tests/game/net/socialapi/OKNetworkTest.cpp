// The browser Odnoklassniki back end: the REST queries against the loopback provider (which
// checks every signature), the boxes over the container's channel, the launch parameters.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "game/net/socialapi/Data/WallPostImageType.h"
#include "game/net/socialapi/KroSocApi.h"
#include "game/utils/LangData.h"
#include "game/utils/Log.h"
#include "tests/game/net/socialapi/OkBrowserFixture.h"
#include "vexel/codec/Digest.h"

namespace nestora::test {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::HasSubstr;
using ::testing::Not;

// Runs OKNetwork from both of its sides: REST queries go over HTTP to a local provider, while
// boxes go through an in-process channel that each test answers by hand. The usual path is to
// replace the seed if needed, start the proxy, build the back end with makeOk, let the proxy say
// establishConnection, then call a method and check its callback. The seed must come before
// makeOk, which takes the session and server address from the provider of that moment. REST
// answers are read after settle(), whereas several calls are expected to answer at once. The tests
// without a fixture check the pure conversions: signature, entry and query text.
std::vector<std::string> idsOf(const std::vector<SocApiUser>& users) {
    std::vector<std::string> ids;
    for (const auto& user : users) ids.push_back(user.network_id);
    return ids;
}

// The end is exclusive: range(3010, 12) gives "3010" to "3021", and a count of 0 gives an empty
// list. The ids are text because the game compares ids as strings, while the seed stores them as
// numbers.
std::vector<std::string> range(int from, int count) {
    std::vector<std::string> ids;
    for (int i = 0; i < count; ++i) ids.push_back(std::to_string(from + i));
    return ids;
}

/// An Odnoklassniki seed: the player 2001 with `friends` friends from 3000 on; the first
/// `players` of them play; those in `withoutRecord` have no user record.
nlohmann::json okSeed(int friends, int players, const std::vector<std::string>& withoutRecord = {}) {
    // Starting from the default seed keeps the other provider settings, so only the people and
    // their relations are replaced.
    nlohmann::json seed = fakesocial::defaultSeed();
    nlohmann::json& ok = seed["ok"];
    ok["users"] = nlohmann::json::array({{{"uid", 2001}, {"first_name", "Анна"}, {"sex", 1}}});
    ok["friends"] = nlohmann::json::array();
    ok["app_users"] = nlohmann::json::array({2001});
    for (const auto& id : range(3000, friends)) {
        ok["friends"].push_back(std::stoi(id));
        // The id is already in the friends list at this point, so a friend without a record is
        // still a friend, and can even be a player.
        if (std::find(withoutRecord.begin(), withoutRecord.end(), id) == withoutRecord.end())
            ok["users"].push_back({{"uid", std::stoi(id)}, {"first_name", "F" + id}, {"sex", 2}});
    }
    // Players count from 3000 just as friends do, so `players` must not exceed `friends`, or
    // people who are no friends would be listed as playing.
    for (const auto& id : range(3000, players)) ok["app_users"].push_back(std::stoi(id));
    return seed;
}

class OKNetworkTest : public OkBrowserFixture {
protected:
    // Call it before makeOk: a back end built earlier would keep the address and session of the
    // provider that is destroyed here. A failed ASSERT leaves only this helper, not the test that
    // called it.
    void useSeed(const nlohmann::json& seed) {
        provider->stop();
        provider = std::make_unique<fakesocial::FakeSocialProvider>(seed);
        ASSERT_TRUE(provider->start());
    }
};

TEST_F(OKNetworkTest, IsReadyAfter300MsWithoutTheContainerAndPoolsItsBoxesUntilTheProxyConnects) {
    // The proxy has to listen before the back end exists, or the makeReconnect checked below would
    // not be recorded.
    startProxy();
    auto ok = makeOk({{"apiconnection", "NAME"}});
    // The page is told during construction, before any frame time passes; the game's own API_READY
    // event comes later.
    EXPECT_EQ(page->callsOf("onOkApiReady").size(), 1u);
    // 299 ms followed by 1 ms pins the boundary: nothing may fire before 300, and the event must
    // fire exactly there.
    vexel::FrameLoop::instance().advance(299);
    EXPECT_TRUE(socialData(NetworkEvent::API_READY).empty());
    vexel::FrameLoop::instance().advance(1);
    EXPECT_EQ(socialData(NetworkEvent::API_READY).size(), 1u);

    bool answered = false;
    ok->sendRequest("come and play", "3001", [&](bool sent) { answered = sent; });
    EXPECT_TRUE(answered) << "a request counts as sent at once, whatever the box does";
    ok->sendRequest("everyone", "");
    ok->showInviteWindow();
    EXPECT_THAT(proxyMethods(), ElementsAre("makeReconnect")) << "the boxes wait for the handshake";
    // Dropping makeReconnect lets the checks below count the pooled boxes from index 0.
    proxyCalls.clear();

    // The handshake releases the pooled boxes in the order they were asked for, with nothing
    // further called by the game.
    proxySays("establishConnection");
    ASSERT_THAT(proxyMethods(), ElementsAre("showNotification", "showNotification", "showInvite"));
    EXPECT_EQ(proxyCalls[0].args, nlohmann::json::array({"come and play", nullptr, "3001"}));
    // The empty recipient id passed above arrives as null, not as an empty string.
    EXPECT_EQ(proxyCalls[1].args, nlohmann::json::array({"everyone", nullptr, nullptr}));
    EXPECT_EQ(proxyCalls[2].args[0], LangData::get("ODNOKLASSNIKI_INVITE_MSG"));
    EXPECT_TRUE(proxyCalls[2].args[2].is_null()) << "no invite list before all friends were fetched";
}

TEST_F(OKNetworkTest, TheStartLogShowsTheApplicationAndThePlayerButNoSessionSecret) {
    auto ok = makeOk();
    const std::string log = Log::getInstanse().getLog();
    // Both values come from the defaults of launch(): application_key and logged_user_id.
    EXPECT_THAT(log, HasSubstr("[SOCIAL API] Init odnoklassniki network (CBAFAKEAPPKEY 2001)"));
    EXPECT_THAT(log, HasSubstr("[OK] Init odnoklassniki network]"));
    EXPECT_THAT(log, Not(HasSubstr(launch().at("session_secret_key"))));
}

TEST_F(OKNetworkTest, ThePlayerAndTheProfilesComeFromTheRestServerWithTheirGenderForms) {
    auto ok = makeOk();
    std::vector<SocApiUser> me, profiles;
    ok->getAppUserInfo([&](const std::vector<SocApiUser>& users) { me = users; });
    // An unknown id is left out of the answer instead of yielding a blank record, so three ids
    // asked give two profiles.
    ok->getProfiles({"2002", "2012", "9999"},
                    [&](const std::vector<SocApiUser>& users) { profiles = users; });
    settle();
    ASSERT_EQ(me.size(), 1u);
    EXPECT_EQ(me[0].network_id, "2001");
    EXPECT_EQ(me[0].first_name, "Анна");
    EXPECT_EQ(me[0].sex, SocApiUser::FEMALE);
    EXPECT_EQ(me[0].bdate, "1990-05-01");
    EXPECT_EQ(me[0].photo, provider->base("ok") + "/photos/2001.png");
    // This has to be an ASSERT, since the lines below index into the list.
    ASSERT_EQ(idsOf(profiles), (std::vector<std::string>{"2002", "2012"}));
    EXPECT_EQ(profiles[0].sex, SocApiUser::MALE);
    EXPECT_EQ(profiles[1].sex, "") << "a hidden gender";
}

// A missing gender leaves the sex empty, but a gender that is present and not "male", such as
// "other", becomes FEMALE. A missing birthday gives an empty date.
TEST(OKNetworkEntries, AnEntryBecomesTheGamesRecord) {
    struct Case {
        nlohmann::json entry;
        std::string sex, bdate;
    } cases[] = {
        {{{"uid", "1"}, {"gender", "male"}, {"birthday", "1990-05-01"}}, SocApiUser::MALE, "1990-05-01"},
        {{{"uid", "1"}, {"gender", "female"}}, SocApiUser::FEMALE, ""},
        {{{"uid", "1"}, {"gender", "other"}}, SocApiUser::FEMALE, ""},
        {{{"uid", "1"}}, "", ""},
    };
    for (const auto& c : cases) {
        const SocApiUser user = OKNetwork::userFromEntry(c.entry);
        EXPECT_EQ(user.sex, c.sex) << c.entry.dump();
        EXPECT_EQ(user.bdate, c.bdate) << c.entry.dump();
    }
}

// One row of the friends test. The first two numbers go to range() to make the playing ids, and
// `expected` is compared in exact order.
struct FriendsCase {
    std::string name;
    int firstAppFriend;
    int appFriends;
    std::vector<std::string> expected;
};

class OKNetworkFriendsTest : public OKNetworkTest, public ::testing::WithParamInterface<FriendsCase> {};

// The provider has 30 friends, 3000 to 3029, and no players of its own; who plays comes solely
// from FriendsAppList. Twelve players are returned alone, while five are too few, so the first 20
// friends come first and the players not among them follow. The rows show that the switch lies
// between 5 and 12, not where exactly.
TEST_P(OKNetworkFriendsTest, AllFriendsAreTheFirst20OrTheManyWhoPlayAndThenEveryoneWhoPlays) {
    useSeed(okSeed(30, 0));
    FriendsAppList::appFriends = range(GetParam().firstAppFriend, GetParam().appFriends);
    auto ok = makeOk();
    std::vector<std::string> all;
    ok->getAllFriends([&](const std::vector<SocApiUser>& users) { all = idsOf(users); });
    settle();
    EXPECT_EQ(all, GetParam().expected);
    std::vector<std::string> notPlaying;
    // For FivePlay this leaves 3000 to 3017, because 3018 and 3019 play although they are in the
    // first 20. For TwelvePlay it leaves nothing.
    for (const auto& id : GetParam().expected)
        if (std::find(FriendsAppList::appFriends.begin(), FriendsAppList::appFriends.end(), id) ==
            FriendsAppList::appFriends.end())
            notPlaying.push_back(id);
    EXPECT_EQ(ok->getNotAppFriendsIds(), notPlaying);
    // The list is absent until all friends were fetched, so it is checked before it is
    // dereferenced.
    ASSERT_TRUE(ok->social().inviteList());
    std::vector<std::string> invited;
    std::stringstream list(*ok->social().inviteList());
    for (std::string id; std::getline(list, id, ';');) invited.push_back(id);
    // Sorting removes the unspecified order; text order equals number order here because all ids
    // have four digits. Playing friends are not filtered out: in TwelvePlay the list still holds
    // 3010 to 3019.
    std::sort(invited.begin(), invited.end());
    EXPECT_EQ(invited, range(3000, 20)) << "the invite list is the first 20 in some order";
}

// Takes `a` by value, so the caller's list stays as it was.
std::vector<std::string> joinedLists(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// In FivePlay the players are 3018 to 3022; the first two are already in range(3000, 20), so only
// range(3020, 3) is appended. The row name becomes part of the test name, so it must be unique and
// free of spaces.
INSTANTIATE_TEST_SUITE_P(Friends, OKNetworkFriendsTest,
                         // The playing friends are among the 30: 3010.., and 3018.. (two of them in
                         // the first 20, three beyond).
                         ::testing::Values(FriendsCase{"TwelvePlay", 3010, 12, range(3010, 12)},
                                           FriendsCase{"FivePlay", 3018, 5,
                                                       joinedLists(range(3000, 20), range(3020, 3))},
                                           FriendsCase{"NonePlays", 3000, 0, range(3000, 20)}),
                         [](const ::testing::TestParamInfo<FriendsCase>& row) { return row.param.name; });

// The cut to 100 comes before the profiles are looked up. Of 3000 to 3099 only 3003 lacks a
// record, so 99 ids remain and 3100 does not move up to fill the gap; 3120 lies beyond the cut and
// changes nothing.
TEST_F(OKNetworkTest, AppFriendsAreTheFirst100WhoseProfilesCameBack) {
    useSeed(okSeed(150, 150, {"3003", "3120"}));
    auto ok = makeOk();
    nlohmann::json answer;
    ok->getAppFriends([&](const nlohmann::json& ids) { answer = ids; });
    settle();
    std::vector<std::string> expected = range(3000, 100);
    // Needs "3003" to be in the list, since erasing the end iterator is undefined.
    expected.erase(std::find(expected.begin(), expected.end(), "3003"));
    EXPECT_EQ(answer, nlohmann::json(expected));
}

TEST_F(OKNetworkTest, AFailedRestRequestAnswersTheStartUpQueriesWithEmptyLists) {
    // The wrong secret spoils each signature while the session key stays valid, so the provider
    // can be reached but refuses.
    auto ok = makeOk({{"session_secret_key", "not-the-secret"}});
    int answers = 0;
    // Adds 1 only if the callback runs with an empty list, so a total of 3 proves that all three
    // queries answered.
    ok->getAppUserInfo([&](const std::vector<SocApiUser>& users) { answers += users.empty(); });
    ok->getAppFriends([&](const nlohmann::json& ids) { answers += ids.empty(); });
    ok->getAllFriends([&](const std::vector<SocApiUser>& users) { answers += users.empty(); });
    bool member = false;
    // The flag is raised whatever the answer is; it detects that the callback ran at all, not
    // membership.
    ok->isGroupMember([&](bool) { member = true; });
    settle();
    EXPECT_EQ(answers, 3);
    EXPECT_FALSE(member) << "other requests are dropped";
    EXPECT_EQ(restCalls("friends.get", "bad"), 1) << "the provider refused the signature";
}

// The expected text joins the sorted pairs with no separator and puts the secret last, before the
// MD5 is taken. Nothing is sent, so the address needs no server.
TEST(OKNetworkSignature, WholeKeyValueTextsAreSortedAndTheSecretFollows) {
    SocialNetOK social("APP", "http://127.0.0.1:1/", "SK", "SECRET", "");
    // Sorted by whole texts "a-b=1" comes before "a=2" ('-' < '='); sorted by keys it would not.
    const SocialNetOK::Params params = {{"a", "2"}, {"a-b", "1"}, {"method", "users.getInfo"}};
    EXPECT_EQ(social.createSignature(params), vexel::md5Hex("a-b=1a=2method=users.getInfoSECRET"));
    // The common parameters are added to the caller's own, and neither the secret nor a signature
    // is among them.
    EXPECT_EQ(social.getRequestParams("friends.get", {{"uids", "7"}}),
              (SocialNetOK::Params{{"uids", "7"},
                                   {"method", "friends.get"},
                                   {"format", "JSON"},
                                   {"session_key", "SK"},
                                   {"application_key", "APP"}}));
    EXPECT_EQ(social.restUrl(), "http://127.0.0.1:1/fb.do");
}

TEST_F(OKNetworkTest, StatusIsWrittenAtOnceWithThePermissionAndFoundByThePattern) {
    nlohmann::json seed = fakesocial::defaultSeed();
    // The permission is held by the provider, so the back end can learn of it only over REST.
    seed["ok"]["permissions"] = {{"2001", {"SET_STATUS"}}};
    useSeed(seed);
    startProxy();
    auto ok = makeOk({{"apiconnection", "NAME"}});
    proxySays("establishConnection");
    // Starting at -1 tells a callback that never ran from an answer of 0.
    int written = 0, found = -1;
    ok->setStatus("Играю в ok.ru/game/nestora", [&](int answer) { written = answer; });
    settle();
    EXPECT_EQ(written, 1);
    EXPECT_TRUE(proxyCalls.empty()) << "no permission box";
    ok->hasSetStatus(OKNetwork::APP_PAGE, [&](int answer) { found = answer; });
    settle();
    EXPECT_EQ(found, 1);
    // The argument is a regular expression, hence the escaped dot; the status names another game,
    // so the answer is 0.
    ok->hasSetStatus("ok\\.ru/game/other", [&](int answer) { found = answer; });
    settle();
    EXPECT_EQ(found, 0);
}

// The result is compared without regard to case: "OK", "ok" and "true" let the status through,
// while "cancel" and "false" drop it with no callback.
TEST_F(OKNetworkTest, WithoutThePermissionTheStatusWaitsForThePermissionBox) {
    struct Case {
        std::string result;
        bool written;
    } cases[] = {{"OK", true}, {"ok", true}, {"true", true}, {"cancel", false}, {"false", false}};
    startProxy();
    auto ok = makeOk({{"apiconnection", "NAME"}});
    proxySays("establishConnection");
    // One back end serves all rounds, and an accepted box is not remembered: the next status opens
    // a box again.
    for (const auto& c : cases) {
        proxyCalls.clear();
        int written = 0;
        ok->setStatus("status " + c.result, [&](int answer) { written = answer; });
        settle();
        ASSERT_THAT(proxyMethods(), ElementsAre("showPermissions")) << c.result;
        // The permissions travel as JSON text inside a single string argument, not as a nested
        // array.
        EXPECT_EQ(proxyCalls[0].args, nlohmann::json::array({"[\"SET_STATUS\"]"}));
        EXPECT_EQ(written, 0);
        proxySays("apiCallBack", {"showPermissions", c.result, ""});
        settle();
        EXPECT_EQ(written, c.written ? 1 : 0) << c.result;
    }
    int current = -1;
    // The last accepted round wrote "status true"; the two refused rounds after it did not clear
    // it.
    ok->hasSetStatus("^status ", [&](int answer) { current = answer; });
    settle();
    EXPECT_EQ(current, 1);
}

// The callback names the method but not the post, so only one post can be pending. Two boxes open,
// the first callback publishes once, and the second finds nothing left to publish.
TEST_F(OKNetworkTest, ASecondWallPostBeforeTheConfirmationReplacesTheFirst) {
    startProxy();
    auto ok = makeOk({{"apiconnection", "NAME"}});
    proxySays("establishConnection");
    const auto& kind = WallPostImageType::COMPLETE_1;
    ok->sendNoticeOnWall("2001", "first", kind, 0, {});
    ok->sendNoticeOnWall("2001", "second", kind, 0, {});
    ASSERT_THAT(proxyMethods(), ElementsAre("showConfirmation", "showConfirmation"));
    EXPECT_EQ(proxyCalls[1].args[0], "stream.publish");
    EXPECT_EQ(proxyCalls[1].args[1], "second");
    proxySays("apiCallBack", {"showConfirmation", "ok", "RESIG"});
    settle();
    EXPECT_EQ(restCalls("stream.publish"), 1);
    EXPECT_THAT(Log::getInstanse().getLog(), HasSubstr("result:\"1\""));
    // The next callback belongs to no post.
    proxySays("apiCallBack", {"showConfirmation", "ok", "RESIG"});
    settle();
    EXPECT_EQ(restCalls("stream.publish"), 1);
}

TEST_F(OKNetworkTest, ARefusedConfirmationPublishesNothing) {
    startProxy();
    auto ok = makeOk({{"apiconnection", "NAME"}});
    proxySays("establishConnection");
    ok->sendNoticeOnWall("2001", "post", WallPostImageType::COMPLETE_1, 0, {});
    proxySays("apiCallBack", {"showConfirmation", "cancel", ""});
    // Gives a request sent by mistake the time to show up in the provider's log before the count
    // is taken.
    settle();
    EXPECT_EQ(restCalls("stream.publish"), 0);
}

// Row 1: the referer counts as inviter because refplace is friend_invitation, and "ad" wins over
// "adv_id". Row 2: from the catalog the referer is ignored, "adv_id" fills in for the advert, and
// the launch letter B beats the stored group. Row 3: "ad" without a value is no advert, and an
// empty letter still overrides the stored one.
TEST_F(OKNetworkTest, TheLaunchNamesTheInviterTheAdvertAndTheGroup) {
    struct Case {
        OKNetwork::LaunchParameters launch;
        std::string inviter;
        std::optional<std::string> ad;
        std::string group;
    } cases[] = {
        {{{"refplace", "friend_invitation"}, {"referer", "777"}, {"custom_args", "ad=banner&adv_id=9"}},
         "777",
         "banner",
         "stored"},
        {{{"refplace", "catalog"}, {"referer", "777"}, {"custom_args", "adv_id=9"}, {"ab_group_letter", "B"}},
         "",
         "9",
         "B"},
        {{{"custom_args", "ad"}, {"ab_group_letter", ""}}, "", std::nullopt, ""},
    };
    for (const auto& c : cases) {
        auto ok = makeOk(c.launch);
        // Serves as the fallback, which shows only in the row without ab_group_letter.
        ok->setUserABGroup("stored");
        EXPECT_EQ(ok->getInvater(), c.inviter);
        EXPECT_EQ(ok->ad(), c.ad);
        EXPECT_EQ(ok->userABGroup(), c.group);
    }
}

// In "d=1=2" the text after the second equals sign is lost, so d is "1". A name without an equals
// sign is kept with no value, an empty name is a valid key, and an empty query gives no entry at
// all.
TEST(OKNetworkQuery, PairsAreSplitAtTheFirstTwoEqualsSignsWithoutDecoding) {
    const auto query = OKNetwork::make_params_hash_from_query("a=1&b=x%20y&c&d=1=2&=e");
    EXPECT_EQ(query.at("a"), "1");
    EXPECT_EQ(query.at("b"), "x%20y");
    EXPECT_EQ(query.at("c"), std::nullopt);
    EXPECT_EQ(query.at("d"), "1");
    EXPECT_EQ(query.at(""), "e");
    EXPECT_TRUE(OKNetwork::make_params_hash_from_query("").empty());
}

TEST_F(OKNetworkTest, ThePageMayOpenTheInviteBox) {
    startProxy();
    auto ok = makeOk({{"apiconnection", "NAME"}});
    proxySays("establishConnection");
    ASSERT_TRUE(page->callGame("showInviteWindow"));
    // The exact list also shows that no makeReconnect was sent: here the handshake came before any
    // frame time passed.
    EXPECT_THAT(proxyMethods(), ElementsAre("showInvite"));
    // These two are only checked for being registered, not called.
    EXPECT_TRUE(page->hasCallback("gotoGroup"));
    EXPECT_TRUE(page->hasCallback("submitToSupport"));
}

TEST_F(OKNetworkTest, GroupsAndSettingsAnswerAtOnceAndMembershipAsksTheServer) {
    nlohmann::json seed = fakesocial::defaultSeed();
    seed["ok"]["group_members"] = {{"555", {2001}}};
    useSeed(seed);
    // A static setting that the membership query depends on, so it is set before the query is
    // made; it matches the group in the seed.
    KroSocApi::APP_GROUP_ID = "555";
    auto ok = makeOk();
    int immediate = 0;
    ok->getUserGroups("2001", [&](const nlohmann::json& data) { immediate += data.is_null(); });
    ok->getUserSettings([&](const nlohmann::json& data) { immediate += data.is_null(); });
    // Checked before settle(), which proves that both callbacks ran inside the calls, each with a
    // null value.
    EXPECT_EQ(immediate, 2);
    // Empty until the callback runs, so a missing answer cannot pass for "not a member".
    std::optional<bool> member;
    ok->isGroupMember([&](bool inGroup) { member = inGroup; });
    settle();
    EXPECT_EQ(member, true);
    EXPECT_THAT(Log::getInstanse().getLog(), HasSubstr("[OK OK] is Groups.isMember true"));
}

}  // namespace
}  // namespace nestora::test

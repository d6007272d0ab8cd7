// The Odnoklassniki back end against the loopback provider: the code-flow login in its web
// view, the signed calls and their failures, the friends and profiles, posts and requests.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/net/socialapi/Data/FriendsAppList.h"
#include "game/net/socialapi/Data/WallPostImageType.h"
#include "game/net/socialapi/Networks/ConnectorCalls.h"
#include "game/utils/Log.h"
#include "game/utils/SharedManager.h"
#include "tests/game/net/socialapi/OkProviderFixture.h"
#include "vexel/net/HttpWebView.h"

namespace nestora::test {
namespace {

using OKMNetworkTest = OkProviderFixture;

// Keeps the order of the answer, so comparing the result checks the sequence as well as the
// members.
std::vector<std::string> idsOf(const std::vector<SocApiUser>& users) {
    std::vector<std::string> ids;
    for (const auto& user : users) ids.push_back(user.network_id);
    return ids;
}

TEST_F(OKMNetworkTest, TheExchangedCodeLogsInAndAnnouncesTheLoginThenReadiness) {
    auto ok = makeOk();
    ok->LogIn();
    // The page opens within LogIn() itself, so it can be examined before settle() lets the
    // exchange run and close it.
    ASSERT_NE(OKConnect::webView(), nullptr);
    // Searching backwards from position 0 can match only at the start, which makes this a prefix
    // test on the address.
    EXPECT_EQ(OKConnect::webView()->location().rfind(SocialHosts::base("ok_site") + "/oauth/authorize?", 0),
              0u);
    settle();

    EXPECT_EQ(OKConnect::uid, "2001");
    EXPECT_EQ(ok->getUserNetworkId(), "2001");
    // The same proof is expected in the stored record as "auth_key", so both must come from one
    // exchange.
    EXPECT_EQ(ok->loginProof(), "proof-of-2001") << "the exchange's proof goes to the game server";
    EXPECT_EQ(ok->loginData(), OKConnect::access_token);
    EXPECT_FALSE(OKConnect::access_token.empty());
    EXPECT_EQ(storedOkRecord().value("uid", ""), "2001");
    EXPECT_EQ(storedOkRecord().value("auth_key", ""), "proof-of-2001");
    // The order matters: the transmission stops first, then the back end reports its login, and
    // readiness comes last.
    EXPECT_EQ(socialTypes(),
              (std::vector<std::string>{NetworkEvent::STOP_TRANSMISSION, "backend:" + NetworkEvent::LOGIN,
                                        NetworkEvent::API_READY}));
    // A completed login stops the transmission with an empty payload. A close by the player or an
    // error carries "clickBtnClose" instead.
    EXPECT_EQ(socialData(NetworkEvent::STOP_TRANSMISSION).front(), "");
    EXPECT_TRUE(Config::isOnline());
    EXPECT_EQ(OKConnect::webView(), nullptr);
    EXPECT_NE(Log::getInstanse().getLog().find("[OK] Init odnoklassniki network]"), std::string::npos);
    EXPECT_EQ(Log::getInstanse().getLog().find(OKConnect::access_token), std::string::npos)
        << "no token in the log";
    // Counted before the second login, so one request is the cost of a single complete login.
    EXPECT_EQ(requestsOf("/oauth/authorize"), 1);

    // A stored login still opens the page at the next login.
    ok->LogIn();
    EXPECT_NE(OKConnect::webView(), nullptr);
}

TEST_F(OKMNetworkTest, TheFirstArrivalWithOnlyTheCodeWritesAnEmptyRecordAndWaits) {
    exchange->exchanges = false;
    // A live record is stored beforehand so that the overwrite shows: after the code arrives
    // without its exchange, the five fields are still present but hold empty strings.
    storeLiveLogin();
    auto ok = makeOk();
    ok->LogIn();
    settle();
    ASSERT_NE(OKConnect::webView(), nullptr) << "the login is still open";
    EXPECT_EQ(storedOkRecord(), (nlohmann::json{{"access_token", ""},
                                                {"uid", ""},
                                                {"refresh_token", ""},
                                                {"auth_key", ""},
                                                {"session_secret_key", ""}}));
    const auto types = socialTypes();
    EXPECT_EQ(std::count(types.begin(), types.end(), NetworkEvent::API_READY), 0);
    EXPECT_FALSE(Config::isOnline());
}

// The provider refuses at the authorize page, and the back end turns this into the payload of a
// player's close. Listeners thus need one path for both, and readiness is not announced.
TEST_F(OKMNetworkTest, AnErrorAnywhereInALocationClosesTheLoginAsAPlayerClose) {
    provider->setFailMode("ok", "/oauth/authorize", fakesocial::FailMode::Deny);
    KroSocApi::network = "okm";
    auto ok = makeOk();
    ok->LogIn();
    settle();
    EXPECT_EQ(socialData(NetworkEvent::STOP_TRANSMISSION), (std::vector<nlohmann::json>{"clickBtnClose"}));
    const auto types = socialTypes();
    EXPECT_EQ(std::count(types.begin(), types.end(), NetworkEvent::API_READY), 0);
    EXPECT_EQ(OKConnect::webView(), nullptr);
}

TEST_F(OKMNetworkTest, TheSignedTextJoinsTheSortedFieldsAndTheProviderTakesItsDigest) {
    // The fields are given out of order on purpose. The signed text sorts them by name, so
    // "fields" comes before "format", and joins each as name=value with nothing between pairs. The
    // boolean becomes "true", and commas inside values stay.
    const nlohmann::json fields = {{"uids", "2002,2003"},       {"fields", OKMNetwork::PROFILE_FIELDS},
                                   {"emptyPictures", true},     {"application_key", "KEY"},
                                   {"method", "users.getInfo"}, {"format", "JSON"}};
    EXPECT_EQ(signedText(fields),
              "application_key=KEYemptyPictures=truefields=first_name,last_name,name,pic_1,gender,birthday"
              "format=JSONmethod=users.getInfouids=2002,2003");
    // The signature has two stages: the session secret is the digest of token and secret joined,
    // and it is then appended to the signed text before that is digested. A change in either order
    // gives a different signature.
    OKConnect::session_secret_key = protocol::md5Hex("token" + std::string("secret"));
    EXPECT_EQ(OKConnect::signature(fields),
              protocol::md5Hex(signedText(fields) + protocol::md5Hex("tokensecret")));

    // The checks above compare the digest with a local calculation. This part sends a real call,
    // so the loopback provider checks the signature on its own side.
    storeLiveLogin();
    auto ok = makeOk();
    std::vector<SocApiUser> users;
    ok->getProfiles({"2002", "2003", "2006"}, [&](const std::vector<SocApiUser>& list) { users = list; });
    settle();
    ASSERT_EQ(idsOf(users), (std::vector<std::string>{"2002", "2003", "2006"}));
    EXPECT_NE(provider->logLines().back().find("\"sig\":\"ok\""), std::string::npos)
        << "the provider took the digest";
    EXPECT_EQ(users[0].sex, SocApiUser::MALE);
    EXPECT_EQ(users[1].sex, SocApiUser::FEMALE);
    EXPECT_EQ(users[0].bdate, "01.05.1990");
    EXPECT_EQ(users[0].photo, provider->base("ok") + "/photos/2002.png");
}

struct GameFriendsCase {
    const char* name;
    int gameFriends;
    int friendsGetCalls;
    size_t friendsAnswered;
};

class OKMGameFriendsTest : public OkProviderFixture, public ::testing::WithParamInterface<GameFriendsCase> {};

// Eleven game friends exceed the limit, so they are the whole answer and friends.get is not
// called. Ten do not exceed it, so the friend list is fetched once and the answer grows to 12.
TEST_P(OKMGameFriendsTest, MoreThanTenGameFriendsAreTheFriendListAlone) {
    const auto& c = GetParam();
    storeLiveLogin();
    auto ok = makeOk();
    FriendsAppList::appFriends.clear();
    // Gives consecutive ids from 2002, so the row with eleven ends at 2012.
    for (int i = 0; i < c.gameFriends; ++i) FriendsAppList::appFriends.push_back(std::to_string(2002 + i));
    std::vector<SocApiUser> friends;
    int answers = 0;
    ok->getAllFriends([&](const std::vector<SocApiUser>& list) {
        ++answers;
        friends = list;
    });
    settle();
    // The answer may need several calls behind it, yet the caller must hear back exactly once.
    EXPECT_EQ(answers, 1);
    EXPECT_EQ(requestsOf("/fb.do/friends.get"), c.friendsGetCalls);
    EXPECT_EQ(friends.size(), c.friendsAnswered);
}

INSTANTIATE_TEST_SUITE_P(Counts, OKMGameFriendsTest,
                         ::testing::Values(GameFriendsCase{"Eleven", 11, 0, 11},
                                           GameFriendsCase{"Ten", 10, 1, 12}),
                         [](const auto& row) { return std::string(row.param.name); });

/// A player with 150 friends who all play.
class OKMManyFriendsTest : public OkProviderFixture {
protected:
    // Replaces the default friends and game players but adds to the default users, so the
    // signed-in player 2001 keeps a profile. The list of players starts with 2001 itself.
    nlohmann::json seed() override {
        auto seed = fakesocial::defaultSeed();
        auto& ok = seed["ok"];
        ok["friends"] = nlohmann::json::array();
        ok["app_users"] = nlohmann::json::array({2001});
        // Both ends are included, giving 150 ids, enough to exceed the limits of 50 and 100 that
        // the tests below rely on.
        for (int id = 5001; id <= 5150; ++id) {
            ok["users"].push_back({{"uid", id}, {"first_name", "F" + std::to_string(id)}, {"sex", 1}});
            ok["friends"].push_back(id);
            ok["app_users"].push_back(id);
        }
        return seed;
    }
};

// Of the 150 friends who play, the answer stops at 100 and keeps the provider's order, so it runs
// from 5001 to 5100.
TEST_F(OKMManyFriendsTest, TheGameFriendsAreTheFirstHundredWhoseProfilesCameBack) {
    storeLiveLogin();
    auto ok = makeOk();
    nlohmann::json ids;
    ok->getAppFriends([&](const nlohmann::json& list) { ids = list; });
    settle();
    ASSERT_EQ(ids.size(), 100u);
    EXPECT_EQ(ids.front(), "5001");
    EXPECT_EQ(ids.back(), "5100");
}

TEST_F(OKMManyFriendsTest, TheFirstFiftyFriendsAreJoinedByTheGameFriendsBeyondThem) {
    storeLiveLogin();
    auto ok = makeOk();
    // Four game friends stay under the threshold of more than ten, so the friend list is fetched.
    // Its first 50 end at 5050. Of the four, 5010 is already among them and is not repeated, while
    // the other three follow in order, giving 53.
    FriendsAppList::appFriends = {"5061", "5062", "5063", "5010"};
    std::vector<SocApiUser> friends;
    ok->getAllFriends([&](const std::vector<SocApiUser>& list) { friends = list; });
    settle();
    const auto ids = idsOf(friends);
    ASSERT_EQ(ids.size(), 53u);
    EXPECT_EQ(ids[49], "5050");
    EXPECT_EQ((std::vector<std::string>(ids.begin() + 50, ids.end())),
              (std::vector<std::string>{"5061", "5062", "5063"}));
}

// The recipients come as one comma-separated text. From "11,22,33" a single message goes out,
// addressed to "11".
TEST_F(OKMNetworkTest, ARequestGoesToTheFirstFriendNamedOnly) {
    storeLiveLogin();
    auto ok = makeOk();
    ok->sendRequest("come and play", "11,22,33");
    settle();
    const auto sent = provider->sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].value("method", ""), "messages.send");
    EXPECT_EQ(sent[0].value("to", ""), "11");
    EXPECT_EQ(sent[0].value("text", ""), "come and play");
}

// The completion callback must run once. The post goes as a signed call to share.addLink, so no
// page opens for the player.
TEST_F(OKMNetworkTest, AWallPostSharesTheGamesLinkAndCompletesOnceAnswered) {
    storeLiveLogin();
    auto ok = makeOk();
    int posted = 0;
    ok->sendNoticeOnWall("2001", "I rescued a bird", WallPostImageType::DEFAULT, 0, [&] { ++posted; });
    settle();
    EXPECT_EQ(posted, 1);
    ASSERT_EQ(provider->sent().size(), 1u);
    EXPECT_EQ(provider->sent()[0].value("method", ""), "share.addLink");
    EXPECT_EQ(OKConnect::webView(), nullptr) << "no web view for a post";
}

TEST_F(OKMNetworkTest, TheFirstFailedCallOpensTheLoginOnceAndTheQueueGoesOn) {
    storeLiveLogin();
    auto ok = makeOk();
    // Makes one method fail on its signature while others still work, which separates the refused
    // call from the one queued behind it.
    provider->setFailMode("ok", "/fb.do/users.getCurrentUser", fakesocial::FailMode::BadSig);
    // The login page that opens again stays open, the stored token in use.
    provider->setFailMode("ok", "/oauth/authorize", fakesocial::FailMode::Hang);
    int userAnswers = 0;
    nlohmann::json appFriends;
    // Both calls are issued before settle(), so the second waits behind the first. The refused one
    // must release the queue without running its own callback.
    ok->getAppUserInfo([&](const std::vector<SocApiUser>&) { ++userAnswers; });
    ok->getAppFriends([&](const nlohmann::json& ids) { appFriends = ids; });
    settle();
    EXPECT_EQ(userAnswers, 0) << "a refused call is not answered";
    EXPECT_EQ(appFriends, (nlohmann::json{"2002", "2003", "2004"})) << "the call behind it went out";
    // The failure event carries the name of the method that failed.
    EXPECT_EQ(socialData(NetworkEvent::FAIL_API_CONNECT),
              (std::vector<nlohmann::json>{"users.getCurrentUser"}));
    EXPECT_NE(Log::getInstanse().getLog().find("[Call api error OK]"), std::string::npos);
    ASSERT_NE(OKConnect::webView(), nullptr) << "the login page opened again";
    // The reopened page is closed by hand, so a web view seen after the next failure could only be
    // a new one.
    OKConnect::closeWebView(CloseWebViewPanel::CLICK_BTN_CLOSE);

    // The same method fails again: the event is sent a second time, but the login page must stay
    // shut and the queue must still drain.
    ok->getAppUserInfo(nullptr);
    settle();
    EXPECT_EQ(socialData(NetworkEvent::FAIL_API_CONNECT).size(), 2u);
    EXPECT_EQ(OKConnect::webView(), nullptr) << "only the first failure reopens the login";
    EXPECT_EQ(OKConnect::queuedCalls(), 0u);
    provider->setFailMode("ok", "/oauth/authorize", fakesocial::FailMode::Off);
}

TEST_F(OKMNetworkTest, ARecordOfAnOlderBuildIsTakenOverAndALogOutEmptiesIt) {
    storeLiveLogin();
    const nlohmann::json record = storedOkRecord();
    // Moves the record from the secure store to the shared offline settings, where the back end
    // has to find it when it is made.
    vexel::ISecureStore::instance().remove(OKConnect::RECORD_KEY);
    SharedManager::setSettingOfflineData(OKConnect::RECORD_KEY, record);
    auto ok = makeOk();
    EXPECT_EQ(ok->getUserNetworkId(), "2001");
    EXPECT_EQ(storedOkRecord(), record);
    // The takeover is a move: once the record is in the secure store, the old copy must be gone.
    EXPECT_FALSE(SharedManager::getSettingOfflineData(OKConnect::RECORD_KEY).has_value());

    // Logging out keeps the record but blanks its token, and the event is still of type LOGIN,
    // with "logout" as its payload.
    ok->LogOut();
    EXPECT_EQ(storedOkRecord().value("access_token", "?"), "");
    EXPECT_EQ(ok->getUserNetworkId(), "");
    EXPECT_EQ(socialData("backend:" + NetworkEvent::LOGIN), (std::vector<nlohmann::json>{"logout"}));
}

}  // namespace
}  // namespace nestora::test

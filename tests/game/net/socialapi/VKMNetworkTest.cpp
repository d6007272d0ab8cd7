// The VK back end against the loopback provider: the login in its web view, the stored record,
// the one-at-a-time API calls and their failures, the friends and profiles, the share page.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/events/EngineEvents.h"
#include "game/events/VexelGlobalEventDispatcher.h"
#include "game/net/IpManager.h"
#include "game/net/socialapi/Data/FriendsAppList.h"
#include "game/net/socialapi/Data/WallPostImageType.h"
#include "game/net/socialapi/Managers/MobileApiManager.h"
#include "game/net/socialapi/Networks/QueryText.h"
#include "game/utils/LangData.h"
#include "game/utils/Log.h"
#include "game/utils/SharedManager.h"
#include "tests/game/net/socialapi/VkProviderFixture.h"
#include "vexel/net/HttpWebView.h"

namespace nestora::test {
namespace {

// Drives the VK login, the API call queue, the friend and profile lists and the share page over
// real HTTP on loopback, while game time moves only by frames. A test makes a back end, starts an
// operation, and calls settle() to run frames until no request is in flight. It then reads the
// outcome from VKConnect's static fields, the secure store and the events the fixture recorded.
// Failure modes are set per provider route and must be in place before the request they are meant
// to hit. Login state, the current network and the web view panel are shared statics, so the tests
// rely on the fixture's reset in TearDown.
class VKMNetworkTest : public VkProviderFixture {
protected:
    /// A login through the web view, until the provider's redirect has been taken.
    std::shared_ptr<VKMNetwork> logInThroughWebView() {
        // makeVk() also subscribes to the back end's own LOGIN event, so it has to run before
        // LogIn() for the "backend:" entries to be recorded.
        auto vk = makeVk();
        vk->LogIn();
        settle();
        return vk;
    }
};

TEST_F(VKMNetworkTest, AnApprovedLoginKeepsTheTokenAndAnnouncesReadinessThenTheLogin) {
    auto vk = makeVk();
    vk->LogIn();
    ASSERT_NE(VKConnect::webView(), nullptr) << "no record: the login page opens";
    EXPECT_EQ(CloseWebViewPanel::instance()->_webView, VKConnect::webView());
    settle();

    EXPECT_FALSE(VKConnect::access_token.empty());
    EXPECT_EQ(VKConnect::uid, "1001");
    EXPECT_EQ(vk->getUserNetworkId(), "1001");
    // The tolerance of 1 covers a second that turns while frames run: an expiry worked out at
    // second 100 is 86500, and a check made at second 101 expects 86501.
    EXPECT_NEAR(VKConnect::expires, nowSeconds() + 86400, 1);
    EXPECT_EQ(storedRecord(), (nlohmann::json{{"access_token", VKConnect::access_token},
                                              {"uid", "1001"},
                                              {"expires", VKConnect::expires}}));
    // Hub events and the back end's events go into one list, so this checks their order across
    // both dispatchers: the web view ends first, then the API is ready, then the login is
    // announced.
    EXPECT_EQ(socialTypes(),
              (std::vector<std::string>{NetworkEvent::STOP_TRANSMISSION, NetworkEvent::API_READY,
                                        "backend:" + NetworkEvent::LOGIN}));
    EXPECT_EQ(socialData("backend:" + NetworkEvent::LOGIN).front(), "login");
    EXPECT_EQ(socialData(NetworkEvent::STOP_TRANSMISSION).front(), "")
        << "a finished login, not a player close";
    EXPECT_TRUE(Config::isOnline());
    EXPECT_EQ(VKConnect::webView(), nullptr);
    EXPECT_EQ(CloseWebViewPanel::instance()->_webView, nullptr);
    EXPECT_EQ(vk->loginToken(), VKConnect::access_token) << "the game server is shown the token";
}

TEST_F(VKMNetworkTest, ARefusalClosesAsAPlayerCloseAndStoresAnEmptyToken) {
    provider->setFailMode("vk", "/authorize", fakesocial::FailMode::Deny);
    // Set by hand so that the empty check further down can pass only if the close cleared it.
    KroSocApi::network = "vkm";
    logInThroughWebView();
    EXPECT_EQ(socialData(NetworkEvent::STOP_TRANSMISSION), (std::vector<nlohmann::json>{"clickBtnClose"}));
    const auto types = socialTypes();
    EXPECT_EQ(std::count(types.begin(), types.end(), NetworkEvent::API_READY), 0);
    EXPECT_TRUE(KroSocApi::network.empty()) << "a player close of a login forgets the network";
    // The "?" default tells a record that lacks the field from one that holds an empty token. With
    // no record at all, value() would throw on the null json.
    EXPECT_EQ(storedRecord().value("access_token", "?"), "");
    EXPECT_FALSE(Config::isOnline());
}

TEST_F(VKMNetworkTest, AnInvalidLoginRequestEndsOnVksErrorPageAsAPlayerClose) {
    VKConnect::app_id = "424242";  // an application VK does not know
    // Takes the instance from shared() instead of makeVk(), so the factory does not run after the
    // app id was changed, and no "backend:" events are recorded here.
    auto vk = std::static_pointer_cast<VKMNetwork>(VKMNetwork::shared());
    vk->LogIn();
    settle();
    EXPECT_EQ(socialData(NetworkEvent::STOP_TRANSMISSION), (std::vector<nlohmann::json>{"clickBtnClose"}));
    EXPECT_TRUE(VKConnect::access_token.empty());
}

TEST_F(VKMNetworkTest, ALocationOffTheLoginHostIsLeftAtOnce) {
    // The unanswered authorize request keeps the login open while the test moves the view. There
    // is no settle() in this test, as it would wait out its 5 s limit on that request.
    provider->setFailMode("vk", "/authorize", fakesocial::FailMode::Hang);
    auto vk = makeVk();
    vk->LogIn();
    auto view = std::static_pointer_cast<vexel::HttpWebView>(VKConnect::webView());
    ASSERT_NE(view, nullptr);
    // The same provider by another host name: not VK's login host.
    const std::string elsewhere = "http://localhost:" + std::to_string(provider->ports().vk) + "/blank.html";
    view->loadURL(elsewhere);
    // No frame runs between loadURL() and this check, so the move back has to happen inside the
    // loadURL() call.
    EXPECT_NE(view->location(), elsewhere);
    // rfind() with position 0 can match only at the start, which makes this a prefix test; the
    // query after the "?" is left unchecked.
    EXPECT_EQ(view->location().rfind(SocialHosts::base("vk_oauth") + "/authorize?", 0), 0u)
        << "back on the authorize page";
    EXPECT_EQ(VKConnect::webView(), view) << "the login goes on";
    provider->setFailMode("vk", "/authorize", fakesocial::FailMode::Off);
}

// One stored record by its remaining life, and whether LogIn() is then expected to open the web
// view.
struct StoredRecordCase {
    const char* name;
    int64_t expiresIn;  // seconds from now
    bool webView;
};

class VKMStoredRecordTest : public VKMNetworkTest, public ::testing::WithParamInterface<StoredRecordCase> {};

TEST_P(VKMStoredRecordTest, OnlyARecordThatOutlivesThisSecondLogsInWithoutTheWebView) {
    const auto& c = GetParam();
    const std::string token = provider->issueToken("vk", "1001");
    // Stored before makeVk(), because the back end already takes the record over when it is made,
    // not first in LogIn().
    vexel::ISecureStore::instance().set(
        VKConnect::RECORD_KEY,
        {{"access_token", token}, {"uid", "1001"}, {"expires", nowSeconds() + c.expiresIn}});
    auto vk = makeVk();
    vk->LogIn();
    // Checked without settle(): both outcomes, the opened page and the accepted record, must be
    // reached within LogIn() itself.
    EXPECT_EQ(VKConnect::webView() != nullptr, c.webView);
    const auto types = socialTypes();
    EXPECT_EQ(std::count(types.begin(), types.end(), NetworkEvent::API_READY), c.webView ? 0 : 1)
        << "a live record is ready within the call";
    if (!c.webView) {
        EXPECT_EQ(vk->getUserNetworkId(), "1001");
    }
}

// The two rows sit on either side of the limit. No frames run between storing and login, so 0
// means expires equals now and is refused, while 1 means now + 1 and is accepted.
INSTANTIATE_TEST_SUITE_P(Records, VKMStoredRecordTest,
                         ::testing::Values(StoredRecordCase{"ExpiringNow", 0, true},
                                           StoredRecordCase{"ASecondLater", 1, false}),
                         [](const auto& row) { return std::string(row.param.name); });

TEST_F(VKMNetworkTest, ARecordAnOlderBuildLeftInThePlainStoreIsTakenOver) {
    const std::string token = provider->issueToken("vk", "1001");
    const nlohmann::json record = {{"access_token", token}, {"uid", "1001"}, {"expires", nowSeconds() + 600}};
    SharedManager::setSettingOfflineData(VKConnect::RECORD_KEY, record);
    auto vk = makeVk();
    // LogIn() is not called here, so making the back end is enough to move the record and load its
    // token.
    EXPECT_TRUE(vk->isTokenLife());
    EXPECT_EQ(storedRecord(), record);
    // The plain copy must be gone after the move, leaving the token in the secure store only.
    EXPECT_FALSE(SharedManager::getSettingOfflineData(VKConnect::RECORD_KEY).has_value());
}

TEST_F(VKMNetworkTest, AnErrorReplyDropsTheTokenReportsTheMethodAndEndsAResume) {
    logInThroughWebView();
    // Together with the network names below, this puts the game in the state of a resumed
    // connection, which the error reply must then end.
    MobileApiManager::lastConnect = true;
    MobileApiManager::network = KroSocApi::network = "vkm";
    // Set after the login has settled, so that only the friends call gets the error.
    provider->setFailMode("vk", "/method/friends.getAppUsers", fakesocial::FailMode::Error);
    nlohmann::json answered;
    int answers = 0;
    KroSocApi::api = VKMNetwork::shared();
    VKMNetwork::instance().getAppFriends([&](const nlohmann::json& ids) {
        ++answers;
        answered = ids;
    });
    settle();
    EXPECT_EQ(answers, 1) << "an error reply still answers";
    // answered starts as null, which differs from an empty array, so this also proves that the
    // callback was handed a list.
    EXPECT_EQ(answered, nlohmann::json::array());
    EXPECT_EQ(socialData(NetworkEvent::FAIL_API_CONNECT),
              (std::vector<nlohmann::json>{"friends.getAppUsers"}));
    // An error reply costs the token, unlike a call that gets no usable answer, which keeps it
    // (see VKMFailedCallTest).
    EXPECT_TRUE(VKConnect::access_token.empty());
    EXPECT_EQ(storedRecord().value("access_token", "?"), "");
    EXPECT_TRUE(KroSocApi::network.empty()) << "the resume goes offline";
    EXPECT_FALSE(Config::isOnline());
}

struct FailedCallCase {
    const char* name;
    fakesocial::FailMode mode;
};

class VKMFailedCallTest : public VKMNetworkTest, public ::testing::WithParamInterface<FailedCallCase> {};

// Queues two calls, of which only the first fails. The first callback must never run, yet the
// failure has to free the queue so that the second call is still sent and answered.
TEST_P(VKMFailedCallTest, ACallWithoutAnAnswerIsNotCompletedAndTheNextOneIsSentAfterIt) {
    logInThroughWebView();
    provider->setFailMode("vk", "/method/friends.get", GetParam().mode);
    int firstAnswers = 0;
    int secondAnswersWhenFirstWasSent = -1;
    nlohmann::json second;
    VKConnect::api("friends.get", {{"count", 5}}, [&](const nlohmann::json&) { ++firstAnswers; });
    VKConnect::api("friends.getAppUsers", nlohmann::json::object(),
                   [&](const nlohmann::json& reply) { second = reply; });
    // The count includes the call already under way: one in flight and one waiting make 2.
    EXPECT_EQ(VKConnect::queuedCalls(), 2u);
    // Counts the requests the provider has logged for the second route. It is read before
    // settle(), since afterwards both calls have gone out.
    secondAnswersWhenFirstWasSent = requestsOf("/method/friends.getAppUsers");
    settle();
    EXPECT_EQ(secondAnswersWhenFirstWasSent, 0) << "the second waits for the first";
    EXPECT_EQ(firstAnswers, 0);
    EXPECT_EQ(socialData(NetworkEvent::FAIL_API_CONNECT), (std::vector<nlohmann::json>{"friends.get"}));
    EXPECT_EQ(second.value("response", nlohmann::json()), (nlohmann::json{1002, 1003, 1004}));
    EXPECT_FALSE(VKConnect::access_token.empty()) << "a call without an answer keeps the token";
    // The failed call leaves the queue as well, although its callback was never called.
    EXPECT_EQ(VKConnect::queuedCalls(), 0u);
}

// A dropped connection and a body that is not JSON are held to the same outcome: both count as no
// answer.
INSTANTIATE_TEST_SUITE_P(Failures, VKMFailedCallTest,
                         ::testing::Values(FailedCallCase{"Dropped", fakesocial::FailMode::Drop},
                                           FailedCallCase{"NotJson", fakesocial::FailMode::NotJson}),
                         [](const auto& row) { return std::string(row.param.name); });

class VKMFriendsTest : public VKMNetworkTest {
protected:
    // The base SetUp() calls this before it starts the provider, so the extra user is known from
    // the first request on.
    nlohmann::json seed() override {
        auto seed = fakesocial::defaultSeed();
        // A player who is no friend (VK's first 50 do not hold them) and plays.
        seed["vk"]["users"].push_back(
            {{"uid", 1099}, {"first_name", "Гость"}, {"sex", 2}, {"photo", "face"}});
        return seed;
    }
};

TEST_F(VKMFriendsTest, TheFriendsAreVksFirstFiftyAndEveryPlayingFriendOnce) {
    logInThroughWebView();
    // 1002 is also among VK's friends and must not appear twice; 1099 is not, and must be added.
    FriendsAppList::appFriends = {"1002", "1099"};
    std::vector<SocApiUser> friends;
    VKMNetwork::instance().getAllFriends([&](const std::vector<SocApiUser>& list) { friends = list; });
    settle();
    std::vector<std::string> ids;
    for (const auto& user : friends) ids.push_back(user.network_id);
    std::vector<std::string> expected;
    // Ids 1002 to 1013 give 12 friends in VK's order. The playing friend 1099 is appended after
    // them, which makes 13 entries.
    for (int id = 1002; id <= 1013; ++id) expected.push_back(std::to_string(id));
    expected.push_back("1099");
    EXPECT_EQ(ids, expected);
    const auto byId = [&](const std::string& id) {
        return *std::find_if(friends.begin(), friends.end(),
                             [&](const SocApiUser& u) { return u.network_id == id; });
    };
    EXPECT_EQ(byId("1008").photo, "") << "VK's camera placeholder is no picture";
    EXPECT_EQ(byId("1002").photo, provider->base("vk") + "/photos/1002.png");
    EXPECT_EQ(byId("1002").sex, SocApiUser::MALE);
    EXPECT_EQ(byId("1003").sex, SocApiUser::FEMALE);
    EXPECT_EQ(byId("1012").sex, SocApiUser::UNKNOWN) << "a sex code VK leaves open";
    EXPECT_EQ(byId("1002").bdate, "01.05.1990");
    EXPECT_EQ(byId("1004").bdate, "") << "no birthday given";
    EXPECT_EQ(byId("1005").bdate, "14.2") << "a day and month, as VK gives them";
}

TEST_F(VKMNetworkTest, ProfilesOfNoIdsAnswerAtOnceWithoutACall) {
    logInThroughWebView();
    // A baseline, so that profile requests made during the login do not count against this test.
    const int before = requestsOf("/method/users.get");
    int answers = 0;
    VKMNetwork::instance().getProfiles({}, [&](const std::vector<SocApiUser>& users) {
        ++answers;
        EXPECT_TRUE(users.empty());
    });
    // Checked before any frame runs: the empty answer comes from within getProfiles().
    EXPECT_EQ(answers, 1);
    EXPECT_EQ(requestsOf("/method/users.get"), before);
}

TEST_F(VKMNetworkTest, ARefusedProfileCallStopsTheChainAndLetsTheLoadingScreenGo) {
    logInThroughWebView();
    provider->setFailMode("vk", "/method/users.get", fakesocial::FailMode::Error);
    int answers = 0;
    std::vector<std::string> bus;
    // The subscription is kept in a variable so that the listener stays attached until settle()
    // has finished.
    auto sub = VexelGlobalEventDispatcher::instance().addEventListener(
        EngineEvents::ADDITIONAL_ASSETS_LOAD_END, [&](const GameEvent& e) { bus.push_back(e.type); });
    VKMNetwork::instance().getProfiles({"1001"}, [&](const std::vector<SocApiUser>&) { ++answers; });
    settle();
    // Unlike getAppFriends(), which answers an error with an empty list, a refused profile call
    // never reaches its callback. The single ADDITIONAL_ASSETS_LOAD_END event is the only sign the
    // rest of the game gets.
    EXPECT_EQ(answers, 0);
    EXPECT_EQ(bus.size(), 1u);
}

TEST_F(VKMNetworkTest, AShareOpensVksPageWithItsSixParametersAndEndsAtTheBarsClose) {
    logInThroughWebView();
    KroSocApi::network = "vkm";
    int posted = 0;
    const WallPostImageType& picture = *WallPostImageType::all().front();
    VKMNetwork::instance().sendNoticeOnWall("1001", "Я прошла уровень!", picture, 0, [&] { ++posted; });
    // Read before settle(), because the panel must hold the view as soon as the share is started.
    auto view = CloseWebViewPanel::instance()->_webView;
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(CloseWebViewPanel::instance()->type(), CloseWebViewPanel::NOTIFICATION_CONNECT);
    settle();
    const std::string location = view->location();
    // Cuts off everything up to the "?" and compares decoded values, so the Cyrillic text must
    // survive the encoding in the address. at() throws if a parameter is absent.
    const auto query = parseQueryText(location.substr(location.find('?') + 1));
    EXPECT_EQ(query.at("url"), provider->base("vk") + "/app" + SocialSettings::apps().vkmAppId);
    EXPECT_EQ(query.at("title"), LangData::get("NAME_GAME"));
    EXPECT_EQ(query.at("description"), "Я прошла уровень!");
    EXPECT_EQ(query.at("image"), IpManager::getPostIp() + picture.directUrl());
    EXPECT_EQ(query.at("noparse"), "true");
    EXPECT_EQ(query.at("_fm"), "1");
    EXPECT_EQ(requestsOf("/share.php"), 1);
    EXPECT_FALSE(CloseWebViewPanel::instance()->slowTimerRunning()) << "the page loaded";

    // The share page cannot be left for another page of the site.
    view->loadURL(provider->base("vk") + "/app" + SocialSettings::apps().vkmAppId);
    EXPECT_EQ(view->location(), location);
    EXPECT_EQ(posted, 0) << "nothing tells a finished post";

    // The close is the only end a share has, so the callback runs here whether or not the player
    // posted anything.
    CloseWebViewPanel::instance()->closeByPlayer();
    EXPECT_EQ(posted, 1);
    // A player close forgets the network only for a login; the same close on the share panel must
    // leave it alone.
    EXPECT_EQ(KroSocApi::network, "vkm") << "closing a share keeps the network";
    // Hiding after the close is a second way to end the panel and must not run the callback again.
    CloseWebViewPanel::instance()->hide();
    EXPECT_EQ(posted, 1) << "once";
}

TEST_F(VKMNetworkTest, ALogOutForgetsTheLoginAndStoresThat) {
    auto vk = logInThroughWebView();
    vk->LogOut();
    EXPECT_EQ(vk->stateSession(), "");
    EXPECT_FALSE(vk->isTokenLife());
    // Logging out overwrites the record with blank fields instead of removing it; with expires at
    // 0 it can never pass as a live login later.
    EXPECT_EQ(storedRecord(), (nlohmann::json{{"access_token", ""}, {"uid", ""}, {"expires", 0}}));
    // The same event type carries both "login" and "logout", so the last entry is the one that
    // belongs to LogOut().
    EXPECT_EQ(socialData("backend:" + NetworkEvent::LOGIN).back(), "logout");
}

TEST_F(VKMNetworkTest, NoTokenReachesTheLog) {
    logInThroughWebView();
    // An empty token would be found at position 0 of any log, and the search below would then fail
    // without telling anything about logging.
    ASSERT_FALSE(VKConnect::access_token.empty());
    // Adds an API call to the login, so that both paths have had their chance to write to the log.
    VKMNetwork::instance().getAppFriends([](const nlohmann::json&) {});
    settle();
    EXPECT_EQ(Log::getInstanse().getLog().find(VKConnect::access_token), std::string::npos);
}

}  // namespace
}  // namespace nestora::test

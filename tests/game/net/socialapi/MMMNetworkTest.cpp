// The Mail.ru back end against the loopback provider: the token-flow login in its web view,
// the record and its expiry, the signed calls, the dropped login, the share page.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/net/socialapi/Data/WallPostImageType.h"
#include "game/net/socialapi/Networks/mm/MMMNetwork.h"
#include "game/utils/Log.h"
#include "protocol/Md5Hex.h"
#include "tests/game/net/socialapi/VkProviderFixture.h"
#include "vexel/net/HttpWebView.h"

namespace nestora::test {
namespace {

// Runs the Mail.ru back end against a local provider. A test either logs in through the web view
// or stores a login record first and then creates the back end, which restores it; settle lets the
// outstanding requests finish. Public events and the back end's own ones are collected in one
// list, so their order can be compared.
class MMMNetworkTest : public VkProviderFixture {
protected:
    void SetUp() override {
        VkProviderFixture::SetUp();
        const std::string mm = provider->base("mm");
        // Login, API and share page all get the same local address, so no request leaves the
        // machine.
        SocialHosts::apply({{"mm_connect", mm}, {"mm_login", mm}, {"mm_api", mm}, {"mm_my", mm}});
    }
    nlohmann::json seed() override {
        auto seed = fakesocial::defaultSeed();
        // One hour in seconds; the back end takes 600 off, which gives the 3000 checked after a
        // login.
        seed["mm"]["token_lifetime"] = 3600;
        return seed;
    }
    std::shared_ptr<MMMNetwork> makeMm() {
        // The cast is unchecked, so the factory must give an MMMNetwork for the code mmm.
        auto backEnd = std::static_pointer_cast<MMMNetwork>(MobileSocialApiFactory::createNetwork("mmm"));
        // The prefix tells the back end's own LOGIN events from those of the public dispatcher in
        // the shared list.
        backendLogins = backEnd->dispatcher().addEventListener(
            NetworkEvent::LOGIN,
            [this](const GameEvent& e) { social.emplace_back("backend:" + e.type, *e.data.data); });
        return backEnd;
    }
    // Call it before makeMm, because the record is read while the back end is created. The token
    // is issued by the provider, so signed calls made with it are accepted.
    void storeLogin(int64_t expires) {
        vexel::ISecureStore::instance().set(MMMNetwork::RECORD_KEY,
                                            {{"access_token", provider->issueToken("mm", "3001")},
                                             {"refresh_token", "r0"},
                                             {"uid", "3001"},
                                             {"expires", expires}});
    }
    nlohmann::json storedMmRecord() const {
        // Without a record the result is a JSON null, on which value() throws, so a missing record
        // fails a test instead of passing as a default.
        auto record = vexel::ISecureStore::instance().get(MMMNetwork::RECORD_KEY);
        return record ? *record : nlohmann::json();
    }
    int readyEvents() const {
        const auto types = socialTypes();
        return static_cast<int>(std::count(types.begin(), types.end(), NetworkEvent::API_READY));
    }
};

TEST_F(MMMNetworkTest, TheRedirectsTokenLogsInAndExpiresTenMinutesEarly) {
    auto mm = makeMm();
    mm->LogIn();
    ASSERT_NE(mm->webView(), nullptr);
    // Taken before settle, since the token arrives during it; the tolerance of 1 covers a second
    // that turns over in between.
    const int64_t received = nowSeconds();
    settle();
    EXPECT_EQ(mm->getUserNetworkId(), "3001");
    EXPECT_FALSE(mm->loginToken().empty());
    EXPECT_NEAR(mm->expires(), received + 3000, 1) << "expires_in 3600 less 600";
    EXPECT_EQ(storedMmRecord().value("expires", 0), mm->expires());
    // The game hears of readiness and of the closed web view before the back end's own LOGIN event
    // is sent.
    EXPECT_EQ(socialTypes(),
              (std::vector<std::string>{NetworkEvent::API_READY, NetworkEvent::STOP_TRANSMISSION,
                                        "backend:" + NetworkEvent::LOGIN}));
    EXPECT_TRUE(Config::isOnline());
    EXPECT_EQ(mm->webView(), nullptr);
    // The access token must not show up in the log.
    EXPECT_EQ(Log::getInstanse().getLog().find(mm->loginToken()), std::string::npos);
}

struct RestoreCase {
    const char* name;
    // Seconds from now until the stored token expires.
    int64_t expiresIn;
    bool restored;
};

class MMMRestoreTest : public MMMNetworkTest, public ::testing::WithParamInterface<RestoreCase> {};

TEST_P(MMMRestoreTest, OnlyARecordOutlivingThisSecondIsRestoredAndAnnouncedHalfASecondLater) {
    const auto& c = GetParam();
    storeLogin(nowSeconds() + c.expiresIn);
    auto mm = makeMm();
    // The player counts as online as soon as the back end exists; only the readiness event is
    // delayed.
    EXPECT_EQ(Config::isOnline(), c.restored);
    EXPECT_EQ(mm->getUserNetworkId(), c.restored ? "3001" : "");
    // 450 and then 550 ms in total lie on either side of the half second, with a margin for the
    // timer's steps.
    vexel::FrameLoop::instance().advance(450);
    EXPECT_EQ(readyEvents(), 0);
    vexel::FrameLoop::instance().advance(100);
    EXPECT_EQ(readyEvents(), c.restored ? 1 : 0);
}

// The limit is strict: a record expiring in the current second is already too old, one with a
// single second left is restored.
INSTANTIATE_TEST_SUITE_P(Records, MMMRestoreTest,
                         ::testing::Values(RestoreCase{"ExpiringNow", 0, false},
                                           RestoreCase{"ASecondLater", 1, true}),
                         [](const auto& row) { return std::string(row.param.name); });

TEST_F(MMMNetworkTest, ARestoredTokenAndANewLoginGiveTwoReadinessEvents) {
    storeLogin(nowSeconds() + 3600);
    auto mm = makeMm();
    mm->LogIn();
    ASSERT_NE(mm->webView(), nullptr) << "a live token still opens the login";
    settle();
    // The wait outlasts the restored login's half-second timer. One event comes from that timer
    // and one from the new login, as neither cancels the other.
    vexel::FrameLoop::instance().advance(600);
    EXPECT_EQ(readyEvents(), 2);
}

TEST_F(MMMNetworkTest, TheSignInTargetReloadsTheAuthorizePageButNotWithAQuery) {
    // The authorize page is left unanswered, so the login stays open while the test moves the view
    // around.
    provider->setFailMode("mm", "/oauth/authorize", fakesocial::FailMode::Hang);
    auto mm = makeMm();
    mm->LogIn();
    auto view = std::static_pointer_cast<vexel::HttpWebView>(mm->webView());
    ASSERT_NE(view, nullptr);
    view->loadURL(mm->signInPage());
    // rfind with position 0 tests for a prefix; the query after the question mark is left open.
    EXPECT_EQ(view->location().rfind(SocialHosts::base("mm_connect") + "/oauth/authorize?", 0), 0u);
    view->loadURL(mm->signInPage() + "?from=form");
    EXPECT_NE(view->location(), mm->signInPage() + "?from=form") << "stopped and sent back";
    EXPECT_EQ(mm->webView(), view) << "the login goes on";
    provider->setFailMode("mm", "/oauth/authorize", fakesocial::FailMode::Off);
}

TEST_F(MMMNetworkTest, ACallOfNoOwnParametersSignsItsThreeFieldsBetweenTheIdAndTheKey) {
    storeLogin(nowSeconds() + 3600);
    auto mm = makeMm();
    const std::string token = mm->loginToken();
    const nlohmann::json fields = {{"app_id", MobileSocialApiFactory::MM_APP_ID},
                                   {"method", "friends.getAppUsers"},
                                   {"session_key", token}};
    // The digest covers the user id, then the fields as key=value in alphabetical order with
    // nothing between them, then the application's key. Another order or a separator would give a
    // different digest.
    EXPECT_EQ(mm->signature(fields), protocol::md5Hex("3001app_id=" + MobileSocialApiFactory::MM_APP_ID +
                                                      "method=friends.getAppUserssession_key=" + token +
                                                      MobileSocialApiFactory::MM_APP_KEY));
    nlohmann::json ids;
    mm->getAppFriends([&](const nlohmann::json& list) { ids = list; });
    settle();
    EXPECT_EQ(ids, (nlohmann::json{"3002", "3003", "3004"})) << "the provider took the digest";
    EXPECT_NE(Log::getInstanse().getLog().find("MMConnect:call friends.getAppUsers"), std::string::npos);
}

TEST_F(MMMNetworkTest, FriendsAndProfilesReadMailRuSexAndPictures) {
    storeLogin(nowSeconds() + 3600);
    auto mm = makeMm();
    std::vector<SocApiUser> friends;
    mm->getAllFriends([&](const std::vector<SocApiUser>& list) { friends = list; });
    settle();
    ASSERT_EQ(friends.size(), 12u) << "no limit on the friends";
    EXPECT_EQ(friends[0].network_id, "3002");
    EXPECT_EQ(friends[0].sex, SocApiUser::MALE);
    EXPECT_EQ(friends[1].sex, SocApiUser::FEMALE);
    EXPECT_EQ(friends[0].photo, provider->base("mm") + "/photos/3002.png");
    // This friend has no picture, and the photo must then be empty rather than an address that
    // leads nowhere.
    const auto noPicture = std::find_if(friends.begin(), friends.end(),
                                        [](const SocApiUser& u) { return u.network_id == "3008"; });
    ASSERT_NE(noPicture, friends.end());
    EXPECT_EQ(noPicture->photo, "") << "has_pic 0";
}

// The ways the player's own profile can get lost, and whether each leaves a parse error in the
// log.
struct LostProfileCase {
    const char* name;
    fakesocial::FailMode mode;
    bool parseLine;
};

class MMMLostProfileTest : public MMMNetworkTest, public ::testing::WithParamInterface<LostProfileCase> {};

TEST_P(MMMLostProfileTest, WithoutThePlayersOwnProfileTheLoginIsDropped) {
    storeLogin(nowSeconds() + 3600);
    auto mm = makeMm();
    // Only the profile call fails; the friends call queued behind it is still answered.
    provider->setFailMode("mm", "/platform/api/users.getInfo", GetParam().mode);
    int answers = 0;
    mm->getAppUserInfo([&](const std::vector<SocApiUser>&) { ++answers; });
    nlohmann::json ids;
    mm->getAppFriends([&](const nlohmann::json& list) { ids = list; });
    settle();
    // The caller gets no answer at all, not even an empty list, and learns of the failure from the
    // logout event.
    EXPECT_EQ(answers, 0);
    EXPECT_EQ(socialData("backend:" + NetworkEvent::LOGIN), (std::vector<nlohmann::json>{"logout"}));
    // The fallbacks ? and -1 differ from the cleared values, so a field that is merely missing
    // would not pass.
    EXPECT_EQ(storedMmRecord().value("access_token", "?"), "");
    EXPECT_EQ(storedMmRecord().value("expires", -1), 0);
    EXPECT_FALSE(Config::isOnline());
    // ids starts as a JSON null and becomes an array only when the second call's callback has run.
    EXPECT_TRUE(ids.is_array()) << "the queue went on";
    // The line must be there in one case and absent in the other, so the comparison works both
    // ways.
    EXPECT_EQ(Log::getInstanse().getLog().find("[error parse data] {MMNETWORK 173}") != std::string::npos,
              GetParam().parseLine);
}

// A refused signature still comes as readable JSON, so only the second case reaches the parse
// error.
INSTANTIATE_TEST_SUITE_P(Failures, MMMLostProfileTest,
                         ::testing::Values(LostProfileCase{"BadSignature", fakesocial::FailMode::BadSig,
                                                           false},
                                           LostProfileCase{"NotJson", fakesocial::FailMode::NotJson, true}),
                         [](const auto& row) { return std::string(row.param.name); });

TEST_F(MMMNetworkTest, AShareEndingAtSuccessCompletesOnce) {
    storeLogin(nowSeconds() + 3600);
    auto mm = makeMm();
    int posted = 0;
    // The last argument runs when the share page reaches its success address.
    mm->sendNoticeOnWall("3001", "I rescued a bird", WallPostImageType::DEFAULT, 0, [&] { ++posted; });
    // The share page is opened in the shared panel within the call itself.
    EXPECT_EQ(CloseWebViewPanel::instance()->_webView != nullptr, true);
    settle();
    EXPECT_EQ(posted, 1);
    ASSERT_EQ(provider->sent().size(), 1u);
    EXPECT_EQ(provider->sent()[0].value("text", ""), "I rescued a bird");
    EXPECT_EQ(CloseWebViewPanel::instance()->_webView, nullptr);
    CloseWebViewPanel::instance()->hide("");
    EXPECT_EQ(posted, 1) << "a later close calls nothing again";
}

TEST_F(MMMNetworkTest, ALogOutForgetsTheLoginAndStoresThat) {
    storeLogin(nowSeconds() + 3600);
    auto mm = makeMm();
    // Logging out keeps the stored record but empties its fields, so a later start finds no login
    // to restore.
    mm->LogOut();
    EXPECT_EQ(mm->getUserNetworkId(), "");
    EXPECT_EQ(storedMmRecord().value("uid", "?"), "");
    EXPECT_FALSE(Config::isOnline());
    // A logout is announced with the same event type as a login; listeners must look at its data
    // to tell them apart.
    EXPECT_EQ(socialData("backend:" + NetworkEvent::LOGIN), (std::vector<nlohmann::json>{"logout"}));
}

}  // namespace
}  // namespace nestora::test

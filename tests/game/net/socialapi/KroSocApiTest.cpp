// The social facade: the code predicates, the analytics id, the first id kept per network and
// the chain that loads the player and the friends once a back end is ready.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/net/socialapi/Data/FriendsAllList.h"
#include "game/net/socialapi/Data/FriendsAppList.h"
#include "game/net/socialapi/KroSocApi.h"
#include "game/net/socialapi/NetworkEvent.h"
#include "game/net/socialapi/Networks/MbgNetwork.h"
#include "game/net/socialapi/Networks/NoNetworkMobile.h"
#include "game/net/socialapi/Networks/TestSocNetwork.h"
#include "tests/game/net/ReplyFixture.h"

namespace nestora::test {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;

/// A network back end whose answers wait until the test gives them, as a real network's do.
class LaterNetwork final : public TestSocNetwork {
public:
    // This id ends up in KroSocApi::iam once the first request is answered.
    LaterNetwork() : TestSocNetwork("42") {}
    void getAppUserInfo(UsersCallback callback) override {
        // The callback is copied because the parameter is gone when the answer is given. The base
        // is named explicitly: a plain virtual call would only queue the request again.
        later.push_back([this, callback] { TestSocNetwork::getAppUserInfo(callback); });
    }
    void getAppFriends(IdsCallback callback) override {
        // One id is a number and one a text, so the test can see the facade turn both into texts.
        later.push_back([callback] { callback(nlohmann::json::array({123, "77"})); });
    }
    void getAllFriends(UsersCallback callback) override {
        later.push_back([this, callback] { TestSocNetwork::getAllFriends(callback); });
    }
    /// Answers the oldest waiting request; false when none waits.
    bool answerNext() {
        if (later.empty()) return false;
        // The request is taken out before it runs, because its callback can start the chain's next
        // request, which appends to this same vector.
        auto next = later.front();
        later.erase(later.begin());
        next();
        return true;
    }
    // Waiting answers, oldest first. They hold a raw pointer to this object, which is fine as long
    // as they stay inside it.
    std::vector<std::function<void()>> later;
};

// Records the three announcements of the loading chain in the order they arrive. API_READY is left
// out, since the tests often dispatch it themselves.
class KroSocApiTest : public ReplyFixture {
protected:
    void SetUp() override {
        ReplyFixture::SetUp();
        // The type is captured by copy because the loop's list is gone when an event arrives.
        for (const auto& type : {NetworkEvent::FRIENDS_APP_LIST_LOADED, NetworkEvent::FRIENDS_LIST_LOADED,
                                 NetworkEvent::INIT_OK})
            socialSubs.push_back(KroSocApi::GLOBAL_DISPATCHER().addEventListener(
                type, [this, type](const GameEvent&) { social.push_back(type); }));
    }
    void TearDown() override {
        // The listeners write into this fixture through a raw pointer, so they are dropped before
        // the base takes its own state down.
        socialSubs.clear();
        ReplyFixture::TearDown();
    }

    // Repeats are kept, so an ElementsAre check also shows that nothing was announced twice.
    std::vector<std::string> social;
    std::vector<vexel::Subscription> socialSubs;
};

TEST_F(KroSocApiTest, TheCodePredicatesHoldOnlyForTheirOwnCodes) {
    // The last letter does not decide what is mobile: fbm and gcm end in m like vkm, okm and mmm,
    // yet are not. The empty code fails every predicate.
    const struct {
        std::string code;
        bool mobile, validRu, invite, fb;
    } cases[] = {
        {"vk", false, true, true, false},    {"fb", false, false, false, true},
        {"ok", false, true, true, false},    {"mm", false, false, true, false},
        {"mbg", false, true, false, false},  {"fbm", false, false, false, false},
        {"vkm", true, false, false, false},  {"okm", true, false, false, false},
        {"mmm", true, false, false, false},  {"", false, false, false, false},
        {"gcm", false, false, false, false}, {"gamecenter", false, false, false, false},
    };
    for (const auto& c : cases) {
        KroSocApi::network = c.code;
        EXPECT_EQ(KroSocApi::isMobile(), c.mobile) << c.code;
        EXPECT_EQ(KroSocApi::getValidRuSoc(), c.validRu) << c.code;
        EXPECT_EQ(KroSocApi::canInviteForBonus(), c.invite) << c.code;
        EXPECT_EQ(KroSocApi::isFb(), c.fb) << c.code;
        // Even the code mbg does not make it Mobage; that answer depends on the back end object.
        EXPECT_FALSE(KroSocApi::isMobage()) << c.code;
    }
    // The code is still gamecenter from the last row, so only the object's type can turn the
    // answer.
    KroSocApi::api = std::make_shared<MbgNetwork>();
    EXPECT_TRUE(KroSocApi::isMobage());
}

TEST_F(KroSocApiTest, WithoutABackEndTheIdIsTheTextNullAndAnEmptyCodeIsNoNetwork) {
    EXPECT_EQ(KroSocApi::network_user_id, "null");
    // A null back end is accepted: the id stays the text null rather than becoming empty.
    KroSocApi::init(nullptr, "");
    EXPECT_FALSE(KroSocApi::hasNetwork());
    EXPECT_FALSE(KroSocApi::isMobile());
    EXPECT_EQ(KroSocApi::network_user_id, "null");
    // The id is taken from the back end within init, while the user's record is filled only by the
    // chain that readiness starts.
    KroSocApi::init(std::make_shared<TestSocNetwork>("5001"), "vkm");
    EXPECT_EQ(KroSocApi::network_user_id, "5001");
    EXPECT_EQ(KroSocApi::iam, SocApiUser{}) << "the record waits for the back end's answer";
}

TEST_F(KroSocApiTest, TheAnalyticsIdIsTheCrc32OfTheIdInDecimal) {
    // The checksum is printed as an unsigned number. This one lies above 2147483647, so a signed
    // 32-bit value would print as -873187034 and give a different analytics id.
    EXPECT_EQ(KroSocApi::KT_network_user_id("123456789"), "3421780262");
    KroSocApi::network_user_id = "123456789";
    // Without an argument the current network_user_id is hashed.
    EXPECT_EQ(KroSocApi::KT_network_user_id(), "3421780262");
    // An empty id is no special case, since the CRC-32 of no bytes is 0.
    EXPECT_EQ(KroSocApi::KT_network_user_id(""), "0");
}

TEST_F(KroSocApiTest, TheCountryCodeIsTheLanguagesFirstTwoLettersInUpperCase) {
    auto backEnd = std::make_shared<FakeBackEnd>();
    KroSocApi::api = backEnd;
    const struct {
        const char* language;
        // Empty when the language has fewer than two letters. For en-gb the result is EN, taken
        // from the language part and not from the region.
        std::optional<std::string> code;
    } cases[] = {{"ru", "RU"}, {"en-gb", "EN"}, {"r", std::nullopt}, {"", std::nullopt}};
    for (const auto& c : cases) {
        backEnd->language = c.language;
        EXPECT_EQ(KroSocApi::language_iso3166_1_alpha_2(), c.code) << c.language;
    }
}

TEST_F(KroSocApiTest, TheFirstIdOfANetworkIsKeptForGood) {
    // With nothing stored the result counts as false; once an id is saved the same call returns
    // that id.
    EXPECT_FALSE(KroSocApi::checkConnectIsNetwork("okm"));
    KroSocApi::network = "okm";
    KroSocApi::network_user_id = "111";
    KroSocApi::saveSocUserData();
    // A different id under the same network shows that the second save does not overwrite the
    // first.
    KroSocApi::network_user_id = "222";
    KroSocApi::saveSocUserData();
    // The key is built from the network's code, so each network keeps a first id of its own and
    // vkm still has none below.
    EXPECT_EQ(vintor().get("soc_okm_id"), nlohmann::json("111"));
    EXPECT_EQ(KroSocApi::checkConnectIsNetwork("okm"), "111");
    EXPECT_FALSE(KroSocApi::checkConnectIsNetwork("vkm"));
    EXPECT_THAT(Log::getInstanse().getLog(), HasSubstr("[SocUserData LogIn] okm 111"));
}

TEST_F(KroSocApiTest, WithTheOfflineBackEndTheWholeChainRunsInsideOneCallAfter300Ms) {
    // The back end may start before the facade listens, because its readiness comes only about 300
    // ms later by timer.
    NoNetworkMobile::instance().init();
    KroSocApi::init(NoNetworkMobile::shared());
    vexel::FrameLoop::instance().advance(250);
    EXPECT_TRUE(social.empty()) << "nothing before the back end is ready";
    // 250 and 100 ms make 350, which puts the two checks on either side of the 300 ms mark.
    vexel::FrameLoop::instance().advance(100);
    // Each step asks first and reports after: the first step's report comes last.
    EXPECT_THAT(social, ElementsAre(NetworkEvent::FRIENDS_LIST_LOADED, NetworkEvent::INIT_OK,
                                    NetworkEvent::FRIENDS_APP_LIST_LOADED));
    EXPECT_EQ(KroSocApi::iam.first_name, "Player");
    // The offline player has no network account, so the device's id stands in for one.
    EXPECT_EQ(KroSocApi::iam.network_id, DeviceInfo::instance().getOpenUDID());
    EXPECT_TRUE(FriendsAllList::allFriends.empty());
    const std::string log = Log::getInstanse().getLog();
    EXPECT_THAT(log, HasSubstr("onUserInfo:"));
    EXPECT_THAT(log, HasSubstr("app friends: []"));
    EXPECT_THAT(log, HasSubstr("all friends: 0"));
}

TEST_F(KroSocApiTest, ANetworkThatAnswersLaterAnnouncesTheListsInLoadingOrder) {
    auto backEnd = std::make_shared<LaterNetwork>();
    backEnd->friends = {backEnd->me};
    // This id matches the number 123 in the app friends' answer. The other id there, 77, has no
    // friend record, which is why allAppFriends holds one entry at the end.
    backEnd->friends[0].network_id = "123";
    KroSocApi::init(backEnd, "vkm");
    // Readiness is given by hand, and from here each answer lets the chain send its next request.
    KroSocApi::GLOBAL_DISPATCHER().dispatchEventWith(NetworkEvent::API_READY);
    ASSERT_TRUE(backEnd->answerNext());
    EXPECT_EQ(KroSocApi::iam.network_id, "42");
    // The player's record is filled without an announcement of its own.
    EXPECT_TRUE(social.empty());
    ASSERT_TRUE(backEnd->answerNext());
    EXPECT_THAT(FriendsAppList::appFriends, ElementsAre("123", "77")) << "numeric ids become texts";
    EXPECT_THAT(social, ElementsAre(NetworkEvent::FRIENDS_APP_LIST_LOADED));
    // The last answer brings two events: the friends list and then INIT_OK, which closes the
    // chain.
    ASSERT_TRUE(backEnd->answerNext());
    EXPECT_THAT(social, ElementsAre(NetworkEvent::FRIENDS_APP_LIST_LOADED, NetworkEvent::FRIENDS_LIST_LOADED,
                                    NetworkEvent::INIT_OK));
    EXPECT_EQ(FriendsAllList::allAppFriends().size(), 1u);
    EXPECT_FALSE(backEnd->answerNext()) << "one chain, three requests";
}

TEST_F(KroSocApiTest, ASecondInitBeforeReadinessLeavesOneChainOnTheNewerBackEnd) {
    auto first = std::make_shared<LaterNetwork>();
    auto second = std::make_shared<LaterNetwork>();
    KroSocApi::init(first, "vkm");
    // The second init comes while the first still waits for readiness and must replace that wait,
    // not add to it.
    KroSocApi::init(second, "vkm");
    KroSocApi::GLOBAL_DISPATCHER().dispatchEventWith(NetworkEvent::API_READY);
    EXPECT_TRUE(first->later.empty());
    // A wait left over from the first init would have queued a second request here.
    EXPECT_EQ(second->later.size(), 1u);
    // A readiness nobody waits for starts nothing.
    KroSocApi::GLOBAL_DISPATCHER().dispatchEventWith(NetworkEvent::API_READY);
    EXPECT_EQ(second->later.size(), 1u);
}

TEST_F(KroSocApiTest, AnEmptyUserAnswerGivesAnEmptyRecordAndTheChainGoesOn) {
    // Answers the player's request at once with no users and leaves the other requests to the base
    // class.
    struct Mute final : TestSocNetwork {
        Mute() : TestSocNetwork("9") {}
        void getAppUserInfo(UsersCallback callback) override { callback({}); }
    };
    KroSocApi::init(std::make_shared<Mute>(), "okm");
    // The old name shows that the record is really replaced; without it an untouched record would
    // pass as well.
    KroSocApi::iam.first_name = "stale";
    KroSocApi::GLOBAL_DISPATCHER().dispatchEventWith(NetworkEvent::API_READY);
    EXPECT_EQ(KroSocApi::iam, SocApiUser{});
    EXPECT_THAT(social, Contains(NetworkEvent::INIT_OK));
}

TEST_F(KroSocApiTest, TheLaunchParametersOfAVkEditionSetTheKeyAndThePages) {
    // Without launch parameters the group page stays unset and the scheme is plain http.
    KroSocApi::initNetwork(std::nullopt);
    EXPECT_FALSE(KroSocApi::APP_GROUP_URL);
    EXPECT_EQ(KroSocApi::getHttp(), "http");

    KroSocApi::initNetwork(std::map<std::string, std::string>{
        {"network", "vk"}, {"auth_key", "k"}, {"group_id", "77"}, {"api_id", "5"}, {"referrer", "ad_991"}});
    EXPECT_EQ(KroSocApi::network, "vk");
    EXPECT_EQ(KroSocApi::auth_key, "k");
    EXPECT_EQ(KroSocApi::APP_GROUP_ID, "77");
    EXPECT_THAT(*KroSocApi::APP_GROUP_URL, HasSubstr("77"));
    EXPECT_THAT(*KroSocApi::APP_URL, HasSubstr("5"));
    EXPECT_EQ(KroSocApi::getHttp(), "https");
    // Only the part of the referrer after ad_ is returned, so ad_991 gives 991.
    EXPECT_EQ(KroSocApi::advId(), "991");
    EXPECT_TRUE(KroSocApi::needToTrackLaunch());
    // The launch parameters are read at each call, so a change made after initNetwork still
    // counts.
    KroSocApi::flashvars["dont_track_launch"] = "1";
    EXPECT_FALSE(KroSocApi::needToTrackLaunch());
}

TEST_F(KroSocApiTest, TheFacebookActionIsOnlyALogLineAndOnlyOnFacebook) {
    // No network is set yet, so nothing may be logged; the same call with the code fb writes the
    // line.
    KroSocApi::fbAction("win", "level", "LEVEL_COMPLETE", "d");
    EXPECT_THAT(Log::getInstanse().getLog(), Not(HasSubstr("fbAction")));
    KroSocApi::network = "fb";
    KroSocApi::fbAction("win", "level", "LEVEL_COMPLETE", "d");
    EXPECT_THAT(Log::getInstanse().getLog(),
                HasSubstr("fbAction(currently not working): win, level, LEVEL_COMPLETE, d"));
}

TEST(NetworkEventTest, AnEventWithoutPayloadHasNoneAndItsCloneIsAlike) {
    const NetworkEvent bare(NetworkEvent::API_READY);
    // The payload pointer is valid and points to a JSON null, so a listener may dereference it
    // without a check.
    EXPECT_TRUE(bare.param().data->is_null());
    EXPECT_FALSE(bare.bubbles);
    EXPECT_FALSE(bare.cancelable);
    // Both flags are set against their defaults, so a clone that forgot them would be noticed.
    const NetworkEvent closed(NetworkEvent::STOP_TRANSMISSION,
                              vexel::Payload(nlohmann::json("clickBtnClose")), true, true);
    const NetworkEvent copy = closed.clone();
    EXPECT_EQ(copy.type, "stopTransmision");
    EXPECT_EQ(*copy.param().data, "clickBtnClose");
    EXPECT_TRUE(copy.bubbles);
    EXPECT_TRUE(copy.cancelable);
    // The phase reads 2 although the event was not dispatched.
    EXPECT_EQ(bare.toString(),
              "[NetworkEvent type=\"api_ready\" bubbles=false cancelable=false eventPhase=2]");
}

}  // namespace
}  // namespace nestora::test

// The login manager on the game's frame clock: the start, the logins, the guard, the fall-backs
// to offline play, and the factory with its relay.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/mobile/Config.h"
#include "game/net/socialapi/KroSocApi.h"
#include "game/net/socialapi/Managers/MobileApiManager.h"
#include "game/net/socialapi/Managers/MobileSocialApiFactory.h"
#include "game/net/socialapi/NetworkEvent.h"
#include "game/net/socialapi/Networks/NoNetworkMobile.h"
#include "game/net/socialapi/Networks/TestSocNetwork.h"
#include "game/net/socialapi/Networks/mm/MMMNetwork.h"
#include "game/net/socialapi/Networks/vk/VKConnect.h"
#include "game/net/socialapi/Networks/vk/VKMNetwork.h"
#include "tests/game/net/ReplyFixture.h"

namespace nestora::test {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;

/// A network whose login completes only when the test says so, as a web view's does.
class SlowNetwork final : public TestSocNetwork {
public:
    // Passes the base the player id that the log-out test later reads back from
    // KroSocApi::iam.network_id.
    SlowNetwork() : TestSocNetwork("5001") {}
    // Counts the attempt and deliberately leaves the base login uncalled, so the manager stays
    // waiting for readiness. The count also shows whether the manager reached the back end.
    void LogIn() override { ++logins; }
    // The qualified call bypasses the override above and runs the base login, so completing a
    // login does not raise the logins count.
    void becomeReady() { TestSocNetwork::LogIn(); }
    int logins = 0;
};

// Puts the manager's surroundings under the test's control. The hooks read the fields below when
// they are called, so a flag changed halfway through a test takes effect on the running guard.
class MobileApiManagerTest : public ReplyFixture {
protected:
    void SetUp() override {
        ReplyFixture::SetUp();
        auto& h = MobileApiManager::hooks();
        h.isInternet = [this] { return internetUp; };
        h.startupScreenUp = [this] { return startupUp; };
        h.webViewOpen = [this] { return webView; };
        h.openNoConnectionDialog = [this] { ++noConnection; };
        network = std::make_shared<SlowNetwork>();
        // Hands out the same instance at each request, so the test can complete or count logins on
        // the very object the manager is using.
        MobileSocialApiFactory::registerNetwork("okm", [this] { return network; });
        // Records these four event types in order of arrival. The type is captured by value
        // because the loop variable is gone by the time an event fires.
        for (const auto& type : {NetworkEvent::START_TRANSMISSION, NetworkEvent::STOP_TRANSMISSION,
                                 NetworkEvent::LOGOUT, NetworkEvent::INIT_OK})
            socialSubs.push_back(KroSocApi::GLOBAL_DISPATCHER().addEventListener(
                type, [this, type](const GameEvent&) { social.push_back(type); }));
    }
    // The subscriptions go first, since their listeners write into this fixture, and the network
    // is released before the base fixture is taken down.
    void TearDown() override {
        socialSubs.clear();
        network.reset();
        ReplyFixture::TearDown();
    }

    // Searches the sent requests for a game-server login. A command without an "act" field reads
    // as the empty string and so does not match.
    bool authSent() const {
        for (const auto& s : http->sent())
            if (commandOf(s.request).value("act", "") == "auth") return true;
        return false;
    }
    std::string log() const { return Log::getInstanse().getLog(); }
    // The cast gives null both for another kind of back end and for no back end, so false does not
    // tell these two apart.
    bool offlineBackEnd() const {
        return std::dynamic_pointer_cast<NoNetworkMobile>(KroSocApi::api) != nullptr;
    }

    bool internetUp = true;
    bool startupUp = false;
    bool webView = false;
    int noConnection = 0;
    std::shared_ptr<SlowNetwork> network;
    std::vector<std::string> social;
    std::vector<vexel::Subscription> socialSubs;
};

TEST_F(MobileApiManagerTest, AFirstStartPlaysOfflineAtOnceAndStoresNoNetwork) {
    std::vector<bool> done;
    // The callback's argument says whether a stored network is being resumed. With nothing stored
    // it is false, and it has already arrived when the call returns.
    MobileApiManager::initLastConnect([&](bool resumed) { done.push_back(resumed); });
    EXPECT_THAT(done, ElementsAre(false));
    EXPECT_TRUE(offlineBackEnd());
    EXPECT_FALSE(KroSocApi::hasNetwork());
    EXPECT_TRUE(MobileApiManager::lastConnect);
    // The stored value is compared as JSON text: null here means no network, while a stored code
    // would carry its quotes, as in "\"okm\"".
    EXPECT_EQ(storedText("SocApi_network"), "null");
    EXPECT_THAT(log(), HasSubstr("[Last Work Connect] -> null"));
    EXPECT_THAT(log(), HasSubstr("[TYPE SAVE] local_data null"));
    EXPECT_THAT(hubTypes(), ElementsAre(NetworkEvent::AUTH_OK)) << "the offline game-server login ran";
    EXPECT_FALSE(authSent());
}

TEST_F(MobileApiManagerTest, AResumeWithInternetSavesTheNetworkOnlyOnceTheFacadeHasLoaded) {
    vintor().set("SocApi_network", "okm");
    std::vector<bool> done;
    MobileApiManager::initLastConnect([&](bool resumed) { done.push_back(resumed); });
    // The callback already reports a resume although the login is still pending: the back end was
    // asked once and has not become ready.
    EXPECT_THAT(done, ElementsAre(true));
    EXPECT_EQ(network->logins, 1);
    EXPECT_EQ(KroSocApi::network, "okm");
    EXPECT_EQ(MobileApiManager::typeData, MobileApiManager::NETWORK_DATA);
    EXPECT_THAT(social, ElementsAre(NetworkEvent::START_TRANSMISSION));
    // Until the back end is ready, neither the save nor the game-server login may happen,
    // otherwise an unfinished login would be recorded as a working one.
    EXPECT_THAT(log(), Not(HasSubstr("[TYPE SAVE]")));
    EXPECT_FALSE(authSent());

    // Readiness sets off the rest: the code is saved, the auth request goes out and the guard
    // stops.
    network->becomeReady();
    EXPECT_THAT(log(), HasSubstr("[TYPE SAVE] network_data okm"));
    EXPECT_EQ(storedText("SocApi_network"), "\"okm\"");
    EXPECT_TRUE(authSent());
    EXPECT_FALSE(MobileApiManager::guardRunning());
}

TEST_F(MobileApiManagerTest, ALoginWhileTheMapMovesOrWithoutACodeDoesNothing) {
    // The flag is lowered again before the second call, so there the empty code alone must stop
    // the login.
    Config::MAP_MOVE = true;
    MobileApiManager::LogIn("okm");
    Config::MAP_MOVE = false;
    MobileApiManager::LogIn("");
    EXPECT_THAT(social, IsEmpty());
    EXPECT_EQ(MobileApiManager::network, "");
    EXPECT_EQ(network->logins, 0);
    EXPECT_THAT(log(), Not(HasSubstr("[network]")));
}

TEST_F(MobileApiManagerTest, ALogOutOfflineAndNotResumingDoesNothing) {
    MobileApiManager::LogOut();
    EXPECT_THAT(social, IsEmpty());
    EXPECT_THAT(hubTypes(), IsEmpty());
    EXPECT_THAT(log(), Not(HasSubstr("LogOut")));
}

// While startup is up, the guard's time limit can open the no-connection dialog, but an open web
// view holds it back. After 20 seconds the timer has left its log line, yet no dialog is open and
// the guard still runs.
TEST_F(MobileApiManagerTest, AtStartUpTheGuardWaitsWhileAWebViewIsOpenAndGivesUpFiveSecondsAfterItCloses) {
    startupUp = true;
    webView = true;
    MobileApiManager::LogIn("okm");
    vexel::FrameLoop::instance().advance(20000);
    EXPECT_EQ(noConnection, 0);
    EXPECT_TRUE(MobileApiManager::guardRunning());
    EXPECT_THAT(log(), HasSubstr("[timer complite auth]"));

    // The wait is counted from the closing, not from the login: 5100 ms covers the five seconds
    // with 100 ms to spare, although 20 seconds had already passed.
    webView = false;
    vexel::FrameLoop::instance().advance(5100);
    EXPECT_EQ(noConnection, 1);
    // The guard is required to have ended only after this further step, not at the moment the
    // dialog opens.
    vexel::FrameLoop::instance().advance(100);
    EXPECT_FALSE(MobileApiManager::guardRunning());
    vexel::FrameLoop::instance().advance(20000);
    EXPECT_EQ(noConnection, 1) << "the guard gives up once";
}

// With startup down, passing the limit just writes the log line. The steps of 4900 and 200 ms
// reach 5100 ms, so the first check falls before the five seconds and the second after them.
TEST_F(MobileApiManagerTest, TheGuardSetsNoLimitOnALoginFromTheMap) {
    MobileApiManager::LogIn("okm");
    vexel::FrameLoop::instance().advance(4900);
    EXPECT_TRUE(MobileApiManager::guardRunning());
    vexel::FrameLoop::instance().advance(200);
    EXPECT_THAT(log(), HasSubstr("[timer complite auth]"));
    EXPECT_EQ(noConnection, 0);
    network->becomeReady();
    EXPECT_TRUE(authSent()) << "the login still completes";
}

// The transmission is started and stopped again before any back end is asked. The requested code
// stays in the manager, while KroSocApi::api remains null and no offline back end is put in.
TEST_F(MobileApiManagerTest, NoInternetAtALoginFromTheMapOpensTheDialogAndKeepsTheBackEnd) {
    internetUp = false;
    MobileApiManager::LogIn("okm");
    EXPECT_THAT(social, ElementsAre(NetworkEvent::START_TRANSMISSION, NetworkEvent::STOP_TRANSMISSION));
    EXPECT_EQ(noConnection, 1);
    EXPECT_THAT(log(), HasSubstr("[NOT CONNETECT]"));
    EXPECT_EQ(MobileApiManager::network, "okm");
    EXPECT_EQ(KroSocApi::api, nullptr);
    EXPECT_EQ(network->logins, 0);
}

// Unlike a login from the map, a resume without internet falls back to offline play and opens no
// dialog. The player keeps the id stored under "soc_okm_id", and the stored code survives.
TEST_F(MobileApiManagerTest, NoInternetAtAResumePlaysOfflineUnderTheResumedNetworksId) {
    internetUp = false;
    vintor().set("SocApi_network", "okm");
    vintor().set("soc_okm_id", "5001");
    MobileApiManager::initLastConnect({});
    EXPECT_TRUE(offlineBackEnd());
    EXPECT_EQ(KroSocApi::network, "okm");
    EXPECT_EQ(KroSocApi::network_user_id, "5001");
    EXPECT_EQ(MobileApiManager::typeData, MobileApiManager::LOCAL_DATA);
    EXPECT_THAT(log(), HasSubstr("[TYPE SAVE] local_data okm"));
    EXPECT_EQ(storedText("SocApi_network"), "\"okm\"") << "the next start tries the network again";
    EXPECT_EQ(noConnection, 0);
}

TEST_F(MobileApiManagerTest, ClosingTheWebViewDuringTheResumePlaysOfflineWithThatNetworksId) {
    vintor().set("SocApi_network", "okm");
    vintor().set("soc_okm_id", "5001");
    MobileApiManager::initLastConnect({});
    // This payload marks the stop as the player closing the web view. It drops the stored network,
    // whereas missing internet leaves it in place, but the id kept for that network still
    // identifies the offline player.
    KroSocApi::GLOBAL_DISPATCHER().dispatchEventWith(NetworkEvent::STOP_TRANSMISSION, false,
                                                     vexel::Payload(nlohmann::json("clickBtnClose")));
    EXPECT_TRUE(offlineBackEnd());
    EXPECT_FALSE(KroSocApi::hasNetwork());
    EXPECT_EQ(KroSocApi::network_user_id, "5001");
    EXPECT_EQ(MobileApiManager::network, "");
    EXPECT_EQ(storedText("SocApi_network"), "null");
    // The offline back end announces readiness 300 ms after its start, so INIT_OK is looked for
    // after 400 ms.
    vexel::FrameLoop::instance().advance(400);
    EXPECT_THAT(social, Contains(NetworkEvent::INIT_OK));
    EXPECT_THAT(log(), HasSubstr("[TYPE SAVE]"));
}

// The factory returns null for "fbm", so the start is reported as not resumed. The kept id "9001"
// is passed over for the device's id, and the stored code is cleared.
TEST_F(MobileApiManagerTest, AStoredNetworkWithoutABackEndInThisBuildStartsOfflineUnderTheDevice) {
    vintor().set("SocApi_network", "fbm");
    vintor().set("soc_fbm_id", "9001");
    std::vector<bool> done;
    MobileApiManager::initLastConnect([&](bool resumed) { done.push_back(resumed); });
    EXPECT_THAT(done, ElementsAre(false));
    EXPECT_THAT(log(), HasSubstr("no back end for the stored network fbm"));
    EXPECT_TRUE(offlineBackEnd());
    EXPECT_EQ(KroSocApi::network_user_id, DeviceInfo::instance().getOpenUDID());
    EXPECT_EQ(storedText("SocApi_network"), "null");
}

TEST_F(MobileApiManagerTest, ALogOutFromANetworkGoesOfflineAndForgetsThePlayer) {
    MobileApiManager::LogIn("okm");
    network->becomeReady();
    // These two checks establish that the player was online and known, without which the checks
    // after the log-out could pass on an untouched state.
    ASSERT_TRUE(Config::isOnline());
    ASSERT_EQ(KroSocApi::iam.network_id, "5001");
    MobileApiManager::LogOut();
    EXPECT_THAT(social, Contains(NetworkEvent::LOGOUT));
    EXPECT_FALSE(Config::isOnline());
    EXPECT_FALSE(KroSocApi::hasNetwork());
    EXPECT_EQ(MobileApiManager::network, "");
    EXPECT_EQ(KroSocApi::iam, SocApiUser{});
    EXPECT_EQ(storedText("SocApi_network"), "null");
}

TEST_F(MobileApiManagerTest, AFailedResumeGoesOfflineAndAFailureAfterItChangesNothing) {
    vintor().set("SocApi_network", "okm");
    MobileApiManager::initLastConnect({});
    // Raised by hand so that the offline check below proves that lastConnectError() lowered it.
    Config::setIsOnline(true);
    MobileApiManager::lastConnectError();
    EXPECT_FALSE(Config::isOnline());
    EXPECT_FALSE(KroSocApi::hasNetwork());
    EXPECT_EQ(storedText("SocApi_network"), "null");

    // With the flag down the resume counts as over. The code set on the next line would be cleared
    // if the error still took the fallback path.
    MobileApiManager::lastConnect = false;
    KroSocApi::network = "okm";
    MobileApiManager::lastConnectError();
    EXPECT_EQ(KroSocApi::network, "okm");
}

TEST_F(MobileApiManagerTest,
       TheFactoryGivesNoBackEndForFacebookEachNetworksOwnAndTheOfflineOneForAnyOtherCode) {
    EXPECT_EQ(MobileSocialApiFactory::createNetwork("fbm"), nullptr);
    EXPECT_TRUE(std::dynamic_pointer_cast<VKMNetwork>(MobileSocialApiFactory::createNetwork("vkm")));
    EXPECT_EQ(VKConnect::app_id, MobileSocialApiFactory::VKM_APP_ID) << "set before the back end is made";
    EXPECT_TRUE(std::dynamic_pointer_cast<MMMNetwork>(MobileSocialApiFactory::createNetwork("mmm")));
    for (const char* code : {"", "xyz"})
        EXPECT_TRUE(std::dynamic_pointer_cast<NoNetworkMobile>(MobileSocialApiFactory::createNetwork(code)))
            << code;
    // Comparing the pointers proves that the registered instance itself is returned, not merely a
    // back end of the same type.
    EXPECT_EQ(MobileSocialApiFactory::createNetwork("okm"), network) << "a registered row comes first";
}

// Both requests return the same object. If each one added a relay, the login and the log-out would
// appear four times rather than twice. Both arrive as LOGIN events, told apart by their payload.
TEST_F(MobileApiManagerTest, TheRelayRepeatsEachLoginOfABackEndOnceHoweverOftenItIsHandedOut) {
    std::vector<nlohmann::json> relayed;
    auto sub = MobileSocialApiFactory::GLOBAL_DISPATCHER().addEventListener(
        NetworkEvent::LOGIN, [&](const GameEvent& e) { relayed.push_back(*e.data.data); });
    MobileSocialApiFactory::createNetwork("okm");
    MobileSocialApiFactory::createNetwork("okm");
    network->becomeReady();
    network->LogOut();
    EXPECT_THAT(relayed, ElementsAre("login", "logout"));
}

}  // namespace
}  // namespace nestora::test

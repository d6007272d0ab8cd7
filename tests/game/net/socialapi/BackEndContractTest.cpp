// What every social back end must do, whichever network it serves: one suite, run against each
// back end of the build. A new back end joins by adding a row to the list at the bottom.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/net/socialapi/Data/FriendsAllList.h"
#include "game/net/socialapi/KroSocApi.h"
#include "game/net/socialapi/Managers/MobileSocialApiFactory.h"
#include "game/net/socialapi/NetworkEvent.h"
#include "game/net/socialapi/Networks/MbgNetwork.h"
#include "game/net/socialapi/Networks/NoNetworkMobile.h"
#include "game/net/socialapi/Networks/TestSocNetwork.h"
#include "game/net/socialapi/Networks/mm/MMMNetwork.h"
#include "game/net/socialapi/Networks/ok/OKNetwork.h"
#include "game/net/socialapi/Networks/vk/VKConnect.h"
#include "game/net/socialapi/Networks/vk/VKNetwork.h"
#include "game/net/socialapi/SocialHosts.h"
#include "tests/game/net/ReplyFixture.h"
#include "tests/game/net/socialapi/OkProviderFixture.h"
#include "tests/game/net/socialapi/VkProviderFixture.h"
#include "tests/game/net/socialapi/browser/ScriptedPage.h"
#include "tools/fake-social/FakeSocialProvider.h"
#include "vexel/net/CurlHttpClient.h"
#include "vexel/platform/ISecureStore.h"

namespace nestora::test {
namespace {

/// One back end under the contract: how to make it, and how to bring it to readiness the way
/// the login manager does (its start and its login), after which it sends "api_ready".
struct BackEndRow {
    std::string name;
    std::function<std::shared_ptr<ISocApiNetwork>()> make;
    std::function<void(ISocApiNetwork&)> start;
    /// Lets the game run until the back end has answered what it was asked.
    std::function<void()> settle = [] { vexel::FrameLoop::instance().advance(1000); };
    /// The languages the back end may report.
    std::vector<std::string> languages = {"ru", "en"};
    /// False for a back end whose network has no profile query: it answers only for no ids.
    bool answersProfiles = true;
};

class BackEndContractTest : public ReplyFixture, public ::testing::WithParamInterface<BackEndRow> {
protected:
    void SetUp() override {
        ReplyFixture::SetUp();
        backEnd = GetParam().make();
    }
    void TearDown() override {
        backEnd.reset();
        ReplyFixture::TearDown();
    }
    /// Starts the back end and lets the game run until the facade has loaded everything.
    void startAndLoad() {
        KroSocApi::init(backEnd, "vkm");
        GetParam().start(*backEnd);
        GetParam().settle();
    }
    std::shared_ptr<ISocApiNetwork> backEnd;
};

TEST_P(BackEndContractTest, ItsReadinessLoadsThePlayerAndTheFriendsThroughTheFacadeOnce) {
    int initOk = 0;
    auto sub = KroSocApi::GLOBAL_DISPATCHER().addEventListener(NetworkEvent::INIT_OK,
                                                               [&](const GameEvent&) { ++initOk; });
    startAndLoad();
    EXPECT_EQ(initOk, 1);
    EXPECT_FALSE(KroSocApi::network_user_id.empty());
    EXPECT_EQ(KroSocApi::network_user_id, backEnd->getUserNetworkId());
    EXPECT_NE(KroSocApi::iam.network_id, "0") << "the player's record came from the back end";
}

TEST_P(BackEndContractTest, EveryQueryAnswersExactlyOnce) {
    startAndLoad();
    int users = 0, ids = 0, all = 0, profiles = 0, member = 0;
    backEnd->getAppUserInfo([&](const std::vector<SocApiUser>& list) {
        ++users;
        EXPECT_FALSE(list.empty()) << "the player comes first";
    });
    backEnd->getAppFriends([&](const nlohmann::json& list) {
        ++ids;
        EXPECT_TRUE(list.is_array());
    });
    backEnd->getAllFriends([&](const std::vector<SocApiUser>&) { ++all; });
    backEnd->getProfiles({backEnd->getUserNetworkId()}, [&](const std::vector<SocApiUser>&) { ++profiles; });
    backEnd->isGroupMember([&](bool inGroup) {
        ++member;
        EXPECT_FALSE(inGroup) << "no mobile network has the game's group";
    });
    GetParam().settle();
    EXPECT_EQ(users, 1);
    EXPECT_EQ(ids, 1);
    EXPECT_EQ(all, 1);
    EXPECT_EQ(profiles, GetParam().answersProfiles ? 1 : 0);
    EXPECT_EQ(member, 1);
}

TEST_P(BackEndContractTest, TheBrowserOnlyAnswersAreThoseOfAMobileNetwork) {
    startAndLoad();
    EXPECT_EQ(backEnd->referrer(), 0);
    EXPECT_EQ(backEnd->getInvater(), "");
    // Odnoklassniki's login data is its session; every other mobile network has none.
    EXPECT_TRUE(backEnd->loginData().empty() || backEnd->loginData() == backEnd->stateSession());
    const std::string language = backEnd->getLanguage();
    EXPECT_THAT(GetParam().languages, ::testing::Contains(language));
    // Actions that reach friends never fail the caller, even without anything to show.
    backEnd->sendRequest("hello", "1,2");
    backEnd->sendRequestAll("hello", {"1", "2"});
    backEnd->showInviteWindow();
    backEnd->gotoGroup();
    int settings = 0;
    backEnd->getUserSettings([&](const nlohmann::json& data) {
        ++settings;
        EXPECT_TRUE(data.is_null());
    });
    EXPECT_LE(settings, 1);
}

/// VK on the loopback provider, with a live token of its player stored as a login would.
struct VkOnLoopback {
    static VkOnLoopback& get() {
        static VkOnLoopback vk;
        return vk;
    }
    std::shared_ptr<ISocApiNetwork> make() {
        vexel::setHttpClient(curl);
        pump = vexel::FrameLoop::instance().addPump([this] { curl->poll(); });
        const std::string base = provider.base("vk");
        SocialHosts::apply({{"vk_oauth", base}, {"vk_api", base}, {"vk_site", base}});
        vexel::ISecureStore::instance().set(VKConnect::RECORD_KEY,
                                            {{"access_token", provider.issueToken("vk", "1001")},
                                             {"uid", "1001"},
                                             {"expires", vexel::clock().epochMs() / 1000 + 3600}});
        return MobileSocialApiFactory::createNetwork("vkm");
    }
    /// The browser VK back end of a launch the provider hands out (no page, no channel).
    std::shared_ptr<ISocApiNetwork> makeBrowser() {
        vexel::setHttpClient(curl);
        pump = vexel::FrameLoop::instance().addPump([this] { curl->poll(); });
        return std::make_shared<VKNetwork>(provider.vkLaunch(), nullptr, LocalChannelFactory{});
    }
    void settle() { settleHttp(*curl); }

private:
    VkOnLoopback() : provider(fakesocial::defaultSeed()) { provider.start(); }
    fakesocial::FakeSocialProvider provider;
    std::shared_ptr<vexel::CurlHttpClient> curl = std::make_shared<vexel::CurlHttpClient>();
    vexel::Subscription pump;
};

/// The browser Odnoklassniki edition on the loopback provider's REST server, without a container.
struct OkBrowserOnLoopback {
    static OkBrowserOnLoopback& get() {
        static OkBrowserOnLoopback ok;
        return ok;
    }
    std::shared_ptr<ISocApiNetwork> make() {
        vexel::setHttpClient(curl);
        pump = vexel::FrameLoop::instance().addPump([this] { curl->poll(); });
        const auto session = provider.issueOkBrowserSession("2001");
        auto page = std::make_shared<testing::ScriptedPage>();
        page->defineNoop("onOkApiReady");
        return std::make_shared<OKNetwork>(
            OKNetwork::LaunchParameters{
                {"application_key", "CBAFAKEAPPKEY"},
                {"logged_user_id", "2001"},
                {"api_server", provider.base("ok") + fakesocial::FakeSocialProvider::OK_BROWSER_API_PATH},
                {"session_key", session.key},
                {"session_secret_key", session.secret}},
            page);
    }
    /// Past the back end's readiness, then until the chain of REST requests has ended.
    void settle() {
        vexel::FrameLoop::instance().advance(OKNetwork::READY_DELAY_MS);
        settleHttp(*curl);
    }

private:
    OkBrowserOnLoopback() : provider(fakesocial::defaultSeed()) { provider.start(); }
    fakesocial::FakeSocialProvider provider;
    std::shared_ptr<vexel::CurlHttpClient> curl = std::make_shared<vexel::CurlHttpClient>();
    vexel::Subscription pump;
};

/// The browser Mobage edition over a page object that answers the player and two friends.
std::shared_ptr<ISocApiNetwork> makeMobageOnScriptedPage() {
    auto page = std::make_shared<testing::ScriptedPage>();
    std::weak_ptr<testing::ScriptedPage> weak = page;
    const auto answer = [weak](const nlohmann::json& reply) {
        return [weak, reply](const nlohmann::json& args) {
            if (auto p = weak.lock()) p->callGame("onComplete", {args[0], reply});
            return true;
        };
    };
    page->define("mobage.me", answer({{"id", "mbga:700"}, {"name", "Hana"}, {"avatar", "a"}}));
    page->define("mobage.getFriends", answer({{{"id", "mbga:701"}, {"name", "Ken"}, {"hasApp", true}},
                                              {{"id", "mbga:702"}, {"name", "Yui"}}}));
    page->defineNoop("mobage.inviteFriends");
    return std::make_shared<MbgNetwork>(MbgNetwork::LaunchParameters{{"user_id", "mbga:700"}}, page);
}

/// Odnoklassniki on the loopback provider and the code-exchange stand-in, with a stored login
/// of its player (the login still goes through the web view).
struct OkOnLoopback {
    static OkOnLoopback& get() {
        static OkOnLoopback ok;
        return ok;
    }
    std::shared_ptr<ISocApiNetwork> make() {
        vexel::setHttpClient(curl);
        pump = vexel::FrameLoop::instance().addPump([this] { curl->poll(); });
        const std::string base = provider.base("ok");
        SocialHosts::apply({{"ok_site", base}, {"ok_api", base}});
        exchange.install();
        exchange.storeLiveLogin();
        return MobileSocialApiFactory::createNetwork("okm");
    }
    void settle() { settleHttp(*curl); }

private:
    OkOnLoopback() : provider(fakesocial::defaultSeed()) { provider.start(); }
    fakesocial::FakeSocialProvider provider;
    OkExchangePage exchange{provider};
    std::shared_ptr<vexel::CurlHttpClient> curl = std::make_shared<vexel::CurlHttpClient>();
    vexel::Subscription pump;
};

/// Mail.ru on the loopback provider with a live login of its player stored.
struct MmOnLoopback {
    static MmOnLoopback& get() {
        static MmOnLoopback mm;
        return mm;
    }
    std::shared_ptr<ISocApiNetwork> make() {
        vexel::setHttpClient(curl);
        pump = vexel::FrameLoop::instance().addPump([this] { curl->poll(); });
        const std::string base = provider.base("mm");
        SocialHosts::apply({{"mm_connect", base}, {"mm_login", base}, {"mm_api", base}, {"mm_my", base}});
        vexel::ISecureStore::instance().set(MMMNetwork::RECORD_KEY,
                                            {{"access_token", provider.issueToken("mm", "3001")},
                                             {"refresh_token", "r0"},
                                             {"uid", "3001"},
                                             {"expires", vexel::clock().epochMs() / 1000 + 3600}});
        return MobileSocialApiFactory::createNetwork("mmm");
    }
    void settle() {
        settleHttp(*curl);
        vexel::FrameLoop::instance().advance(600);
        settleHttp(*curl);
    }

private:
    MmOnLoopback() : provider(fakesocial::defaultSeed()) { provider.start(); }
    fakesocial::FakeSocialProvider provider;
    std::shared_ptr<vexel::CurlHttpClient> curl = std::make_shared<vexel::CurlHttpClient>();
    vexel::Subscription pump;
};

const BackEndRow kBackEnds[] = {
    {"NoNetworkMobile", [] { return std::static_pointer_cast<ISocApiNetwork>(NoNetworkMobile::shared()); },
     [](ISocApiNetwork& b) {
         static_cast<NoNetworkMobile&>(b).init();
         b.LogIn();
     }},
    {"TestSocNetwork",
     [] { return std::static_pointer_cast<ISocApiNetwork>(std::make_shared<TestSocNetwork>("5001")); },
     [](ISocApiNetwork& b) { b.LogIn(); }},
    {"VKMNetwork", [] { return VkOnLoopback::get().make(); }, [](ISocApiNetwork& b) { b.LogIn(); },
     [] { VkOnLoopback::get().settle(); }},
    {"OKMNetwork", [] { return OkOnLoopback::get().make(); }, [](ISocApiNetwork& b) { b.LogIn(); },
     [] { OkOnLoopback::get().settle(); }},
    {"MMMNetwork", [] { return MmOnLoopback::get().make(); }, [](ISocApiNetwork& b) { b.LogIn(); },
     [] { MmOnLoopback::get().settle(); }},
    // Ready from its launch: "api_ready" follows 300 ms after it is made.
    {"VKNetwork", [] { return VkOnLoopback::get().makeBrowser(); }, [](ISocApiNetwork&) {},
     [] {
         vexel::FrameLoop::instance().advance(static_cast<int64_t>(VKNetwork::READY_DELAY_MS));
         VkOnLoopback::get().settle();
     }},
    {"OKNetwork", [] { return OkBrowserOnLoopback::get().make(); }, [](ISocApiNetwork&) {},
     [] { OkBrowserOnLoopback::get().settle(); }},
    {"MbgNetwork",
     [] { return makeMobageOnScriptedPage(); },
     [](ISocApiNetwork&) {},
     [] { vexel::FrameLoop::instance().advance(1000); },
     {"jp"},
     false},
};

INSTANTIATE_TEST_SUITE_P(BackEnds, BackEndContractTest, ::testing::ValuesIn(kBackEnds),
                         [](const ::testing::TestParamInfo<BackEndRow>& row) { return row.param.name; });

}  // namespace
}  // namespace nestora::test

/*
 * Checks how the client works out its server addresses: from built-in tables joined with the
 * chosen host, or from a downloaded list that replaces some of those tables. Starting the manager
 * requests the list, and a reply, a failure or a two-second timer ends the wait with one finished
 * event. The tests hold or script that request, move the frame loop on, and read the addresses
 * back through the manager and the class that builds full URLs on it.
 */
#include "game/net/UrlManager.h"

#include <gtest/gtest.h>

#include "game/mobile/ClientStart.h"
#include "game/net/IpManager.h"
#include "game/net/socialapi/NetworkEvent.h"
#include "tests/game/net/update/UpdateFixture.h"
#include "vexel/net/FakeHttpClient.h"

namespace nestora {
namespace {

class UrlManagerTest : public test::UpdateFixture {
protected:
    void SetUp() override {
        UpdateFixture::SetUp();
        http = std::make_shared<vexel::FakeHttpClient>();
        vexel::setHttpClient(http);
        UrlManager::setServerUrl("");
        finished = GlobalEventDispatcher::instance().addEventListener(
            NetworkEvent::URL_MANAGER_FINISHED, [this](const GameEvent&) { ++finishes; });
    }
    void TearDown() override {
        // The listener captures the fixture, so it is dropped before the base class takes the rest
        // down.
        finished.reset();
        UpdateFixture::TearDown();
    }
    // Answers the one request expected to be in flight. The reply takes effect at a later step, so
    // callers advance before they check.
    void answer(const std::string& body) {
        auto held = http->held();
        ASSERT_EQ(held.size(), 1u);
        vexel::HttpResponse r;
        r.status = 200;
        r.body = body;
        http->reply(held[0].id, r);
    }
    std::shared_ptr<vexel::FakeHttpClient> http;
    vexel::Subscription finished;
    int finishes = 0;
};

TEST_F(UrlManagerTest, BuiltInTablesFollowTheServerSetting) {
    EXPECT_EQ(UrlManager::urlListAddress(), "http://127.0.0.1:8707/nestora_mob_server/urlList.json");
    EXPECT_EQ(IpManager::getUpdateIp(), "http://127.0.0.1:8707/assets/mobile_assets/");
    EXPECT_EQ(IpManager::getIndex(), "http://127.0.0.1:8707/nestora_mobile/index.php");
    EXPECT_EQ(IpManager::getBugReportPHP(),
              "http://127.0.0.1:8707/nestora_mob_server/bugreports/backend/upload.php");
    EXPECT_FALSE(IpManager::isLocal());

    // Only the host and port of the setting are used; its path is dropped.
    UrlManager::setServerUrl("http://play.example:9000/anything");
    EXPECT_EQ(UrlManager::urlListAddress(), "http://play.example:9000/nestora_mob_server/urlList.json");
    EXPECT_EQ(IpManager::getPhpIpServerMob(), "http://play.example:9000/nestora_mob_server/index.php");
    EXPECT_EQ(IpManager::getStaticServerURL(), "http://play.example:9000/nestora-ok/");
    EXPECT_EQ(UrlManager::supportMail(), "test-support@nestora.game");

    // The load URL contributes its scheme alone, in lower case. The host still comes from the
    // server setting.
    IpManager::setLoadUrl("HTTPS://Game.Example/app");
    EXPECT_EQ(IpManager::getUpdateIp(), "https://play.example:9000/assets/mobile_assets/");
}

TEST_F(UrlManagerTest, TheClientsServerOptionChoosesTheHost) {
    ClientOptions options;
    options.dataDir = (tmp / "client").string();
    options.serverUrl = "http://10.1.2.3:8800";
    applyClientOptions(options);
    EXPECT_EQ(IpManager::getUpdateIp(), "http://10.1.2.3:8800/assets/mobile_assets/");
    // An empty option puts the built-in host back, so an earlier choice does not linger.
    options.serverUrl.clear();
    applyClientOptions(options);
    EXPECT_EQ(UrlManager::host(), "127.0.0.1:8707");
}

TEST_F(UrlManagerTest, AListReplacesWholeTablesItNamesAndFinishesOnce) {
    UrlManager::init();
    EXPECT_FALSE(UrlManager::isFinished());
    EXPECT_EQ(http->held().at(0).request.url, "http://127.0.0.1:8707/nestora_mob_server/urlList.json");
    // Two known tables and one unknown key. The asset table is not named, so it keeps its built-in
    // entries.
    answer(
        R"({"domainMobServer": {"prod": "mob.example/m"}, "domain": {"prod": {"vkm": "vk.example"}}, "other": 1})");
    step();
    EXPECT_TRUE(UrlManager::isFinished());
    EXPECT_EQ(finishes, 1);
    EXPECT_EQ(IpManager::getPhpIpServerMob(), "http://mob.example/m/index.php");
    EXPECT_EQ(IpManager::getUpdateIp(), "http://127.0.0.1:8707/assets/mobile_assets/");
    // The whole "domain" table was replaced: without an entry for no network there is no game server.
    EXPECT_EQ(UrlManager::domain(), "");
    // The replaced table has an entry for this code only, so the game server address appears once
    // the network is known.
    UrlManager::networkCode = [] { return std::string("vkm"); };
    EXPECT_EQ(IpManager::getServerIp(), "http://vk.example/");
    // Runs past the two-second timer, which must not announce a second finish.
    vexel::FrameLoop::instance().advance(3000);
    EXPECT_EQ(finishes, 1);
}

TEST_F(UrlManagerTest, BadListsLeaveTheBuiltInTables) {
    for (const char* body : {"<html>error</html>", "not json", "[1,2]"}) {
        // The manager has finished by the end of each pass and needs a reset before it can start
        // again.
        UrlManager::resetForTests();
        UrlManager::init();
        // The leading object is valid and names the asset table. A reader that stopped after it
        // would change the update address checked below.
        answer(std::string(R"({"cdn_script_asset": {"prod": "x/"}})") + body);  // never valid
        step();
        EXPECT_TRUE(UrlManager::isFinished()) << body;
        EXPECT_EQ(IpManager::getUpdateIp(), "http://127.0.0.1:8707/assets/mobile_assets/") << body;
    }
    // The log gathers over all three bodies, so each message needs to come from at least one of
    // them.
    EXPECT_NE(log().find("[UrlManadger brd str]"), std::string::npos);
    EXPECT_NE(log().find("[error parese data {UrlManadger 135}]"), std::string::npos);
}

TEST_F(UrlManagerTest, AListLaterThanTwoSecondsIsIgnored) {
    UrlManager::init();
    // 1.9 s is still inside the limit; the next 200 ms brings it to 2.1 s.
    vexel::FrameLoop::instance().advance(1900);
    EXPECT_FALSE(UrlManager::isFinished());
    vexel::FrameLoop::instance().advance(200);
    EXPECT_TRUE(UrlManager::isFinished());
    EXPECT_EQ(finishes, 1);
    EXPECT_NE(log().find("Url mamager failed download url list. TIMER"), std::string::npos);
    EXPECT_TRUE(http->held().empty());  // nobody listens for it any more
    // Table entries carry no scheme; it is added when the full URL is built.
    EXPECT_EQ(UrlManager::cdn_assets(), "127.0.0.1:8707/assets/mobile_assets/");
}

TEST_F(UrlManagerTest, AFailedRequestFinishesWithTheBuiltInTables) {
    http->respondError(UrlManager::urlListAddress(), vexel::HttpError::Connect);
    UrlManager::init();
    // One step is enough: a failure ends the wait at once, without the timer.
    step();
    EXPECT_TRUE(UrlManager::isFinished());
    EXPECT_EQ(finishes, 1);
    EXPECT_NE(log().find("Url mamager failed download url list. Error: "), std::string::npos);
}

}  // namespace
}  // namespace nestora

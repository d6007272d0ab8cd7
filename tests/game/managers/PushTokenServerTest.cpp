// The push-token upload against the real game server: a token sent by a logged-in player is
// stored, and one the server refuses leaves "pushtoken" as it was.

#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <fstream>
#include <memory>
#include <string>
#include <thread>

#include "game/managers/APN.h"
#include "game/mobile/Config.h"
#include "game/net/IpManager.h"
#include "game/net/UrlManager.h"
#include "game/net/socialapi/KroSocApi.h"
#include "game/utils/Log.h"
#include "game/utils/SharedManager.h"
#include "protocol/WireCodec.h"
#include "server/app/ServerApp.h"
#include "server/storage/SqliteStorage.h"
#include "tests/support/TempDir.h"
#include "vexel/net/CurlHttpClient.h"
#include "vexel/runtime/FrameLoop.h"
#include "vexel/runtime/TestReset.h"
#include "vexel/services/StoreDirectory.h"

namespace nestora::test {
namespace {

// A server in this process and the curl client talk over the loopback interface, so requests cross
// real sockets. Client and server keep their data in separate folders of one temporary directory.
class PushTokenServerTest : public ::testing::Test {
protected:
    void SetUp() override {
        server::ServerOptions o;
        // Port 0 lets the system choose a free port. The real number comes from app->port() and is
        // known only after start().
        o.port = 0;
        o.dataDir = tmp / "server";
        o.contentDir = std::filesystem::path(NESTORA_SOURCE_DIR) / "content";
        o.configFile = tmp / "server.json";
        // The stream is a temporary, closed at the end of this statement, so the file is complete
        // before the server is created with its path.
        std::ofstream(o.configFile) << R"({"unproven_networks": ["ok"]})";
        app = std::make_unique<server::ServerApp>(o);
        // A fatal failure in SetUp makes the framework skip the test body, but TearDown still
        // runs.
        ASSERT_TRUE(app->start()) << app->error();
        UrlManager::setServerUrl("http://127.0.0.1:" + std::to_string(app->port()));
        http = std::make_shared<vexel::CurlHttpClient>();
        vexel::setHttpClient(http);
        stores = std::make_unique<vexel::StoreDirectory>(tmp / "client");
        SharedManager::useDirectory(stores.get());
    }
    void TearDown() override {
        // The test stops the server itself before it reads the database, so stop() is called a
        // second time here.
        if (app) app->stop();
        vexel::resetEverything();
    }
    /// A login on the game server: the player's key.
    std::string loginKey(const std::string& uid) {
        httplib::Client client("127.0.0.1", app->port());
        nlohmann::json fields = {{"rid", 1}, {"device_key", "dk-" + uid}};
        // The device key goes in twice, as a field and as the last argument for sealing, and the
        // two must agree.
        auto sealed = WireCodec::sealCommand("auth", fields, {std::string("okm"), uid, 1}, "dk-" + uid);
        httplib::Params params{{"data", sealed.data}};
        auto res = client.Post("/nestora_mobile/index.php", params);
        // No response gives an empty key, as does a reply without "auth_key". The test asserts on
        // that before it uploads anything.
        if (!res) return {};
        return nlohmann::json::parse(WireCodec::decodeReply(res->body)).value("auth_key", "");
    }
    void upload(const std::string& token) {
        APN::sendPushToken(token);
        // Real traffic needs real waiting: the loop ends once nothing is pending, or after 500
        // rounds. Running out is not reported here; the caller's checks on the stored token show
        // it.
        for (int i = 0; i < 500 && http->hasPending(); ++i) {
            http->wait(10);
            http->poll();
        }
    }
    std::string pushtoken() {
        auto v = SharedManager::getSettingOfflineData("pushtoken");
        return v ? v->get<std::string>() : "<none>";
    }

    TempDir tmp;
    std::unique_ptr<server::ServerApp> app;
    std::shared_ptr<vexel::CurlHttpClient> http;
    std::unique_ptr<vexel::StoreDirectory> stores;
};

TEST_F(PushTokenServerTest, ATokenOfTheLoggedInPlayerIsStoredByTheServer) {
    KroSocApi::network = "okm";
    KroSocApi::network_user_id = "55";
    // loginKey() logs in on "okm", so the network and user id set above must name that same player
    // for the key to fit the upload.
    KroSocApi::auth_key = loginKey("55");
    ASSERT_FALSE(KroSocApi::auth_key.empty());
    upload("device-token-1");
    EXPECT_EQ(pushtoken(), "device-token-1");
    EXPECT_NE(Log::getInstanse().getLog().find("APN sent and saved"), std::string::npos);

    // The same player now signs with a wrong key. The server answers "forbidden", and the client
    // logs it and keeps the token stored before.
    KroSocApi::auth_key = "not-the-players-key";
    upload("device-token-2");
    EXPECT_EQ(pushtoken(), "device-token-1") << "a refused upload keeps the last accepted token";
    EXPECT_NE(Log::getInstanse().getLog().find("APN token error: forbidden"), std::string::npos);

    // The server is stopped before its database is opened a second time from here.
    app->stop();
    server::SqliteStorage storage(server::SqliteStorageOptions{tmp / "server"});
    const auto tokens =
        storage.transact([](server::StorageTransaction& tx) { return tx.pushTokensOf("okm", "55"); });
    // One entry means that the refused "device-token-2" left nothing on the server either.
    ASSERT_EQ(tokens.size(), 1u);
    EXPECT_EQ(tokens[0].token, "device-token-1");
    EXPECT_EQ(tokens[0].platform, Config::PLATFORM);
}

}  // namespace
}  // namespace nestora::test

#include <gtest/gtest.h>
#include <httplib.h>

#include <fstream>
#include <mutex>

#include "protocol/WireCodec.h"
#include "server/app/ServerApp.h"
#include "tests/support/TempDir.h"

namespace nestora::server {
namespace {

using nlohmann::json;

class GameServicesTest : public ::testing::Test {
public:
    ServerOptions options(const std::string& config) {
        ServerOptions o;
        o.port = 0;
        o.dataDir = tmp / "data";
        o.contentDir = std::filesystem::path(NESTORA_SOURCE_DIR) / "content";
        o.configFile = tmp / "server.json";
        std::ofstream(o.configFile) << config;
        return o;
    }
    LogFn collect() {
        return [this](const std::string& line) {
            std::lock_guard lock(mutex);
            lines.push_back(line);
        };
    }
    test::TempDir tmp;
    std::mutex mutex;
    std::vector<std::string> lines;
};

TEST_F(GameServicesTest, ProgramServesTheGameAndMobPagesWithTheConfiguredKey) {
    ServerApp app(options(R"({"auth_key": "k-123", "update": {"other": "service"}})"), collect());
    ASSERT_TRUE(app.start()) << app.error();
    httplib::Client client("127.0.0.1", app.port());
    json fields = {{"rid", 1}};
    auto sealed = WireCodec::sealCommand("auth", fields, {std::string("okm"), "55", 1}, "k-123");
    auto res = client.Post("/nestora_mobile/index.php?XDEBUG_SESSION_START=netbeans-xdebug",
                           httplib::Params{{"data", sealed.data}});
    ASSERT_TRUE(res);
    json reply = json::parse(WireCodec::decodeReply(res->body));
    EXPECT_EQ(reply["user"]["user_id"], "55");
    EXPECT_EQ(client.Get("/nestora_mob_server/tokenSave.php?token=t&uid=55")->body, "ok");
    // The store is on disk: a restarted server still knows the player.
    app.stop();
    ServerApp again(options(R"({"auth_key": "k-123"})"), collect());
    ASSERT_TRUE(again.start()) << again.error();
    httplib::Client client2("127.0.0.1", again.port());
    auto repeated = client2.Post("/nestora_mobile/index.php", httplib::Params{{"data", sealed.data}});
    ASSERT_TRUE(repeated);
    EXPECT_EQ(repeated->body, res->body) << "the resend after the restart gets the stored reply";
    std::lock_guard lock(mutex);
    for (const auto& line : lines) EXPECT_EQ(line.find("k-123"), std::string::npos) << line;
}

TEST_F(GameServicesTest, UnreadableConfigStopsTheStart) {
    ServerApp app(options("{not json"), collect());
    EXPECT_FALSE(app.start());
    EXPECT_NE(app.error().find("not a JSON object"), std::string::npos);
}

}  // namespace
}  // namespace nestora::server

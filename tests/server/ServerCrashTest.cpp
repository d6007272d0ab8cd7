// Kills the real server program with SIGKILL in the middle of a load and starts it again on the
// same store: the load tool's own accounting must find every answered command kept once.
#include "protocol/WireCodec.h"
#include "tests/server/support/ServerProcess.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>
#include <httplib.h>
#include <nlohmann/json.hpp>

#include <sys/wait.h>
#include <unistd.h>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

namespace {

namespace fs = std::filesystem;

using nestora::server::test::kLoadTool;
using nestora::server::test::kServer;
using nestora::server::test::ServerProcess;

// Signs commands of one player as the game does: the login with the device key it carries,
// the rest with the key the login handed out.
struct Player {
    std::string userId;
    int port = 0;
    std::int64_t rid = 0;
    std::string key;

    std::string seal(const std::string& act, nlohmann::json fields) {
        fields["rid"] = ++rid;
        const bool login = act == "auth" && key.empty();
        if (login) fields["device_key"] = "device-of-" + userId;
        nestora::EnvelopeIdentity identity{std::string("vkm"), userId, 1767225600u};
        return nestora::WireCodec::sealCommand(act, fields, identity, login ? "device-of-" + userId : key)
            .data;
    }
    // The raw reply body, empty when there was no answer.
    std::string post(const std::string& data) const {
        httplib::Client client("127.0.0.1", port);
        client.set_read_timeout(10, 0);
        auto res = client.Post("/nestora_mobile/index.php", httplib::Params{{"data", data}});
        return res && res->status == 200 ? res->body : std::string();
    }
    nlohmann::json reply(const std::string& data) const {
        return nlohmann::json::parse(nestora::WireCodec::decodeReply(post(data)), nullptr, false);
    }
};

std::int64_t boosterOne(const nlohmann::json& reply) {
    for (const auto& entry : reply.value("user_boosters", nlohmann::json::array()))
        if (entry.value("booster_id", "") == "1") return entry.value("count", std::int64_t{0});
    return 0;
}

TEST(ServerCrash, AnsweredCommandsSurviveKill9AndResendsApplyOnce) {
    ASSERT_TRUE(fs::exists(kServer) && fs::exists(kLoadTool))
        << "build nestora-server and nestora-loadtest first";
    nestora::test::TempDir dir;
    auto server = std::make_unique<ServerProcess>();
    server->start(dir.path() / "data", 0);
    const int port = server->waitListening();
    ASSERT_GT(port, 0);

    const std::string command =
        kLoadTool.string() +
        " --players 8 --seconds 7 --baseline --server http://127.0.0.1:" + std::to_string(port) + " 2>&1";
    FILE* load = popen(command.c_str(), "r");
    ASSERT_NE(load, nullptr);
    // Killed four times while the players are busy; they resend the same bodies until it is back.
    for (int kill = 0; kill < 4; ++kill) {
        SCOPED_TRACE(kill);
        usleep(1200 * 1000);
        server->kill9();
        server = std::make_unique<ServerProcess>();
        server->start(dir.path() / "data", port);
        ASSERT_EQ(server->waitListening(), port);
    }

    std::string output;
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, load) != nullptr) output += buffer;
    const int status = pclose(load);
    const auto last = output.rfind("commands_per_s=");
    ASSERT_NE(last, std::string::npos) << output;
    const std::string summary = output.substr(last);
    EXPECT_NE(summary.find(" lost=0 "), std::string::npos) << summary;
    EXPECT_NE(summary.find(" duplicated=0"), std::string::npos) << summary;
    EXPECT_EQ(WEXITSTATUS(status), 0) << output;
    // lost=0 includes the closing "auth" of every player, answered only by the last server.
    EXPECT_EQ(summary.find("commands_per_s=0 "), std::string::npos) << summary;
    EXPECT_NE(summary.find(" ratio="), std::string::npos) << summary;
    EXPECT_EQ(summary.find("baseline_per_s=0 "), std::string::npos) << summary;
}

// A purchase answered just before the kill is in the store afterwards, and its resend to the
// restarted server gets the same body and buys nothing more.
TEST(ServerCrash, ResendOfACommandAnsweredBeforeKill9GetsTheStoredReply) {
    ASSERT_TRUE(fs::exists(kServer)) << "build nestora-server first";
    nestora::test::TempDir dir;
    ServerProcess first;
    first.start(dir.path() / "data", 0);
    const int port = first.waitListening();
    ASSERT_GT(port, 0);
    Player player{"crash-buyer", port};
    const nlohmann::json login =
        player.reply(player.seal("auth", {{"friends_list", ""}, {"udid", "crash-buyer"}}));
    ASSERT_TRUE(login.contains("auth_key")) << login.dump();
    player.key = login["auth_key"].get<std::string>();
    const std::string purchase =
        player.seal("buy_booster", {{"booster_id", 1}, {"key", "pack_1"}, {"tutorialItem", 0}});
    const std::string answered = player.post(purchase);
    ASSERT_FALSE(answered.empty());
    const nlohmann::json bought =
        nlohmann::json::parse(nestora::WireCodec::decodeReply(answered), nullptr, false);
    ASSERT_FALSE(bought.contains("error")) << bought.dump();
    first.kill9();

    ServerProcess second;
    second.start(dir.path() / "data", port);
    ASSERT_EQ(second.waitListening(), port);
    EXPECT_EQ(player.post(purchase), answered);
    const nlohmann::json now = player.reply(player.seal("buy_booster", {}));  // no fields: changes nothing
    EXPECT_EQ(boosterOne(now), boosterOne(bought));
    EXPECT_EQ(now["user"]["money"], bought["user"]["money"]);
}

}  // namespace

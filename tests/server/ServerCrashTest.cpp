// Kills the real server program with SIGKILL in the middle of a load and starts it again on the
// same store: the load tool's own accounting must find every answered command kept once.
#include "protocol/WireCodec.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>
#include <httplib.h>
#include <nlohmann/json.hpp>

#include <sys/wait.h>
#include <unistd.h>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

const fs::path kServer = fs::path(NESTORA_BINARY_DIR) / "server" / "nestora-server";
const fs::path kLoadTool = fs::path(NESTORA_BINARY_DIR) / "tools" / "loadtest" / "nestora-loadtest";

// A running server whose stdout the test reads.
struct ServerProcess {
    pid_t pid = -1;
    FILE* out = nullptr;

    // The load runs faster than any player, so the server's rate limits are turned off; the
    // store's threads ask for the real-time priority of a load run (where it is refused, the
    // server logs that and runs as it would without). Its VK players have no network to prove
    // their ids, and the server no VK application: their first logins are taken unproven.
    void start(const fs::path& dataDir, int port) {
        const fs::path config = dataDir.parent_path() / "server.json";
        if (!fs::exists(config)) {
            FILE* file = std::fopen(config.c_str(), "w");
            ASSERT_NE(file, nullptr);
            std::fputs(
                R"({"game_requests_per_minute": 0, "game_requests_per_minute_by_address": 0, "min_level_seconds": 0,
                    "storage_thread_priority": 10, "unproven_networks": ["vk"]})",
                file);
            std::fclose(file);
        }
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            dup2(fds[1], STDOUT_FILENO);
            close(fds[0]);
            close(fds[1]);
            const std::string portText = std::to_string(port);
            const std::string content = (fs::path(NESTORA_SOURCE_DIR) / "content").string();
            execl(kServer.c_str(), kServer.c_str(), "--port", portText.c_str(), "--data-dir", dataDir.c_str(),
                  "--content", content.c_str(), "--config", config.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        close(fds[1]);
        out = fdopen(fds[0], "r");
        ASSERT_NE(out, nullptr);
    }

    // The port from "listening on HOST:PORT", or -1 when the server ended first. The rest of
    // the log is not read: the pipe is closed so that a full pipe never holds the server up.
    int waitListening() {
        char line[512];
        int port = -1;
        while (port < 0 && std::fgets(line, sizeof line, out) != nullptr) {
            const std::string text(line);
            if (text.rfind("listening on ", 0) == 0) port = std::stoi(text.substr(text.rfind(':') + 1));
        }
        std::fclose(out);
        out = nullptr;
        return port;
    }

    void kill9() {
        ASSERT_EQ(kill(pid, SIGKILL), 0);
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        EXPECT_TRUE(WIFSIGNALED(status)) << "the server stopped by itself with status " << status;
        pid = -1;
    }

    ~ServerProcess() {
        if (pid > 0) {
            kill(pid, SIGTERM);
            waitpid(pid, nullptr, 0);
        }
        if (out != nullptr) std::fclose(out);
    }
};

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
    ServerProcess first;
    first.start(dir.path() / "data", 0);
    const int port = first.waitListening();
    ASSERT_GT(port, 0);

    const std::string command =
        kLoadTool.string() +
        " --players 8 --seconds 4 --baseline --server http://127.0.0.1:" + std::to_string(port) + " 2>&1";
    FILE* load = popen(command.c_str(), "r");
    ASSERT_NE(load, nullptr);
    // Killed while the players are busy; they resend the same bodies until it is back.
    usleep(1500 * 1000);
    first.kill9();
    ServerProcess second;
    second.start(dir.path() / "data", port);
    ASSERT_EQ(second.waitListening(), port);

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
    // lost=0 includes the closing "auth" of every player, answered only by the second server.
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

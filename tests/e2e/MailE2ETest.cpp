// Mail between two friends through nestora-server and the loopback VK provider: a life that
// friend 1002 sends shows in player 1001's notification centre when 1001 comes back and is
// taken by its accept-all button, and a life 1001 sends from the friends' ribbon of a start
// dialog reaches 1002's mail, where 1002 takes it. Player 1001 is the real client; 1002 speaks
// the wire format directly with its own network token.

#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <string>
#include <thread>

#include <nlohmann/json.hpp>

#include "protocol/WireCodec.h"
#include "tests/e2e/FakeSocial.h"
#include "tests/e2e/KeptScript.h"
#include "tests/e2e/LocalServer.h"
#include "tests/e2e/ProgressRun.h"
#include "tests/support/TempDir.h"

namespace {

using nestora::test::FakeSocial;
using nestora::test::keptScript;
using nestora::test::LocalServer;
using nestora::test::ProgressRun;
using nestora::test::readFile;
using nestora::test::runScript;
using nestora::test::TempDir;
using nlohmann::json;

class MailE2E : public ::testing::Test {
protected:
    MailE2E() : social(dir), server(dir, serverSettings().dump()) {}

    json serverSettings() const {
        json settings = json::parse(readFile(social.serverConfig()), nullptr, false);
        if (!settings.is_object()) settings = json::object();
        // Player 1002's level below is booked the moment it starts.
        settings["min_level_seconds"] = 0;
        return settings;
    }
    ProgressRun run(const std::string& scriptName) {
        // The screenshots stay in the working folder, for a look after the run.
        return runScript(dir / "data", server,
                         keptScript(scriptName, {{"@OUT@", std::filesystem::current_path().string()}}),
                         "--social-hosts " + social.hosts().string());
    }
    /// A command of player 1002, signed with `key`; the decoded reply.
    json friendCommand(const std::string& act, json fields, const std::string& key) {
        fields["rid"] = ++rid;
        const auto time = static_cast<std::uint32_t>(std::time(nullptr));
        httplib::Client client("127.0.0.1", server.port());
        client.set_read_timeout(60, 0);
        auto res = client.Post(
            "/nestora_mobile/index.php",
            httplib::Params{
                {"data", nestora::WireCodec::sealCommand(act, fields, {std::string("vkm"), "1002", time}, key)
                             .data}});
        return res ? json::parse(nestora::WireCodec::decodeReply(res->body), nullptr, false) : json();
    }
    /// Player 1002's login from its own phone, proved by its network token; its reply.
    json friendLogin() {
        const json reply = json::parse(social.control("/_fake/token", {{"user", "1002"}}), nullptr, false);
        const std::string token = reply.is_object() ? reply.value("access_token", "") : "";
        json answer = friendCommand("auth",
                                    {{"device_key", "phone-1002"},
                                     {"udid", "udid-phone-1002"},
                                     {"soc_token", token},
                                     {"friends_list", "1001"}},
                                    "phone-1002");
        if (answer.contains("auth_key")) friendKey = answer.value("auth_key", "");
        return answer;
    }
    static json mailFrom(const json& box, const std::string& from) {
        for (const auto& m : box.is_array() ? box : json::array())
            if (m.value("user_id", "") == from && m.value("value", "") == "life") return m;
        return nullptr;
    }

    TempDir dir;
    FakeSocial social;
    LocalServer server;
    std::string friendKey;
    int rid = 0;
};

TEST_F(MailE2E, ALifeFromAFriendIsTakenInTheCentreAndALifeFromTheRibbonReachesTheFriend) {
    ASSERT_GT(social.vkPort(), 0);
    ASSERT_GT(server.port(), 0) << server.log();

    const ProgressRun first = run("mail-first-login.txt");
    ASSERT_EQ(first.run.status, 0) << first.run.output << "\n--- server ---\n" << server.log();
    const int livesBefore = first.progress().value("lf", -1);
    ASSERT_GE(livesBefore, 0) << first.log;

    // Friend 1002 plays level 1 and sends 1001 a life.
    ASSERT_TRUE(friendLogin().contains("auth_key")) << server.log();
    friendCommand("new_game", {{"loc", 1}, {"level", 1}}, friendKey);
    const json won = friendCommand("end_game",
                                   {{"loc", 1},
                                    {"level", 1},
                                    {"score", 8000},
                                    {"star", 2},
                                    {"success", 1},
                                    {"savepets", 0},
                                    {"friends_list", "1001"}},
                                   friendKey);
    ASSERT_FALSE(won.contains("error")) << won.dump() << "\n" << server.log();
    const json sent =
        friendCommand("request", {{"friend_id", "1001"}, {"request_id", 3}, {"value", "life"}}, friendKey);
    ASSERT_FALSE(sent.contains("error")) << sent.dump() << "\n" << server.log();

    const ProgressRun second = run("mail-center-and-ribbon.txt");
    ASSERT_EQ(second.run.status, 0) << second.run.output << "\n--- server ---\n" << server.log();
    EXPECT_TRUE(second.has("\"TEXT_NEEDS_HELP\":")) << "the centre showed the friend's message\n"
                                                    << second.log;
    EXPECT_TRUE(std::filesystem::exists("mail-center.png"));
    EXPECT_TRUE(std::filesystem::exists("friends-ribbon.png"));
    EXPECT_EQ(second.progress().value("lf", -1), livesBefore + 1) << second.log;

    // 1002 sees its life taken, and the life 1001 sent from the ribbon.
    const json back = friendLogin();
    const json answered = mailFrom(back.value("mail_out", json::array()), "1002");
    ASSERT_TRUE(answered.is_object()) << back.dump();
    EXPECT_EQ(answered.value("status", 0), 1) << "taken by 1001";
    ASSERT_TRUE(mailFrom(back.value("mail_in", json::array()), "1001").is_object()) << back.dump();
    const json taken = friendCommand(
        "accept_gift", {{"friend_id", "1001"}, {"request_id", 3}, {"value", "life"}}, friendKey);
    EXPECT_FALSE(taken.contains("error")) << taken.dump();
    EXPECT_FALSE(mailFrom(taken.value("mail_in", json::array()), "1001").is_object());
}

}  // namespace

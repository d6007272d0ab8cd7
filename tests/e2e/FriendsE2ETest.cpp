// Two players who are friends in the loopback provider, on one local nestora-server: 1002 wins
// level 6, then 1001 wins it with a higher score and the beaten-record notice names 1002.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

#include "tests/e2e/FakeSocial.h"
#include "tests/e2e/LocalServer.h"
#include "tests/e2e/ProgressRun.h"
#include "tests/support/TempDir.h"

namespace {

using nestora::test::FakeSocial;
using nestora::test::LocalServer;
using nestora::test::ProgressRun;
using nestora::test::readFile;
using nestora::test::runScript;
using nestora::test::TempDir;
using nlohmann::json;

// A VK login through the provider's page, then level 6 reached and won with SCORE.
std::string winLevelSix(int score, const std::string& after) {
    return "wait-for \"Preloader remove\" 120000\n"
           "social-login vkm\n"
           "wait-for \"[Connection.onAuthCommandCallBack]\" 60000\n"
           "wait 2000\n"
           "debug-open-level 6\n"
           "wait-for \"debug_load_level_ready\" 20000\n"
           "wait 2000\n"
           "play-level 6\n"
           "end-level won " +
           std::to_string(score) +
           " 3\n"
           "wait-for \"[SHOW DIALOG] win_game\" 10000\n"
           "wait-for \"[Response act= end_game\" 20000\n"
           "wait 1000\n" +
           after + "deactivate\n";
}

class FriendsE2E : public ::testing::Test {
protected:
    FriendsE2E() : social(dir), server(dir, serverSettings().dump()) {}

    json serverSettings() const {
        json settings = json::parse(readFile(social.serverConfig()), nullptr, false);
        if (!settings.is_object()) settings = json::object();
        settings["min_level_seconds"] = 0;
        settings["moderators"] = {"vk:1001", "vk:1002"};
        return settings;
    }
    ProgressRun runAs(const std::string& user, const std::string& script) {
        social.control("/_fake/login-as", {{"user", user}});
        return runScript(dir / ("data-" + user), server, script, "--social-hosts " + social.hosts().string());
    }

    TempDir dir;
    FakeSocial social;
    LocalServer server;
};

TEST_F(FriendsE2E, BeatingAFriendsScoreOpensTheBetDialogNamingTheFriend) {
    ASSERT_GT(social.vkPort(), 0);
    ASSERT_GT(server.port(), 0) << server.log();
    const ProgressRun friendRun = runAs("1002", winLevelSix(2700, ""));
    ASSERT_EQ(friendRun.run.status, 0)
        << friendRun.run.output << "\n"
        << friendRun.log.substr(friendRun.log.size() > 6000 ? friendRun.log.size() - 6000 : 0);
    EXPECT_EQ(friendRun.lastRecordAfter("[auth] ::").value("user_id", ""), "1002");

    const auto shot = dir / "bet.png";
    const ProgressRun r =
        runAs("1001", winLevelSix(6000,
                                  "tap-name BTN_BLUE\n"
                                  "wait-for \"[SHOW DIALOG] SHOW_PASSED_FRIEND_SCORE\" 20000\n"
                                  "wait 1500\n"
                                  "expect-name MENU_BET_FRIEND\n"
                                  "log-texts MENU_BET_FRIEND\n"
                                  "shot " +
                                      shot.string() + "\n"));
    ASSERT_EQ(r.run.status, 0) << r.run.output << "\n" << r.log;
    const json texts = r.lastRecordAfter("[texts] ");
    ASSERT_TRUE(texts.is_object()) << r.log;
    EXPECT_NE(texts.dump().find("Пётр"), std::string::npos) << texts.dump();
    EXPECT_NE(texts.dump().find("2700"), std::string::npos) << texts.dump();
    EXPECT_NE(texts.dump().find("6000"), std::string::npos) << texts.dump();
    EXPECT_TRUE(std::filesystem::exists(shot));
}

TEST_F(FriendsE2E, TheInviteBlockListsTheFriendsWhoPlay) {
    ASSERT_GT(social.vkPort(), 0);
    ASSERT_GT(server.port(), 0) << server.log();
    const auto shot = dir / "invite.png";
    const ProgressRun r = runAs("1001",
                                "wait-for \"Preloader remove\" 120000\nsocial-login vkm\n"
                                "wait-for \"[Connection.onAuthCommandCallBack]\" 60000\nwait 2000\n"
                                "open-dialog show_ask_friends\nwait 2000\n"
                                "expect-name MENU_ASK_FRIENDS\nlog-texts INVITE_BLOCK\nshot " +
                                    shot.string() + "\ndeactivate\n");
    ASSERT_EQ(r.run.status, 0) << r.run.output << "\n" << r.log;
    const json names = r.lastRecordAfter("[texts] ");
    ASSERT_TRUE(names.is_object()) << r.log;
    for (const char* name : {"Пётр", "Ольга", "Алексей"})
        EXPECT_NE(names.dump().find(name), std::string::npos) << name << " " << names.dump();
    EXPECT_EQ(names.dump().find("Ирина"), std::string::npos) << "a friend who does not play";
    EXPECT_TRUE(std::filesystem::exists(shot));
}

}  // namespace

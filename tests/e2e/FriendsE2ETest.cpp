// Two players who are friends in the loopback provider, on one local nestora-server: 1002 wins
// level 6, then 1001 wins it with a higher score and the beaten-record notice names 1002.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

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
    /// The kept script run by the real client as VK user `user`; its screenshots go to the
    /// working folder, for a look after the run.
    ProgressRun runAs(const std::string& user, const std::string& scriptName) {
        social.control("/_fake/login-as", {{"user", user}});
        return runScript(dir / ("data-" + user), server,
                         keptScript(scriptName, {{"@OUT@", std::filesystem::current_path().string()}}),
                         "--social-hosts " + social.hosts().string());
    }

    TempDir dir;
    FakeSocial social;
    LocalServer server;
};

TEST_F(FriendsE2E, BeatingAFriendsScoreOpensTheBetDialogNamingTheFriend) {
    ASSERT_GT(social.vkPort(), 0);
    ASSERT_GT(server.port(), 0) << server.log();
    const ProgressRun friendRun = runAs("1002", "friends-win-level-six.txt");
    ASSERT_EQ(friendRun.run.status, 0)
        << friendRun.run.output << "\n"
        << friendRun.log.substr(friendRun.log.size() > 6000 ? friendRun.log.size() - 6000 : 0);
    EXPECT_EQ(friendRun.lastRecordAfter("[auth] ::").value("user_id", ""), "1002");

    const auto shot = std::filesystem::path("bet.png");
    const ProgressRun r = runAs("1001", "friends-beat-record.txt");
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
    const auto shot = std::filesystem::path("invite.png");
    const ProgressRun r = runAs("1001", "friends-invite-block.txt");
    ASSERT_EQ(r.run.status, 0) << r.run.output << "\n" << r.log;
    const json names = r.lastRecordAfter("[texts] ");
    ASSERT_TRUE(names.is_object()) << r.log;
    for (const char* name : {"Пётр", "Ольга", "Алексей"})
        EXPECT_NE(names.dump().find(name), std::string::npos) << name << " " << names.dump();
    EXPECT_EQ(names.dump().find("Ирина"), std::string::npos) << "a friend who does not play";
    EXPECT_TRUE(std::filesystem::exists(shot));
}

}  // namespace

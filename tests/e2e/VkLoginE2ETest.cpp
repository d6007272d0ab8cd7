// The real client's VK login against the loopback provider and a local nestora-server that
// checks the provider's tokens: the first login in the web view, a resume with the stored
// token, a new device proved by its token, a refused login, a map login and a resume whose
// network stops answering after its login page, and the push token each start registers.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "server/storage/SqliteStorage.h"

#include "tests/e2e/FakeSocial.h"
#include "tests/e2e/LocalServer.h"
#include "tests/e2e/PhoneCommand.h"
#include "tests/e2e/ProgressRun.h"
#include "tests/support/TempDir.h"

namespace {

using nestora::test::FakeSocial;
using nestora::test::LocalServer;
using nestora::test::ProgressRun;
using nestora::test::runScript;
using nestora::test::TempDir;
using nlohmann::json;

constexpr const char* kLogIn =
    "wait-for \"Preloader remove\" 120000\n"
    "social-login vkm\n"
    "wait-for \"[Connection.onAuthCommandCallBack]\" 60000\n"
    "log-social\n"
    "deactivate\n";

constexpr const char* kResume =
    "wait-for \"[Connection.onAuthCommandCallBack]\" 120000\n"
    "log-social\n"
    "deactivate\n";

// The run's last `log-social` shows no network and the login was never stored.
void expectPlaysOffline(const ProgressRun& r) {
    const json me = r.lastRecordAfter("[social] ");
    EXPECT_TRUE(me["network"].is_null()) << me;
    EXPECT_EQ(me.value("online", true), false);
    EXPECT_FALSE(r.has("[TYPE SAVE] network_data vkm"));
}

class VkLoginE2E : public ::testing::Test {
protected:
    VkLoginE2E() : social(dir), server(dir, social.serverSettings().dump()) {}

    ProgressRun run(const std::string& data, const std::string& script, const std::string& options = {}) {
        return runScript(dir / data, server, script,
                         "--social-hosts " + social.hosts().string() + " " + options);
    }
    // A run (a fresh player's by default) while the provider's `route` misbehaves in `mode`.
    ProgressRun runWhileFailing(const std::string& route, const std::string& mode, const std::string& script,
                                const std::string& data = "fresh", const std::string& options = {}) {
        social.control("/_fake/fail", {{"route", route}, {"mode", mode}});
        return run(data, script, options);
    }
    // An "auth" of VK player `userId` from the machine `machine`, carrying `token`.
    json authFromNewDevice(const std::string& userId, const std::string& machine, const std::string& token) {
        json fields = {
            {"device_key", machine}, {"udid", "udid-" + machine}, {"soc_token", token}, {"rid", 1}};
        return nestora::test::postPhoneCommand(server.port(), "auth", std::move(fields), "vkm", userId,
                                               machine);
    }

    // The push tokens the server keeps for the provider's player 1001.
    std::vector<nestora::server::PushToken> storedPushTokens() {
        nestora::server::SqliteStorage store(nestora::server::SqliteStorageOptions{dir / "server"});
        return store.transact(
            [](nestora::server::StorageTransaction& tx) { return tx.pushTokensOf("vkm", "1001"); });
    }

    TempDir dir;
    FakeSocial social;
    LocalServer server;
};

TEST_F(VkLoginE2E, AFirstLoginThenAResumeWithTheStoredToken) {
    ASSERT_GT(social.vkPort(), 0);
    ASSERT_GT(server.port(), 0) << server.log();

    const ProgressRun first = run("data", kLogIn);
    ASSERT_EQ(first.run.status, 0) << first.run.output << "\n--- server ---\n" << server.log();
    EXPECT_TRUE(first.has("[show webView] type = auth_connect")) << first.log;
    const json auth = first.lastRecordAfter("[auth] ::");
    ASSERT_TRUE(auth.is_object()) << first.log;
    EXPECT_EQ(auth.value("social", ""), "vk");
    EXPECT_EQ(auth.value("user_id", ""), "1001");
    EXPECT_EQ(auth.value("friends_list", ""), "1002,1003,1004") << "the friends who play";
    EXPECT_EQ(auth.value("soc_token", ""), "***") << "the token goes, masked in the log";
    const json me = first.lastRecordAfter("[social] ");
    EXPECT_EQ(me.value("network", ""), "vkm");
    EXPECT_EQ(me.value("user_id", ""), "1001");
    EXPECT_EQ(me.value("first_name", ""), "Анна");
    EXPECT_EQ(me.value("friends", 0), 12);
    EXPECT_EQ(me.value("app_friends", 0), 3);
    EXPECT_EQ(me.value("online", false), true);
    EXPECT_TRUE(server.logged("login key issued to vk:1001, proved by the network")) << server.log();

    const ProgressRun second = run("data", kResume);
    ASSERT_EQ(second.run.status, 0) << second.run.output;
    EXPECT_TRUE(second.has("[Last Work Connect] -> vkm")) << second.log;
    EXPECT_FALSE(second.has("[show webView]")) << "the stored token is still live";
    EXPECT_EQ(second.lastRecordAfter("[social] ").value("user_id", ""), "1001");
    EXPECT_EQ(social.log().find("\"sig\":\"bad\""), std::string::npos) << social.log();
}

// How often `text` stands in the log.
size_t countOf(const std::string& log, const std::string& text) {
    size_t n = 0;
    for (auto at = log.find(text); at != std::string::npos; at = log.find(text, at + 1)) ++n;
    return n;
}

// The desktop's placeholder push token: a first start without a network cannot sign it, so it
// waits, and the login's key signs it for the server to keep; a returning player's start signs
// it with the stored key. Each start registers it once, and the server refuses none.
TEST_F(VkLoginE2E, EveryStartWithALoginKeyRegistersThePushTokenOnceSigned) {
    ASSERT_GT(server.port(), 0) << server.log();
    const ProgressRun first = run("data",
                                  "wait-for \"[auth_mob mob_server] ::\" 120000\n"
                                  "wait-for \"Preloader remove\" 120000\n"
                                  "social-login vkm\n"
                                  "wait-for \"[Connection.onAuthCommandCallBack]\" 60000\n"
                                  "wait-for \"APN sent and saved\" 30000\n"
                                  "wait 2000\n"
                                  "deactivate\n");
    ASSERT_EQ(first.run.status, 0) << first.run.output << "\n--- server ---\n" << server.log();
    const auto held = first.log.find("APN token held until a login");
    const auto login = first.log.find("[Connection.onAuthCommandCallBack]");
    ASSERT_NE(held, std::string::npos) << first.log;
    EXPECT_LT(held, first.log.find("[auth_mob mob_server] ::")) << "held at the mob server's start";
    EXPECT_GT(first.log.find("APN sent and saved"), login) << first.log;
    EXPECT_EQ(countOf(first.log, "APN sent and saved"), 1u) << first.log;
    EXPECT_EQ(first.log.find("APN token error"), std::string::npos) << first.log;
    const auto afterFirst = storedPushTokens();
    ASSERT_EQ(afterFirst.size(), 1u);
    EXPECT_EQ(afterFirst[0].token, "nopushtoken");
    EXPECT_EQ(afterFirst[0].platform, "web");

    // A start takes seconds: the second registration carries a later time than the first.
    // The stored key signs at once: the token page may answer before or after the login.
    const ProgressRun second = run("data",
                                   "wait-for \"[Last Work Connect] -> vkm\" 120000\n"
                                   "wait-for \"APN sent and saved\" 60000\n"
                                   "wait 3000\n"
                                   "deactivate\n");
    ASSERT_EQ(second.run.status, 0) << second.run.output << "\n--- server ---\n" << server.log();
    EXPECT_TRUE(second.has("[Connection.onAuthCommandCallBack]")) << second.log;
    EXPECT_EQ(countOf(second.log, "APN sent and saved"), 1u) << second.log;
    EXPECT_EQ(second.log.find("APN token error"), std::string::npos) << second.log;
    const auto afterSecond = storedPushTokens();
    ASSERT_EQ(afterSecond.size(), 1u);
    EXPECT_EQ(afterSecond[0].token, "nopushtoken");
    EXPECT_GT(afterSecond[0].updated, afterFirst[0].updated) << "the returning start registered it again";
    EXPECT_FALSE(server.logged("push token refused")) << server.log();
}

TEST_F(VkLoginE2E, ANewDeviceIsTakenOnlyWithTheIdsOwnToken) {
    ASSERT_GT(server.port(), 0) << server.log();
    const ProgressRun first = run("data", kLogIn);
    ASSERT_EQ(first.run.status, 0) << first.run.output;
    const json refused = authFromNewDevice("1001", "new-tablet", social.tokenOf("1002"));
    EXPECT_EQ(refused.value("error", ""), "login_refused") << refused.dump();
    EXPECT_TRUE(server.logged("token check of vk:1001 failed: the token is another user's")) << server.log();
    const json taken = authFromNewDevice("1001", "new-tablet", social.tokenOf("1001"));
    EXPECT_TRUE(taken.contains("auth_key")) << taken.dump();
    EXPECT_TRUE(server.logged("login key issued to vk:1001 on a new device, proved by the network"))
        << server.log();
}

TEST_F(VkLoginE2E, ARefusedLoginIsAPlayerCloseAndThePlayStaysOffline) {
    ASSERT_GT(server.port(), 0) << server.log();
    const ProgressRun run1 = runWhileFailing("/authorize", "deny",
                                             "wait-for \"Preloader remove\" 120000\n"
                                             "social-login vkm\n"
                                             "wait-for \"[close webView]\" 60000\n"
                                             "wait 1000\n"
                                             "log-social\n"
                                             "deactivate\n");
    ASSERT_EQ(run1.run.status, 0) << run1.run.output;
    EXPECT_TRUE(run1.has("[close webView] type  = clickBtnClose")) << run1.log;
    expectPlaysOffline(run1);
}

TEST_F(VkLoginE2E, AMapLoginWhoseNetworkStopsAnsweringAfterItsLoginPageEndsWithTheNoticeAndOfflinePlay) {
    ASSERT_GT(server.port(), 0) << server.log();
    // The token comes, then the friends' list never does (a body that is not JSON).
    const ProgressRun r = runWhileFailing("/method/friends.get", "notjson",
                                          "wait-for \"Preloader remove\" 120000\n"
                                          "play-level 1\n"
                                          "end-level won\n"
                                          "wait 3000\n"
                                          "key Back\n"
                                          "wait 3000\n"
                                          "social-login vkm\n"
                                          "wait-for \"[close webView]\" 30000\n"
                                          "wait-for \"[SHOW DIALOG] show_not_connect\" 30000\n"
                                          "wait-for \"preloaderFinish\" 10000\n"
                                          "wait 1000\n"
                                          "expect-name BTN_SOCIAL_BODY\n"
                                          "log-social\n"
                                          "deactivate\n");
    ASSERT_EQ(r.run.status, 0) << r.run.output << "\n" << r.log;
    EXPECT_FALSE(r.has("[close webView] type  = clickBtnClose")) << "the login page gave its token\n"
                                                                 << r.log;
    EXPECT_TRUE(r.has("[MobileApiManager] no answer of the network after its login page")) << r.log;
    expectPlaysOffline(r);
}

TEST_F(VkLoginE2E, AResumeWhoseTokenRanOutAndWhoseNetworkStopsAnsweringAfterItsLoginPageStartsOffline) {
    ASSERT_GT(server.port(), 0) << server.log();
    const ProgressRun first = run("returning", kLogIn, "--epoch 1700000000");
    ASSERT_EQ(first.run.status, 0) << first.run.output;
    // Two days on the token has run out: the start opens the login page again, which gives a
    // new token, and then the friends' list never comes.
    const ProgressRun back = runWhileFailing("/method/friends.get", "notjson",
                                             "wait-for \"[close webView]\" 120000\n"
                                             "wait-for \"[SHOW DIALOG] show_not_connect\" 30000\n"
                                             "wait-for \"Preloader remove\" 10000\n"
                                             "wait 1000\n"
                                             "log-social\n"
                                             "deactivate\n",
                                             "returning", "--epoch 1700172800");
    ASSERT_EQ(back.run.status, 0) << back.run.output << "\n" << back.log;
    EXPECT_TRUE(back.has("[Last Work Connect] -> vkm")) << back.log;
    EXPECT_TRUE(back.has("[MobileApiManager] no answer of the network after its login page")) << back.log;
    const json me = back.lastRecordAfter("[social] ");
    EXPECT_TRUE(me["network"].is_null()) << me;
    EXPECT_EQ(me.value("online", true), false);
}

}  // namespace

// The real client's Odnoklassniki and Mail.ru logins against the loopback provider and a local
// nestora-server configured for it: the code exchange of "okAuth.php", the logins as "ok" and
// "mm", a new device proved by the exchange's proof or by the Mail.ru token, and a provider
// that refuses every signature.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "protocol/NetworkLoginProof.h"
#include "tests/e2e/FakeSocial.h"
#include "tests/e2e/KeptScript.h"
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

// The script stops at the answer to the login's "auth" before it logs the "[social] " record, so
// that record shows the player the server has already answered. `code` is the client's own name of
// the network, "okm" or "mmm".
std::string logInScript(const std::string& code) {
    return "wait-for \"Preloader remove\" 120000\n"
           "social-login " +
           code +
           "\n"
           "wait-for \"[Connection.onAuthCommandCallBack]\" 60000\n"
           "log-social\n"
           "deactivate\n";
}

// Each test gets its own folder, provider and server, so logs and issued login keys start empty
// and a search in a log finds only what that test caused.
class OkMmLoginE2E : public ::testing::Test {
protected:
    OkMmLoginE2E() : social(dir), server(dir, social.serverSettings().dump()) {}

    // `data` names the client's data folder under the test's own; the hosts option sends the
    // client's network calls to the loopback provider.
    ProgressRun run(const std::string& data, const std::string& script) {
        return runScript(dir / data, server, script, "--social-hosts " + social.hosts().string());
    }
    // An "auth" of a player of `code` from the machine `machine`, with its extra fields.
    json authFromNewDevice(const std::string& code, const std::string& userId, const std::string& machine,
                           json fields) {
        // One string fills the device key, the udid and the machine argument, so a name the client
        // never used makes the request come from a device the server has not met for this player.
        fields["device_key"] = machine;
        fields["udid"] = "udid-" + machine;
        fields["rid"] = 1;
        return nestora::test::postPhoneCommand(server.port(), "auth", std::move(fields), code, userId,
                                               machine);
    }

    // The order of these three matters: members are built in the order they are declared, the
    // provider needs the folder, and the server starts with settings read from the provider.
    TempDir dir;
    FakeSocial social;
    LocalServer server;
};

TEST_F(OkMmLoginE2E, AnOkLoginExchangesTheCodeAndItsProofTakesANewDevice) {
    ASSERT_GT(server.port(), 0) << server.log();
    const ProgressRun first = run("data", logInScript("okm"));
    ASSERT_EQ(first.run.status, 0) << first.run.output << "\n--- server ---\n" << server.log();
    EXPECT_TRUE(server.logged("okAuth code exchanged for ok player 2001")) << server.log();
    EXPECT_TRUE(first.has("[OK] Init odnoklassniki network]")) << first.log;
    const json auth = first.lastRecordAfter("[auth] ::");
    ASSERT_TRUE(auth.is_object()) << first.log;
    // The server knows the network as "ok", while the client's own "[social] " record below keeps
    // "okm".
    EXPECT_EQ(auth.value("social", ""), "ok");
    EXPECT_EQ(auth.value("user_id", ""), "2001");
    EXPECT_EQ(auth.value("friends_list", ""), "2002,2003,2004");
    const json me = first.lastRecordAfter("[social] ");
    EXPECT_EQ(me.value("network", ""), "okm");
    EXPECT_EQ(me.value("user_id", ""), "2001");
    EXPECT_EQ(me.value("friends", 0), 12);
    EXPECT_TRUE(server.logged("login key issued to ok:2001, proved by the network")) << server.log();
    // The provider's log marks a call whose signature does not match, so finding no such mark
    // means the client signed its calls correctly.
    EXPECT_EQ(social.log().find("\"sig\":\"bad\""), std::string::npos) << social.log();

    // The proof is computed from the same application id and secret the server was started with,
    // and it stands in for a token: the request below sends no soc_token.
    const json settings = social.serverSettings();
    const std::string proof = nestora::networkLoginProof(settings.value("ok_app_id", ""), "2001",
                                                         settings.value("ok_app_secret", ""));
    const json taken = authFromNewDevice("okm", "2001", "new-tablet", {{"soc_auth_key", proof}});
    EXPECT_TRUE(taken.contains("auth_key")) << taken.dump();
    // The words "on a new device" set this line apart from the client's own login above, which
    // stays in the same log.
    EXPECT_TRUE(server.logged("login key issued to ok:2001 on a new device, proved by the network"))
        << server.log();
    // Neither the tokens nor the exchange page's addresses reach a log.
    EXPECT_EQ(first.log.find("access_token="), std::string::npos);
    // Searched last, so the server's log covers the client's login and the new device's.
    EXPECT_EQ(server.log().find("access_token="), std::string::npos);
}

TEST_F(OkMmLoginE2E, AMailRuLoginIsMmAndANewDeviceNeedsThePlayersOwnToken) {
    ASSERT_GT(server.port(), 0) << server.log();
    const ProgressRun first = run("data", logInScript("mmm"));
    ASSERT_EQ(first.run.status, 0) << first.run.output << "\n--- server ---\n" << server.log();
    const json auth = first.lastRecordAfter("[auth] ::");
    ASSERT_TRUE(auth.is_object()) << first.log;
    EXPECT_EQ(auth.value("social", ""), "mm");
    EXPECT_EQ(auth.value("user_id", ""), "3001");
    // The client's log masks the token, so the requests below take theirs from the provider.
    EXPECT_EQ(auth.value("soc_token", ""), "***");
    EXPECT_EQ(first.lastRecordAfter("[social] ").value("network", ""), "mmm");
    EXPECT_TRUE(server.logged("login key issued to mm:3001, proved by the network")) << server.log();

    // The token is a real one, but of player 3002, while the request claims to be 3001. It goes
    // before the good one because the same machine must still be new when 3001's own token is
    // tried, which also shows that a refusal does not shut the machine out.
    const json refused =
        authFromNewDevice("mmm", "3001", "new-tablet", {{"soc_token", social.tokenOf("3002", "mm")}});
    EXPECT_EQ(refused.value("error", ""), "login_refused") << refused.dump();
    EXPECT_TRUE(server.logged("token check of mm:3001 failed: the token is another user's")) << server.log();
    const json taken =
        authFromNewDevice("mmm", "3001", "new-tablet", {{"soc_token", social.tokenOf("3001", "mm")}});
    EXPECT_TRUE(taken.contains("auth_key")) << taken.dump();
    EXPECT_TRUE(server.logged("login key issued to mm:3001 on a new device, proved by the network"))
        << server.log();
}

TEST_F(OkMmLoginE2E, ARefusedSignatureReopensTheOkLoginOnceAndNothingHangs) {
    ASSERT_GT(server.port(), 0) << server.log();
    // Set before the client starts, so its first friends request is already refused.
    social.control("/_fake/fail", {{"route", "/fb.do/friends.getAppUsers"}, {"mode", "badsig"}}, "ok");
    const ProgressRun run1 = run("fresh",
                                 "wait-for \"Preloader remove\" 120000\n"
                                 "social-login okm\n"
                                 "wait-for \"[Call api error OK]\" 60000\n"
                                 "wait 3000\n"
                                 "log-social\n"
                                 "deactivate\n");
    ASSERT_EQ(run1.run.status, 0) << run1.run.output;
    // The script waits a while after the first error, so a client that kept retrying would add
    // more lines to both counts. One error and two login starts mean the first login and a single
    // reopening.
    size_t failures = 0;
    for (size_t at = run1.log.find("[Call api error OK]"); at != std::string::npos;
         at = run1.log.find("[Call api error OK]", at + 1))
        ++failures;
    EXPECT_EQ(failures, 1u) << run1.log;
    size_t logins = 0;
    for (size_t at = run1.log.find("[OK] Init odnoklassniki network]"); at != std::string::npos;
         at = run1.log.find("[OK] Init odnoklassniki network]", at + 1))
        ++logins;
    EXPECT_EQ(logins, 2u) << "the login page opened once more: " << run1.log;
}

TEST_F(OkMmLoginE2E, TheMapsControlsLogInToOkLogOutAndMailRuThenTakesItsNewDevice) {
    ASSERT_GT(server.port(), 0) << server.log();
    const ProgressRun r =
        run("data", nestora::test::keptScript("social-login-controls.txt", {{"@OUT@", dir.path().string()}}));
    ASSERT_EQ(r.run.status, 0) << r.run.output << "\n" << r.log << "\n--- server ---\n" << server.log();
    const auto records = nestora::test::loggedRecords(r.log, "[social] ");
    ASSERT_EQ(records.size(), 4u) << r.log;
    // Without a login the network is null, not an empty string; value() with a string default
    // would throw on it.
    EXPECT_TRUE(records[0]["network"].is_null());
    EXPECT_EQ(records[1].value("network", ""), "okm");
    EXPECT_EQ(records[1].value("user_id", ""), "2001");
    EXPECT_EQ(records[1].value("online", false), true);
    EXPECT_TRUE(records[2]["network"].is_null()) << "logged out: offline again";
    // The default is the opposite of the expected value, so a record without the field fails too.
    EXPECT_EQ(records[2].value("online", true), false);
    EXPECT_EQ(records[3].value("network", ""), "mmm");
    EXPECT_EQ(records[3].value("user_id", ""), "3001");
    for (const char* shot : {"map-offline.png", "menu-out.png", "map-online.png", "map-logged-out.png"})
        EXPECT_TRUE(std::filesystem::exists(dir / shot)) << shot;
    // After the client's logout and second login, the server still takes another device of 3001 on
    // that player's own token.
    const json taken =
        authFromNewDevice("mmm", "3001", "new-phone", {{"soc_token", social.tokenOf("3001", "mm")}});
    EXPECT_TRUE(taken.contains("auth_key")) << taken.dump();
    // The push token goes out signed by each network's own player, never by the one logged out.
    EXPECT_FALSE(server.logged("push token refused")) << server.log();
}

}  // namespace

// A VK login from a new device proved by VK's answer about its token, asked server to server of
// the loopback provider.

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "protocol/NetworkLoginProof.h"
#include "tests/server/support/GameServerFixture.h"
#include "tools/fake-social/FakeSocialProvider.h"

namespace nestora::server::test {
namespace {

using nlohmann::json;

// Points the game server's token check at a fake VK provider running in the test. The fixture
// object is new for each test, so the provider's request log starts empty and tokenChecks() can be
// compared with plain totals.
class VkTokenCheckTest : public GameServerFixture {
protected:
    // Only settings are filled in here. The tests call start() themselves, so they can still
    // change the service key before the servers read it.
    void SetUp() override {
        GameServerFixture::SetUp();
        ASSERT_TRUE(provider.start());
        // The logins must stand on the proof that the test itself puts in; a proof added by the
        // fixture would let a login through even when its token was refused.
        proveLogins = false;
        settings.vkServiceKey = fakesocial::defaultSeed()["vk"]["service_key"];
        settings.vkApiBase = provider.base("vk");
    }
    // The servers go down before the provider, so a check still under way is not cut off by its
    // other end vanishing.
    void TearDown() override {
        GameServerFixture::TearDown();
        provider.stop();
    }
    /// A login of vk:`userId` from device `key` carrying `token` as its network token.
    Sent loginWithToken(const std::string& userId, const std::string& key, const std::string& token) {
        // The device key goes both into the fields and into send() as its last argument, so both
        // name the same device. An empty token leaves soc_token out altogether.
        json fields = {{"device_key", key}};
        if (!token.empty()) fields["soc_token"] = token;
        return send(userId, "auth", fields, std::nullopt, key);
    }
    int tokenChecks() const {
        int count = 0;
        // Log lines are JSON; one without a route reads as "" and is not counted.
        for (const auto& line : provider.logLines())
            if (json::parse(line).value("route", "") == "/method/secure.checkToken") ++count;
        return count;
    }
    std::string allLog() {
        std::string text;
        for (const auto& line : log_.all()) text += line + "\n";
        return text;
    }

    fakesocial::FakeSocialProvider provider{fakesocial::defaultSeed()};
};

// One login attempt from a new device: how the token is made, how the provider behaves, and the
// outcome expected in both the reply and the log. A `fail` of nullopt lets the provider answer
// normally.
struct TokenCase {
    const char* what;
    std::string token;  // "own", "other", "expired", "none"
    std::optional<fakesocial::FailMode> fail;
    std::string serviceKey;  // "" : the seed's
    bool taken;
    const char* line;
};

TEST_F(VkTokenCheckTest, OnlyTheIdsOwnLiveTokenBindsANewDevice) {
    const std::vector<TokenCase> cases = {
        {"the id's live token", "own", std::nullopt, "", true,
         "login key issued to vk:1001 on a new device, proved by the network"},
        {"another user's token", "other", std::nullopt, "", false,
         "token check of vk:1001 failed: the token is another user's"},
        {"an expired token", "expired", std::nullopt, "", false,
         "token check of vk:1001 failed: the network answered error 15"},
        {"a wrong service key", "own", std::nullopt, "a-guessed-service-key", false,
         "token check of vk:1001 failed: the network answered error 5"},
        {"an answer that is not JSON", "own", fakesocial::FailMode::NotJson, "", false,
         "token check of vk:1001 failed: the answer is not JSON"},
        {"no answer within 5 s", "own", fakesocial::FailMode::Hang, "", false,
         "token check of vk:1001 failed: no answer from the network"},
    };
    // Numbers the laptops from 1 so that no two cases share a device. The store outlives the
    // restart, and a laptop bound by the first case would later be let in without any check.
    int device = 0;
    std::vector<std::string> tokens;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The service key differs between cases, so the servers are torn down and built anew by
        // start(). The store keeps first-phone bound to 1001, which makes the laptop a further
        // device and not the id's first.
        GameServerFixture::TearDown();  // the servers again, on the same store, with these settings
        front.reset();
        game.reset();
        mob.reset();
        storage.reset();
        settings.vkServiceKey = c.serviceKey.empty()
                                    ? fakesocial::defaultSeed()["vk"]["service_key"].get<std::string>()
                                    : c.serviceKey;
        start();
        // The player's first device, proved by the launch-parameter form.
        ASSERT_TRUE(send("1001", "auth",
                         {{"device_key", "first-phone"},
                          {"soc_auth_key", networkLoginProof(kVkApp, "1001", kVkSecret)}},
                         std::nullopt, "first-phone")
                        .reply.contains("auth_key"));
        // "other" is a valid token of 1002 sent in a login of 1001; "expired" belongs to 1001 but
        // is issued with 0 as its last argument.
        const std::string token = c.token == "own"       ? provider.issueToken("vk", "1001")
                                  : c.token == "other"   ? provider.issueToken("vk", "1002")
                                  : c.token == "expired" ? provider.issueToken("vk", "1001", 0)
                                                         : std::string();
        tokens.push_back(token);
        // The failure is set for this one route and switched off right after the login, so the
        // next case starts with a provider that answers normally.
        provider.setFailMode("vk", "/method/secure.checkToken", c.fail.value_or(fakesocial::FailMode::Off));
        // A steady clock is used because the hang is a real wait that moving the fixture's `now`
        // would not shorten. The 15 s bound leaves room above the 5 s of the hang case.
        const auto started = std::chrono::steady_clock::now();
        const Sent login = loginWithToken("1001", "new-laptop-" + std::to_string(++device), token);
        provider.setFailMode("vk", "/method/secure.checkToken", fakesocial::FailMode::Off);
        EXPECT_EQ(login.reply.contains("auth_key"), c.taken) << login.reply.dump();
        EXPECT_TRUE(logged(c.line)) << allLog();
        EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(15));
    }
    // Searched after the last case, so the lines written for refusals are covered as well as those
    // for the accepted login.
    const std::string text = allLog();
    for (const auto& token : tokens) EXPECT_EQ(text.find(token), std::string::npos) << "a token was logged";
    EXPECT_EQ(text.find(fakesocial::defaultSeed()["vk"]["service_key"].get<std::string>()),
              std::string::npos);
}

TEST_F(VkTokenCheckTest, ANewIdIsTakenWithItsTokenAndItsDeviceIsNotAskedAgain) {
    start();
    const std::string token = provider.issueToken("vk", "1003");
    const Sent first = loginWithToken("1003", "phone", token);
    ASSERT_TRUE(first.reply.contains("auth_key")) << first.reply.dump();
    EXPECT_TRUE(logged("login key issued to vk:1003, proved by the network"));
    EXPECT_EQ(tokenChecks(), 1);
    const Sent again = loginWithToken("1003", "phone", token);
    EXPECT_TRUE(again.reply.contains("auth_key"));
    // The total stays at 1 although the second login carries the token again.
    EXPECT_EQ(tokenChecks(), 1) << "a device bound with a proof is not asked about again";
}

TEST_F(VkTokenCheckTest, WithoutAServiceKeyNoTokenIsCheckedAndTheLaunchProofStillHolds) {
    // Must come before start(), which brings the servers up with these settings.
    settings.vkServiceKey.clear();
    start();
    EXPECT_FALSE(
        loginWithToken("1004", "phone", provider.issueToken("vk", "1004")).reply.contains("auth_key"));
    // The login was refused without the provider being asked at all.
    EXPECT_EQ(tokenChecks(), 0);
    // The same id and device as the refused login, so this also shows that the refusal did not
    // spoil the device for a later valid proof.
    const Sent proved =
        send("1004", "auth",
             {{"device_key", "phone"}, {"soc_auth_key", networkLoginProof(kVkApp, "1004", kVkSecret)}},
             std::nullopt, "phone");
    EXPECT_TRUE(proved.reply.contains("auth_key"));
}

}  // namespace
}  // namespace nestora::server::test

#include <gtest/gtest.h>

#include "protocol/NetworkLoginProof.h"
#include "protocol/WireCodec.h"
#include "tests/server/support/GameServerFixture.h"

namespace nestora::server::test {
namespace {

using nlohmann::json;

class LoginProofTest : public GameServerFixture {
protected:
    static constexpr const char* kVkApp = "7001";
    static constexpr const char* kVkSecret = "vk-app-secret-of-the-test";

    void SetUp() override {
        GameServerFixture::SetUp();
        // The VK application the network proves its users' ids for; no Mail.ru application.
        settings.vkAppId = kVkApp;
        settings.vkAppSecret = kVkSecret;
        start();
    }
    // A login from the device `key`, without the player's signing key.
    Sent loginFrom(const std::string& userId, const std::string& key, json fields = json::object()) {
        fields["device_key"] = key;
        return send(userId, "auth", std::move(fields), std::nullopt, key);
    }
    std::optional<AppliedCommand> storedReply(const std::string& userId, std::int64_t rid) {
        return storage->transact([&](StorageTransaction& tx) {
            auto player = tx.findPlayerByNetwork("vk", userId);
            return player ? tx.findAppliedCommand(player->id, rid) : std::nullopt;
        });
    }
};

TEST_F(LoginProofTest, TheFirstLoginIssuesAKeyThatSignsEveryLaterCommand) {
    Sent first = send("101", "auth", {{"loc_prog", json({{"c", 500}, {"l", json::array()}}).dump()}});
    ASSERT_TRUE(first.reply.contains("auth_key"));
    const std::string secret = first.reply["auth_key"];
    EXPECT_EQ(secret.size(), 32u);
    EXPECT_EQ(secretOf("101"), secret);
    EXPECT_TRUE(logged("login key issued to vk:101"));

    struct Case {
        const char* what;
        std::string key;
        bool accepted;
    };
    const std::vector<Case> cases = {
        {"no key at all", "", false},
        {"the device key on a command that is no login", deviceKey, false},
        {"another player's key", secretOf("102"), false},
        {"a made-up key", "0123456789abcdef0123456789abcdef", false},
        {"the player's own key", secret, true},
    };
    for (const auto& c : cases) {
        json fields = {{"rid", nextRid()}, {"booster_id", 1}, {"key", "pack_1"}};
        SealedCommand sealed =
            WireCodec::sealCommand("buy_booster", fields, {std::string("vkm"), "101", 1}, c.key);
        Sent sent = postData("/nestora_mobile/index.php", sealed.data);
        EXPECT_EQ(sent.status, 200) << c.what;
        EXPECT_EQ(!sent.body.empty(), c.accepted) << c.what;
        if (c.accepted) {
            EXPECT_FALSE(sent.reply.contains("error")) << sent.reply.dump();
            EXPECT_LT(sent.reply["user"]["money"], first.reply["user"]["money"])
                << "charged, by the owner only";
        }
    }
    EXPECT_TRUE(logged("wrong signature on \"buy_booster\" of vk:101 from 127.0.0.1"));
    for (const auto& line : log_.all()) EXPECT_EQ(line.find(secret), std::string::npos) << line;
}

TEST_F(LoginProofTest, AReinstallOnTheSameMachineGetsItsKeyAgainAndANewDeviceIsRefused) {
    const std::string secret =
        send("101", "auth", {{"loc_prog", json({{"c", 500}, {"l", json::array()}}).dump()}})
            .reply["auth_key"];
    const json money =
        send("101", "buy_booster", {{"booster_id", 1}, {"key", "pack_1"}}).reply["user"]["money"];

    // The same machine derives the same device key after a reinstall.
    Sent again = loginFrom("101", deviceKey);
    EXPECT_EQ(again.reply["auth_key"], secret);
    EXPECT_EQ(again.reply["user"]["money"], money);
    EXPECT_TRUE(logged("login key issued again to vk:101"));

    // Another machine claiming the id, with progress of its own to push.
    Sent stranger =
        loginFrom("101", "another-machine",
                  {{"loc_prog", json({{"c", 99999}, {"l", json::array()}}).dump()}, {"is_migration", 1}});
    EXPECT_EQ(stranger.status, 200);
    EXPECT_EQ(stranger.reply, json({{"error", "login_refused"}})) << "a clear answer, no state, no key";
    EXPECT_TRUE(logged("login of vk:101 from a device it never logged in from refused"));
    EXPECT_EQ(send("101", "refresh_money").reply["user"]["money"], money)
        << "nothing of the stranger was taken";
}

TEST_F(LoginProofTest, ANewDeviceIsTakenOnlyWithTheNetworksOwnProofOfTheId) {
    struct Case {
        const char* what;
        std::string network;  // of the player and the proof
        std::string proof;    // `soc_auth_key` of the new device's login, "" for none
        bool accepted;
        const char* line;  // logged
    };
    const std::string user = "101";
    const std::vector<Case> cases = {
        {"no proof", "vkm", "", false, "login of vk:101 from a device it never logged in from refused"},
        {"a proof made with another secret", "vkm", networkLoginProof(kVkApp, user, "guessed-secret"), false,
         "login of vk:101 carries a network proof that does not hold"},
        {"another id's proof", "vkm", networkLoginProof(kVkApp, "102", kVkSecret), false,
         "login of vk:101 carries a network proof that does not hold"},
        {"another application's proof", "vkm", networkLoginProof("7002", user, kVkSecret), false,
         "login of vk:101 carries a network proof that does not hold"},
        {"a network with no application configured", "mmm", networkLoginProof(kVkApp, user, kVkSecret), false,
         "login of mm:101 carries a network proof, but no application of that network is configured"},
        {"the network's proof", "vkm", networkLoginProof(kVkApp, user, kVkSecret), true,
         "login key issued to vk:101 on a new device, proved by the network"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        network = c.network;
        deviceKey = kDeviceKey;
        const std::string machine = std::string("new-machine-") + c.what;
        const std::string secret = send(user, "auth").reply.value("auth_key", std::string());
        ASSERT_FALSE(secret.empty());
        json fields = {{"rid", nextRid()}, {"device_key", machine}};
        if (!c.proof.empty()) fields["soc_auth_key"] = c.proof;
        Sent login = send(user, "auth", fields, std::nullopt, machine);
        EXPECT_TRUE(logged(c.line));
        if (!c.accepted) {
            EXPECT_EQ(login.reply, json({{"error", "login_refused"}}));
            continue;
        }
        EXPECT_EQ(login.reply["auth_key"], secret) << "the player's own key, for the new device";
        EXPECT_TRUE(login.reply.contains("user"));
        // The device is bound now: its next login needs no proof.
        Sent later = send(user, "auth", {{"device_key", machine}}, std::nullopt, machine);
        EXPECT_EQ(later.reply["auth_key"], secret);
    }
    for (const auto& line : log_.all()) {
        EXPECT_EQ(line.find(kVkSecret), std::string::npos) << line;
        EXPECT_EQ(line.find(networkLoginProof(kVkApp, user, kVkSecret)), std::string::npos) << line;
    }
}

TEST_F(LoginProofTest, AStoredLoginReplyNeverHoldsTheKey) {
    const std::int64_t rid = nextRid();
    Sent first = send("101", "auth", {}, rid);
    const std::string secret = first.reply["auth_key"];
    auto stored = storedReply("101", rid);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->reply.find(secret), std::string::npos);
    // The resend of the login proves itself again and gets the key with the stored reply.
    json fields = {{"rid", rid}, {"device_key", deviceKey}};
    Sent resent = postData(
        "/nestora_mobile/index.php",
        WireCodec::sealCommand("auth", fields,
                               {std::string("vkm"), "101", static_cast<std::uint32_t>(now.load())}, deviceKey)
            .data);
    EXPECT_EQ(resent.body, first.body);
}

TEST_F(LoginProofTest, APlayerFromBeforeTheProofGetsAKeyAtItsNextLogin) {
    storage->transaction([&](StorageTransaction& tx) { tx.findOrCreatePlayerByNetwork("vk", "55", now); });
    json fields = {{"rid", nextRid()}};
    EXPECT_EQ(
        postData("/nestora_mobile/index.php",
                 WireCodec::sealCommand("refresh_money", fields, {std::string("vkm"), "55", 1}, "").data)
            .body,
        "")
        << "no key, no command";
    EXPECT_TRUE(send("55", "auth").reply.contains("auth_key"));
}

}  // namespace
}  // namespace nestora::server::test

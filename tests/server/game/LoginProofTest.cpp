/*
 * Drives logins and signed commands through a running game server and checks who receives a
 * player's signing key. A login is signed with a device key and, when accepted, returns the key
 * that later commands must be signed with. A new device needs the network's proof of the id, while
 * a bound one is let in again without it. The tests follow reply, log and store together, since a
 * refusal has to show in the first two and leave the third untouched. Some cases write a player
 * straight into the store to recreate states that a login would no longer produce.
 */
#include <gtest/gtest.h>

#include "protocol/NetworkLoginProof.h"
#include "protocol/WireCodec.h"
#include "tests/server/support/GameServerFixture.h"

namespace nestora::server::test {
namespace {

using nlohmann::json;

class LoginProofTest : public GameServerOnEachStore {
protected:
    void SetUp() override {
        GameServerOnEachStore::SetUp();
        // The fixture's VK application proves VK ids; Mail.ru has none and is taken unproven.
        start();
    }
    // A login from the device `key`, without the player's signing key, carrying `proof` as
    // the network's proof of the id (none when empty).
    Sent loginFrom(const std::string& userId, const std::string& key, json fields = json::object(),
                   const std::string& proof = {}) {
        // The device key travels twice: as a field that names the device, and as the key handed to
        // send for this command.
        fields["device_key"] = key;
        if (!proof.empty()) fields["soc_auth_key"] = proof;
        return send(userId, "auth", std::move(fields), std::nullopt, key);
    }
    static std::string vkProof(const std::string& userId) {
        return networkLoginProof(kVkApp, userId, kVkSecret);
    }
    // A command signed with `key` as player `userId` of VK; its decoded reply (null for none).
    Sent signedAs(const std::string& userId, const std::string& key, const std::string& act,
                  json fields = {}) {
        // The default {} builds a null value, which becomes an empty object here so that the
        // fields can be added by name.
        if (!fields.is_object()) fields = json::object();
        // A fresh rid marks a new command. Repeating an old one would ask for the stored reply
        // instead, as the resend test below does on purpose.
        fields["rid"] = nextRid();
        return postData(
            "/nestora_mobile/index.php",
            WireCodec::sealCommand(act, fields,
                                   {std::string("vkm"), userId, static_cast<std::uint32_t>(now.load())}, key)
                .data);
    }
    // Reads the reply the store kept for one command, or nothing when the player or the command is
    // unknown. The store files the player under "vk", although commands on the wire say "vkm".
    std::optional<AppliedCommand> storedReply(const std::string& userId, std::int64_t rid) {
        return storage->transact([&](StorageTransaction& tx) {
            auto player = tx.findPlayerByNetwork("vk", userId);
            return player ? tx.findAppliedCommand(player->id, rid) : std::nullopt;
        });
    }
};

// Logs in once, then sends the same purchase under five different keys. Only the key issued by
// that login may get an answer and spend money.
TEST_P(LoginProofTest, TheFirstLoginIssuesAKeyThatSignsEveryLaterCommand) {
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
        // Each attempt has its own rid, so the accepted purchase at the end cannot be confused
        // with one of the refused attempts before it.
        json fields = {{"rid", nextRid()}, {"booster_id", 1}, {"key", "pack_1"}};
        SealedCommand sealed =
            WireCodec::sealCommand("buy_booster", fields, {std::string("vkm"), "101", 1}, c.key);
        Sent sent = postData("/nestora_mobile/index.php", sealed.data);
        // A wrong signature is still answered with status 200, but with an empty body. The body
        // therefore tells accepted from refused, not the status.
        EXPECT_EQ(sent.status, 200) << c.what;
        EXPECT_EQ(!sent.body.empty(), c.accepted) << c.what;
        if (c.accepted) {
            EXPECT_FALSE(sent.reply.contains("error")) << sent.reply.dump();
            EXPECT_LT(sent.reply["user"]["money"], first.reply["user"]["money"])
                << "charged, by the owner only";
        }
    }
    EXPECT_TRUE(logged("wrong signature on \"buy_booster\" of vk:101 from 127.0.0.1"));
    // The key must appear in no log line, neither in those about issuing it nor in those about
    // refused signatures.
    for (const auto& line : log_.all()) EXPECT_EQ(line.find(secret), std::string::npos) << line;
}

TEST_P(LoginProofTest, AReinstallOnTheSameMachineGetsItsKeyAgainAndANewDeviceIsRefused) {
    const std::string secret =
        send("101", "auth", {{"loc_prog", json({{"c", 500}, {"l", json::array()}}).dump()}})
            .reply["auth_key"];
    // The balance after a purchase serves as the marker: it has to survive both the reinstall and
    // the stranger's attempt to push 99999 in its place.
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

TEST_P(LoginProofTest, ANewDeviceIsTakenOnlyWithTheNetworksOwnProofOfTheId) {
    struct Case {
        const char* what;
        std::string network;  // of the player and the proof
        std::string proof;    // `soc_auth_key` of the new device's login, "" for none
        bool accepted;
        const char* line;  // logged
    };
    const std::string user = "101";
    // The network column holds the wire name, and the log shows the short one: "vkm" appears as vk
    // and "mmm" as mm. The Mail.ru case therefore concerns a different player, although the id is
    // 101 as well.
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
        // Back to the usual device, so that the login below comes from a machine the player may
        // already be bound to, not from one of the new machines.
        deviceKey = kDeviceKey;
        // A machine name of its own for each case, so that none can profit from a device bound in
        // another one.
        const std::string machine = std::string("new-machine-") + c.what;
        // Makes sure the player exists and has a key before the new machine tries. The attempt is
        // then judged as a new device and not as the first login of an unseen id.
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
    // A valid proof opens the id to any device, so it must stay out of the log just like the
    // application's secret.
    for (const auto& line : log_.all()) {
        EXPECT_EQ(line.find(kVkSecret), std::string::npos) << line;
        EXPECT_EQ(line.find(networkLoginProof(kVkApp, user, kVkSecret)), std::string::npos) << line;
    }
}

TEST_P(LoginProofTest, AStoredLoginReplyNeverHoldsTheKey) {
    const std::int64_t rid = nextRid();
    Sent first = send("101", "auth", {}, rid);
    const std::string secret = first.reply["auth_key"];
    auto stored = storedReply("101", rid);
    ASSERT_TRUE(stored);
    // The stored reply is kept without the key, so reading the store's replies does not reveal it.
    EXPECT_EQ(stored->reply.find(secret), std::string::npos);
    // The resend of the login proves itself again and gets the key with the stored reply.
    json fields = {{"rid", rid}, {"device_key", deviceKey}};
    Sent resent = postData(
        "/nestora_mobile/index.php",
        WireCodec::sealCommand("auth", fields,
                               {std::string("vkm"), "101", static_cast<std::uint32_t>(now.load())}, deviceKey)
            .data);
    // Equal bodies show that the key was put back into the stored reply, giving the client exactly
    // what it missed the first time.
    EXPECT_EQ(resent.body, first.body);
}

TEST_P(LoginProofTest, APlayerFromBeforeTheProofGetsAKeyAtItsNextLogin) {
    // Creates the player directly in the store and sets no login secret, which is the state of a
    // player who never went through a login with a key.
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

// The first login of an id nobody used yet, by what the server can check of its network.
class FirstLoginTest : public LoginProofTest {
protected:
    // The servers again, on the same store, with other settings.
    void restartWith(GameSettings next) {
        // The servers are released before the storage they work on, and start then builds
        // everything anew from the new settings. The settings come by value, so a caller may pass
        // the fixture's own member, as the tests below do.
        TearDown();
        front.reset();
        game.reset();
        mob.reset();
        storage.reset();
        settings = std::move(next);
        start();
    }
    // The log line with the player's id in place of "ID".
    static std::string lineOf(std::string line, const std::string& id) {
        // Replaces the first "ID" only, so "vk:ID" with 501 becomes "vk:501"; the lower-case "id"
        // in the messages stays as it is. The line must contain "ID", because replace throws when
        // find returns npos.
        return line.replace(line.find("ID"), 2, id);
    }
};

// Crosses three conditions: whether the server can check VK, whether VK is named in
// unprovenNetworks, and what proof the login carries. The allowance for unproven networks counts
// only where no application is configured; once one is, a valid proof is required regardless.
TEST_P(FirstLoginTest, AnUnseenNetworkIdIsTakenOnlyWithAProofWhereTheNetworkCanBeChecked) {
    struct Case {
        const char* what;
        bool vkApp;         // the server knows the VK application
        bool unprovenVk;    // "unproven_networks" names "vk"
        const char* proof;  // "": none, "good", "forged"
        bool taken;
        const char* line;
    };
    const std::vector<Case> cases = {
        {"checkable, proved", true, false, "good", true, "login key issued to vk:ID, proved by the network"},
        {"checkable, no proof", true, false, "", false,
         "first login of vk:ID refused: the network's proof of the id is missing or does not hold"},
        {"checkable, forged proof", true, false, "forged", false,
         "login of vk:ID carries a network proof that does not hold"},
        {"checkable, no proof, unproven_networks set", true, true, "", false,
         "first login of vk:ID refused: the network's proof"},
        {"not checkable, unproven_networks empty", false, false, "", false,
         "first login of vk:ID refused: no application of that network is configured to prove the id, and "
         "\"unproven_networks\" does not name it"},
        {"not checkable, unproven_networks set", false, true, "", true, "login key issued to vk:ID"},
        {"not checkable, unproven_networks set, a proof it cannot check", false, true, "good", true,
         "login of vk:ID carries a network proof, but no application of that network is configured"},
    };
    // Raised before use, so the cases get the ids 501 to 507. The store survives the restarts, and
    // a repeated id would no longer be a first login.
    int player = 500;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string id = std::to_string(++player);
        // Starts from defaults, so that neither the fixture's VK application nor the previous
        // case's settings carry over.
        settings = GameSettings{};
        if (c.vkApp) {
            settings.vkAppId = kVkApp;
            settings.vkAppSecret = kVkSecret;
        }
        if (c.unprovenVk) settings.unprovenNetworks = {"vk"};
        restartWith(settings);
        json fields = {{"device_key", deviceKey}};
        // The "good" proof is made with the true secret even when the server has no application
        // configured. In the last case it is thus a correct proof that cannot be checked, and the
        // login succeeds through unprovenNetworks alone.
        const std::string proof = std::string(c.proof) == "good" ? networkLoginProof(kVkApp, id, kVkSecret)
                                  : std::string(c.proof) == "forged" ? networkLoginProof(kVkApp, id, "guess")
                                                                     : std::string();
        if (!proof.empty()) fields["soc_auth_key"] = proof;
        const Sent login = send(id, "auth", fields, std::nullopt, deviceKey);
        EXPECT_TRUE(logged(lineOf(c.line, id)));
        EXPECT_EQ(login.reply.contains("auth_key"), c.taken) << login.reply.value("error", "");
        if (!c.taken) {
            EXPECT_EQ(login.reply, json({{"error", "login_refused"}}));
            // Asks the store itself, because the reply cannot show whether the refused login
            // created a player on the way.
            const bool stored = storage->transact(
                [&](StorageTransaction& tx) { return tx.findPlayerByNetwork("vk", id).has_value(); });
            EXPECT_FALSE(stored) << "a refused login leaves no player behind";
        }
    }
}

TEST_P(FirstLoginTest, AModeratorIdIsNeverTakenWithoutTheNetworksProof) {
    struct Case {
        const char* what;
        bool vkApp;
        bool proved;
        bool taken;
        const char* line;
    };
    const std::vector<Case> cases = {
        {"no application, no proof (unproven_networks names vk)", false, false, false,
         "first login of vk:ID refused: a moderator id is taken only with the network's proof, and no "
         "application of that network is configured to check one"},
        {"an application, no proof", true, false, false,
         "first login of vk:ID refused: a moderator id is taken only with the network's proof"},
        {"an application and its proof", true, true, true,
         "login key issued to vk:ID, proved by the network"},
    };
    int player = 500;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string id = std::to_string(++player);
        settings = GameSettings{};
        settings.moderators = {"vk:" + id};
        // Names vk in all three cases, to show that the allowance for unproven networks does not
        // extend to a moderator's id.
        settings.unprovenNetworks = {"vk"};
        if (c.vkApp) {
            settings.vkAppId = kVkApp;
            settings.vkAppSecret = kVkSecret;
        }
        restartWith(settings);
        json fields = {{"device_key", deviceKey}};
        if (c.proved) fields["soc_auth_key"] = networkLoginProof(kVkApp, id, kVkSecret);
        const Sent login = send(id, "auth", fields, std::nullopt, deviceKey);
        EXPECT_TRUE(logged(lineOf(c.line, id)));
        // Stops the test on a mismatch, since the command below depends on a key having been
        // issued or not.
        ASSERT_EQ(login.reply.contains("auth_key"), c.taken) << login.reply.value("error", "");
        if (!c.taken) continue;
        // Proves that the rights came with the key: a moderator's debug_money leaves at least
        // 5000000 on the balance.
        const Sent money = send(id, "debug_money");
        EXPECT_GE(money.reply["user"]["money"].get<std::int64_t>(), 5000000) << money.reply.dump();
    }
}

TEST_P(LoginProofTest, TheOwnersProofLocksOutWhoeverTookTheIdFirst) {
    // A server that took VK ids unproven before the operator configured the application (or a
    // data folder from before first logins needed the proof): a stranger took vk:700.
    storage->transaction([&](StorageTransaction& tx) {
        // Builds the stranger's state by hand: a known key and one device bound without a proof,
        // which is what the final false records. The store holds the hash of a device key, so the
        // name is hashed here while the login below sends it plain.
        const PlayerRecord squatted = tx.findOrCreatePlayerByNetwork("vk", "700", now);
        tx.setLoginSecret(squatted.id, "0123456789abcdef0123456789abcdef");
        tx.bindDeviceKey(squatted.id, sha256Hex("squatter-machine"), now, false);
    });
    const Sent squat = loginFrom("700", "squatter-machine");
    ASSERT_TRUE(squat.reply.contains("auth_key")) << "a device bound before keeps logging in";
    const std::string squatterKey = squat.reply["auth_key"];
    // A non-empty body means the signature held: until the owner appears, the stranger plays like
    // any other player.
    ASSERT_EQ(
        signedAs("700", squatterKey, "buy_booster", {{"booster_id", 1}, {"key", "pack_1"}}).body.empty(),
        false);

    // The first valid proof outranks bindings made without one. It removes them, binds the owner's
    // phone and replaces the key, because the old key is known to the stranger and would go on
    // signing commands.
    const Sent owner = loginFrom("700", "owner-phone", json::object(), vkProof("700"));
    ASSERT_TRUE(owner.reply.contains("auth_key")) << owner.reply.dump();
    const std::string ownerKey = owner.reply["auth_key"];
    EXPECT_NE(ownerKey, squatterKey) << "a new key for the owner";
    EXPECT_TRUE(
        logged("login of vk:700 proved by the network: 1 device keys bound without a proof unbound, a new "
               "login key issued"));
    // Taken after the stranger's accepted purchase, so this is the state the owner takes over. The
    // attempts below must not change it.
    const json coins = owner.reply["user"]["money"];

    // The squatter: its key signs nothing any more, its machine logs in no more.
    EXPECT_EQ(signedAs("700", squatterKey, "buy_booster", {{"booster_id", 1}, {"key", "pack_1"}}).body, "");
    EXPECT_EQ(signedAs("700", squatterKey, "debug_money").body, "");
    EXPECT_EQ(loginFrom("700", "squatter-machine").reply, json({{"error", "login_refused"}}));
    const Sent after = signedAs("700", ownerKey, "refresh_money");
    EXPECT_EQ(after.reply["user"]["money"], coins) << "the owner's coins are intact";

    // The owner's second device, proved too: bound with the same key, the first device keeps it.
    const Sent tablet = loginFrom("700", "owner-tablet", json::object(), vkProof("700"));
    EXPECT_EQ(tablet.reply["auth_key"], ownerKey);
    EXPECT_TRUE(logged("login key issued to vk:700 on a new device, proved by the network"));
    EXPECT_FALSE(signedAs("700", ownerKey, "refresh_money").body.empty());
    // A reinstall on either, without the proof: its bound device key gets the key again.
    for (const char* machine : {"owner-phone", "owner-tablet"})
        EXPECT_EQ(loginFrom("700", machine).reply["auth_key"], ownerKey) << machine;
}

// An ordinary id taken without proof keeps working until its owner proves it, as the test above
// shows. A moderator's id gets no such grace: both its old key and its bound device are refused at
// once.
TEST_P(FirstLoginTest, AModeratorKeyIssuedWithoutAProofKeepsNoRights) {
    // Taken on a server from before moderator ids needed the proof.
    GameSettings withModerator = settings;
    // Only the moderator list is added to a copy of the current settings, so the fixture's VK
    // application stays configured and can check the proof at the end.
    withModerator.moderators = {"vk:800"};
    restartWith(withModerator);
    storage->transaction([&](StorageTransaction& tx) {
        // Written after the restart, through the new storage object, since restartWith releases
        // the earlier one. The binding is again marked as made without a proof.
        const PlayerRecord squatted = tx.findOrCreatePlayerByNetwork("vk", "800", now);
        tx.setLoginSecret(squatted.id, "0123456789abcdef0123456789abcdef");
        tx.bindDeviceKey(squatted.id, sha256Hex("squatter-machine"), now, false);
    });
    EXPECT_EQ(signedAs("800", "0123456789abcdef0123456789abcdef", "debug_money").body, "");
    EXPECT_TRUE(
        logged("command of moderator vk:800 refused: its key was issued without the network's proof"));
    EXPECT_EQ(loginFrom("800", "squatter-machine").reply, json({{"error", "login_refused"}}));
    EXPECT_TRUE(
        logged("login of moderator vk:800 refused: its device was bound without the network's proof"));
    // The moderator proves the id: taken, with the rights.
    const Sent moderator = loginFrom("800", "moderator-phone", json::object(), vkProof("800"));
    ASSERT_TRUE(moderator.reply.contains("auth_key")) << moderator.reply.dump();
    const Sent money = signedAs("800", moderator.reply["auth_key"], "debug_money");
    EXPECT_GE(money.reply["user"]["money"].get<std::int64_t>(), 5000000) << money.reply.dump();
}

// Runs the suite once for each store in eachStore(). Parameters belong to a suite by name, so the
// derived fixture needs its own line and does not repeat the tests of its base.
INSTANTIATE_TEST_SUITE_P(Stores, LoginProofTest, eachStore(), storeName);
INSTANTIATE_TEST_SUITE_P(Stores, FirstLoginTest, eachStore(), storeName);

}  // namespace
}  // namespace nestora::server::test

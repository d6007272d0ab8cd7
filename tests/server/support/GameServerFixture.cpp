/*
 * Runs game and mob servers in-process on loopback and plays the client against them. Settings,
 * figures and the store are fixed when the servers start, so a test changes them beforehand. A
 * command is signed with a key, posted over HTTP and decoded into a `Sent`. Login replies and
 * direct store writes both feed one cache of signing keys, which later commands draw on. Moving
 * the shared clock changes the time for servers and client alike.
 */
#include "tests/server/support/GameServerFixture.h"

#include "protocol/NetworkLoginProof.h"
#include "protocol/WireCodec.h"
#include "server/game/LoginProof.h"

#include <fstream>

namespace nestora::server::test {

void GameServerFixture::SetUp() {
    settings.vkAppId = kVkApp;
    settings.vkAppSecret = kVkSecret;
    settings.unprovenNetworks = {"ok", "mm"};
}

// The store is made here, ahead of `start()`, so an unavailable one skips the test before any
// server runs. `start()` then keeps it, as it makes a store only when there is none.
void GameServerOnEachStore::SetUp() {
    GameServerFixture::SetUp();
    storeKind = GetParam();
    testStore = std::make_unique<TestStore>(storeKind, tmp / "data");
    if (!testStore->available()) GTEST_SKIP() << testStore->whyNot();
}

void GameServerFixture::start() {
    LogFn log = log_.writer();
    if (!testStore) testStore = std::make_unique<TestStore>(storeKind, tmp / "data");
    storage = testStore->open();
    // Wrapping comes before registration because the servers are handed a reference to whatever
    // `storage` holds then.
    if (wrapStore) storage = wrapStore(std::move(storage));
    front = std::make_unique<HttpFront>(log);
    std::string error;
    std::filesystem::path figures =
        std::filesystem::path(NESTORA_SOURCE_DIR) / "content" / "data" / "figures";
    // Overrides go into a full copy under the temporary directory, so the source tree stays
    // unchanged. Each output stream is a temporary, closed at the end of its statement, so the
    // files are complete before the tables load.
    if (!figureOverrides.empty()) {
        const auto copy = tmp / "figures";
        std::filesystem::create_directories(copy);
        std::filesystem::copy(
            figures, copy,
            std::filesystem::copy_options::overwrite_existing | std::filesystem::copy_options::recursive);
        for (const auto& [name, value] : figureOverrides)
            std::ofstream(copy / (name + ".json")) << value.dump();
        figures = copy;
    }
    auto tables = GameTables::load(figures, error);
    ASSERT_TRUE(tables) << error;
    NowFn clock = [this] { return now.load(); };
    game = registerGameServer(*front, *storage, std::move(*tables), settings, log, clock);
    mob = registerMobServer(*front, *storage, settings, tmp / "data", log, clock);
    // Port 0 lets the system choose a free port; `client()` asks the front which one it got.
    ASSERT_GT(front->start("127.0.0.1", 0), 0);
}

// The fronts stop before the members are destroyed. `log_` is declared last and so goes first,
// while running server threads could still write to it. Either front may be null, as after a
// skipped test.
void GameServerFixture::TearDown() {
    if (secondFront) secondFront->stop();
    if (front) front->stop();
}

namespace {
// Being per thread, it lets test threads address different instances at once.
thread_local int sendingVia = 0;  // the instance this thread's commands go to
}  // namespace

void GameServerFixture::startSecondInstance() {
    LogFn log = log_.writer();
    secondStorage = testStore->open();
    secondFront = std::make_unique<HttpFront>(log);
    std::string error;
    auto tables =
        GameTables::load(std::filesystem::path(NESTORA_SOURCE_DIR) / "content" / "data" / "figures", error);
    ASSERT_TRUE(tables) << error;
    NowFn clock = [this] { return now.load(); };
    secondGame = registerGameServer(*secondFront, *secondStorage, std::move(*tables), settings, log, clock);
    ASSERT_GT(secondFront->start("127.0.0.1", 0), 0);
}

Sent GameServerFixture::sendVia(int instance, const std::string& userId, const std::string& act,
                                nlohmann::json fields, std::int64_t rid) {
    sendingVia = instance;
    Sent sent = send(userId, act, std::move(fields), rid);
    sendingVia = 0;
    return sent;
}

std::unique_ptr<httplib::Client> GameServerFixture::client() {
    auto c =
        std::make_unique<httplib::Client>("127.0.0.1", sendingVia == 1 ? secondFront->port() : front->port());
    c->set_read_timeout(10, 0);
    return c;
}

namespace {
// Without an HTTP response the status stays 0 and the reply null. Parsing has exceptions turned
// off, so malformed JSON also leaves the reply null, with status and body kept.
Sent readAnswer(const httplib::Result& res) {
    Sent sent;
    if (!res) return sent;
    sent.status = res->status;
    sent.body = res->body;
    nlohmann::json parsed = nlohmann::json::parse(WireCodec::decodeReply(res->body), nullptr, false);
    if (parsed.is_object()) sent.reply = parsed;
    return sent;
}
}  // namespace

Sent GameServerFixture::postData(const std::string& path, const std::string& data) {
    httplib::Params params{{"data", data}};
    return readAnswer(client()->Post(path, params));
}

std::string GameServerFixture::secretOf(const std::string& userId) {
    const std::string social = WireCodec::socialField(network).get<std::string>();
    std::string& secret = secrets_[social + ":" + userId];
    // An empty entry means no key is known yet. A secret already in the store wins over the new
    // one; otherwise the new one is stored and the device key bound by its SHA-256. Player 42 on
    // "vkm" is cached under "vk:42".
    if (secret.empty()) {
        secret = newLoginSecret();
        storage->transaction([&](StorageTransaction& tx) {
            const PlayerRecord player = tx.findOrCreatePlayerByNetwork(social, userId, now.load());
            if (player.loginSecret) {
                secret = *player.loginSecret;
                return;
            }
            tx.setLoginSecret(player.id, secret);
            tx.bindDeviceKey(player.id, sha256Hex(deviceKey), now.load(), true);
        });
    }
    return secret;
}

void GameServerFixture::setCoins(const std::string& userId, std::int64_t coins) {
    const std::string social = WireCodec::socialField(network).get<std::string>();
    storage->transaction([&](StorageTransaction& tx) {
        const PlayerRecord player = tx.findOrCreatePlayerByNetwork(social, userId, now.load());
        PlayerState state = tx.loadState(player.id);
        state.user["money"] = coins;
        tx.saveState(player.id, std::move(state), now.load());
    });
}

Sent GameServerFixture::send(const std::string& userId, const std::string& act, nlohmann::json fields,
                             std::optional<std::int64_t> rid, const std::string& key) {
    if (!fields.is_object()) fields = nlohmann::json::object();
    fields["rid"] = rid ? *rid : nextRid();
    // An explicit `key` turns off all login handling, even for "auth": no device key, proof or
    // kept reply key.
    const bool login = key.empty() && act == "auth";
    const std::string social = WireCodec::socialField(network).get<std::string>();
    if (login) {
        fields["device_key"] = deviceKey;
        const auto app = settings.networkApp(social);
        // A proof the test supplied is left as it is, so a wrong one can be sent.
        if (proveLogins && app && !fields.contains("soc_auth_key"))
            fields["soc_auth_key"] = networkLoginProof(app->appId, userId, app->appSecret);
    }
    // A login never reaches `secretOf`, which would create the player in the store before the
    // server saw the login.
    const std::string signingKey = !key.empty() ? key : login ? deviceKey : secretOf(userId);
    // With the clock at 1767225600 and `sentAgo` 30, the command says 1767225570.
    EnvelopeIdentity identity{network, userId, static_cast<std::uint32_t>(now.load() - sentAgo)};
    SealedCommand sealed = WireCodec::sealCommand(act, fields, identity, signingKey);
    Sent sent = postData("/nestora_mobile/index.php", sealed.data);
    if (login && sent.reply.is_object() && sent.reply.contains("auth_key")) {
        secrets_[social + ":" + userId] = sent.reply["auth_key"].get<std::string>();
    }
    return sent;
}

Sent GameServerFixture::sendMob(const std::string& act, nlohmann::json fields, const std::string& key) {
    fields["pl"] = "ios";
    fields["isint"] = 0;
    fields["act"] = act;
    const std::string signingKey = key.empty() ? deviceKey : key;
    fields["device_key"] = signingKey;
    // The signature comes last so that it covers the fields set above; one added later would be
    // unsigned.
    fields["sig"] = WireCodec::calcRequestSig(fields, signingKey);
    return postData("/nestora_mob_server/index.php", WireCodec::encodeRecord(fields));
}

bool GameServerFixture::logged(const std::string& part) {
    return log_.contains(part);
}

}  // namespace nestora::server::test

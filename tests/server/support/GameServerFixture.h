#pragma once
// A loopback game and mob server over a fresh store, with a clock the test moves, and a
// client that sends commands exactly as the game does.

#include <gtest/gtest.h>
#include <httplib.h>
#include <nlohmann/json.hpp>

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "server/game/GameServer.h"
#include "server/mob/MobServer.h"
#include "server/storage/Storage.h"
#include "tests/server/support/LogLines.h"
#include "tests/server/support/TestStores.h"
#include "tests/support/TempDir.h"

namespace nestora::server::test {

/// What the server answered to one command.
struct Sent {
    int status = 0;
    std::string body;      ///< the raw body (Base64)
    nlohmann::json reply;  ///< the decoded reply, null when the body is not a JSON object
};

class GameServerFixture : public ::testing::Test {
public:
    /// The device key the fixture's logins carry.
    static constexpr const char* kDeviceKey = "test-device-key";
    static constexpr std::int64_t kStart = 1767225600;  // 2026-01-01 00:00:00 UTC

    void SetUp() override;
    void TearDown() override;
    /// Settings of the servers; tests change them before `start()`. By default the servers know
    /// a VK application (`kVkApp`), whose proof the fixture's VK logins carry, and take first
    /// logins of the other networks unproven.
    GameSettings settings;
    static constexpr const char* kVkApp = "7001";
    static constexpr const char* kVkSecret = "vk-app-secret-of-the-test";
    /// False: logins carry no network proof.
    bool proveLogins = true;
    /// Figures files ("dailyBonuses", ...) replaced for this test before `start()`; the others
    /// are the client's own.
    std::map<std::string, nlohmann::json> figureOverrides;
    void start();

    /// The network code the client's commands carry ("vkm": the server sees "vk").
    std::string network = "vkm";
    /// Seconds before the server's clock that the next commands' `time` says they were sent.
    std::int64_t sentAgo = 0;
    /// Signs and posts a command of player `userId` in `network` with a request id. Without
    /// a `key`, a login is signed with `deviceKey` (which it carries), carries the network's
    /// proof (`proveLogins`, when the settings know the network's application) and keeps the
    /// key the reply hands out; other commands are signed with the player's key (`secretOf`).
    Sent send(const std::string& userId, const std::string& act,
              nlohmann::json fields = nlohmann::json::object(),
              std::optional<std::int64_t> rid = std::nullopt, const std::string& key = {});
    /// The player's signing key: the one a login handed out, else one the fixture binds in
    /// the store (a player who logged in before the test).
    std::string secretOf(const std::string& userId);
    /// Sets a registered player's coins in the store (as if earned before the test).
    void setCoins(const std::string& userId, std::int64_t coins);
    /// The device key of the fixture's logins.
    std::string deviceKey = kDeviceKey;
    /// Posts a form field `data` as it stands.
    Sent postData(const std::string& path, const std::string& data);
    /// Posts a mob-server command carrying the device key (`deviceKey` unless one is given)
    /// and signed with it.
    Sent sendMob(const std::string& act, nlohmann::json fields, const std::string& key = {});
    /// The next request id (unique for each command of a test).
    std::int64_t nextRid() { return ++rid_; }

    /// Starts a second instance of the servers on another connection to the same store (a
    /// second process, as far as the store can tell), after `start()`.
    void startSecondInstance();
    /// `send` through the instance numbered `instance` (0 the first, 1 the second).
    Sent sendVia(int instance, const std::string& userId, const std::string& act, nlohmann::json fields,
                 std::int64_t rid);

    bool logged(const std::string& part);
    std::unique_ptr<httplib::Client> client();

    nestora::test::TempDir tmp;
    std::atomic<std::int64_t> now{kStart};
    /// The store the servers use: SQLite unless a test runs on each store.
    StoreKind storeKind = StoreKind::Sqlite;
    std::unique_ptr<TestStore> testStore;
    /// Set before `start()`: what the servers get in place of the store opened for them.
    std::function<std::unique_ptr<Storage>(std::unique_ptr<Storage>)> wrapStore;
    std::unique_ptr<Storage> storage;
    std::unique_ptr<HttpFront> front;
    std::shared_ptr<GameServer> game;
    std::shared_ptr<MobServer> mob;
    std::unique_ptr<Storage> secondStorage;
    std::unique_ptr<HttpFront> secondFront;
    std::shared_ptr<GameServer> secondGame;
    LogLines log_;

private:
    std::int64_t rid_ = 0;
    std::map<std::string, std::string> secrets_;  ///< "network:id" -> signing key
};

/// The fixture run once on each store: its tests are TEST_P, instantiated with `eachStore()`.
class GameServerOnEachStore : public GameServerFixture, public ::testing::WithParamInterface<StoreKind> {
protected:
    void SetUp() override;
};

}  // namespace nestora::server::test

#pragma once
// The game server's command page: signed commands in, Base64 replies out.

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "server/game/GameSettings.h"
#include "server/game/GameTables.h"
#include "server/game/LoginProof.h"
#include "server/http/HttpFront.h"
#include "server/mob/RateLimiter.h"
#include "server/storage/Storage.h"

namespace nestora::server {

/// Seconds since 1970; tests pass their own.
using NowFn = std::function<std::int64_t()>;
/// The system clock in whole seconds.
std::int64_t systemNow();

/// An HTTP answer of the command page.
struct GameAnswer {
    int status = 200;
    std::string body;
};

/// Who sent a command and which one it is: what deciding "applied already?" needs.
struct CommandIdentity {
    std::string network;  ///< the `social` field
    std::string userId;   ///< the `user_id` field
    std::string sig;
    std::string act;
    std::optional<std::int64_t> rid;
    std::int64_t now = 0;
    std::string device;  ///< the `udid` field, empty when the command names none

    /// The key the command is applied once under; valid when it has a request id.
    RequestKey requestKey() const { return RequestKey(rid.value_or(0), device); }
};

/// Reads one command (the form field `data`), checks its signature with the player's login
/// proof (`LoginProof`), applies it once per
/// (player, device, `rid`) in one storage transaction and answers with the reply record. Commands are
/// limited per address and per player (HTTP 429 with an empty body beyond, which the client
/// resends later).
class GameServer {
public:
    GameServer(Storage& storage, GameTables tables, GameSettings settings, LogFn log, NowFn now = systemNow);

    /// Hears a command's answer, once.
    using AnswerFn = std::function<void(GameAnswer)>;

    /// Takes one command and answers it through `answer`: at once when the command needs no
    /// store, else once the store has its outcome on the disk (from the store's completion
    /// runner), holding no thread meanwhile.
    void handle(const std::string& data, const std::string& remoteAddress, AnswerFn answer);
    /// The same, waiting for the answer (never on a thread the store's completions need).
    GameAnswer handle(const std::string& data, const std::string& remoteAddress);

    const GameSettings& settings() const { return settings_; }

private:
    /// Hears a command's reply body, or the failure that kept it from being stored.
    using BodyDone = std::function<void(std::exception_ptr, std::string)>;

    GameAnswer malformed(const std::string& why, const std::string& remoteAddress);
    /// False (and a log line at the first refusal of a window) when the key is over its limit.
    bool withinLimit(const std::string& key, int limit, std::int64_t now, const std::string& remoteAddress);
    /// `snapshot` is the player as the store's memory held it when the command came, if it did.
    void apply(std::shared_ptr<const nlohmann::json> command, const std::string& act,
               std::optional<std::int64_t> rid, std::optional<StateSnapshot> snapshot, BodyDone done);
    /// The command run on a snapshot of its player, its result written when the state is still
    /// the snapshot's; run inside a transaction instead when that cannot be.
    void applyOnSnapshot(std::shared_ptr<const nlohmann::json> command,
                         std::shared_ptr<const CommandIdentity> who, const StateSnapshot& snapshot,
                         BodyDone done);
    void applyInStore(const std::shared_ptr<const nlohmann::json>& command,
                      const std::shared_ptr<const CommandIdentity>& who, BodyDone done);
    /// Records the reply of a command that has a request id; `packed` is the body already
    /// packed for the store, or empty. The store keeps `body` itself, not a copy.
    static void recordReply(StorageTransaction& tx, std::int64_t playerId, const CommandIdentity& who,
                            std::shared_ptr<const std::string> body, std::string packed = {});

    Storage& storage_;
    GameTables tables_;
    GameSettings settings_;
    LogFn log_;
    NowFn now_;
    RateLimiter perMinute_{60};
    RateLimiter perHour_{3600};  ///< what handlers limit by the hour (messages to friends)
    LoginProof loginProof_;
};

/// Registers POST ".../nestora_mobile/index.php" on the front. The server object lives as
/// long as the routes.
std::shared_ptr<GameServer> registerGameServer(HttpFront& front, Storage& storage, GameTables tables,
                                               GameSettings settings, LogFn log, NowFn now = systemNow);

}  // namespace nestora::server

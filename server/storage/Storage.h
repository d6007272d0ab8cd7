#pragma once
// The server's durable store, behind an interface so that another database can take its place.

#include "server/storage/StateGroups.h"
#include "server/storage/StorageRecords.h"
#include "server/storage/WindowCounter.h"

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace nestora::server {

/// What a command may do inside its transaction. Valid only during the `Storage::transaction`
/// call that handed it out. Every operation throws `StorageError` on failure.
class StorageTransaction {
public:
    virtual ~StorageTransaction() = default;

    /// The player of this network id, created with the given time when there is none yet.
    virtual PlayerRecord findOrCreatePlayerByNetwork(std::string_view network, std::string_view networkUserId,
                                                     std::int64_t now) = 0;
    /// The device's player without a network, created when there is none yet.
    virtual PlayerRecord findOrCreatePlayerByDevice(std::string_view deviceId, std::int64_t now) = 0;
    virtual std::optional<PlayerRecord> findPlayerByNetwork(std::string_view network,
                                                            std::string_view networkUserId) = 0;
    virtual std::optional<PlayerRecord> findPlayer(std::int64_t playerId) = 0;
    /// Records the device and achievements ids a player last came from.
    virtual void setPlayerDevice(std::int64_t playerId, std::optional<std::string_view> deviceId,
                                 std::optional<std::string_view> achievementsId) = 0;

    /// Sets the player's signing key (the first login with the proof).
    virtual void setLoginSecret(std::int64_t playerId, std::string_view secret) = 0;
    /// Whether the device key of this hash logged in as the player before, and how.
    virtual DeviceKeyBinding deviceKeyBinding(std::int64_t playerId, std::string_view keyHash) = 0;
    /// Binds a device key (by its hash) to the player, `proved` when the network's proof of the
    /// id came with it; binding it again only ever adds the proof.
    virtual void bindDeviceKey(std::int64_t playerId, std::string_view keyHash, std::int64_t now,
                               bool proved) = 0;
    /// Unbinds the player's device keys that no network proof came with; their count.
    virtual int unbindUnprovedDeviceKeys(std::int64_t playerId) = 0;
    /// True when the player has device keys and every one came with the network's proof: the
    /// player's key was issued on a proved login.
    virtual bool onlyProvedDeviceKeys(std::int64_t playerId) = 0;

    /// The player's state; groups never saved read as empty objects.
    virtual PlayerState loadState(std::int64_t playerId) = 0;
    virtual void saveState(std::int64_t playerId, PlayerState state, std::int64_t now) = 0;
    /// Saves a state prepared from the snapshot of `baseVersion` (`Storage::snapshot`), only
    /// when the player's state is still that one: false, and nothing written, when it changed
    /// since. The saved state may be moved out of `state`; the caller disposes of the rest.
    virtual bool savePreparedState(std::int64_t playerId, std::uint64_t baseVersion, PreparedState& state,
                                   std::int64_t now) = 0;

    /// The command of this player with this request key, when one was applied.
    virtual std::optional<AppliedCommand> findAppliedCommand(std::int64_t playerId,
                                                             const RequestKey& key) = 0;
    /// Marks the command applied with its reply. A second record of the same key throws.
    virtual void recordAppliedCommand(std::int64_t playerId, const RequestKey& key,
                                      const AppliedCommand& command) = 0;
    /// Drops records of commands applied before the given time, any player's (no client resends
    /// that late): the oldest first, and at most a batch in one call, so that a call costs
    /// little; called now and then, the calls keep up with the commands.
    virtual void forgetAppliedCommandsBefore(std::int64_t time) = 0;

    virtual std::optional<MobProgress> findMobProgressByDevice(std::string_view deviceId) = 0;
    /// The latest progress saved under the achievements id, from any device.
    virtual std::optional<MobProgress> findMobProgressByAchievements(std::string_view achievementsId) = 0;
    /// Stores the device's progress, replacing what the device had.
    virtual void saveMobProgress(const MobProgress& progress) = 0;

    /// Stores a push registration, replacing an earlier one of the same token.
    virtual void savePushToken(const PushToken& token) = 0;
    virtual std::vector<PushToken> pushTokensOf(std::string_view network, std::string_view networkUserId) = 0;

    /// Adds a bug-report file; false (and nothing changed) when the name is taken already.
    virtual bool addBugReport(const BugReportFile& file) = 0;
    virtual std::optional<BugReportFile> findBugReport(std::string_view name) = 0;
    /// The bytes of every bug report the index holds.
    virtual std::int64_t bugReportBytes() = 0;
    /// Takes the oldest bug report out of the index (its file is the caller's to delete).
    virtual std::optional<BugReportFile> takeOldestBugReport() = 0;
};

/// A player's state as the store last wrote it, read without a transaction. `version` names
/// that state: a save prepared from it goes through only while it is still the current one.
struct StateSnapshot {
    PlayerRecord player;
    std::shared_ptr<const PlayerState> state;
    std::uint64_t version = 0;
    /// The request key of the player's command recorded last, when known: a hint that a
    /// command carrying it again is a resend (the store's look-up decides).
    std::optional<RequestKey> lastRequest;
    /// The reply recorded for `lastRequest` and that command's signature, once the reply is on the
    /// disk (empty while its commit is still under way, or when the store keeps no copy): a
    /// resend carrying the same signature may be answered with it without a transaction.
    std::shared_ptr<const std::string> lastReply;
    std::string lastSig;
};

/// Hears how a queued transaction ended: null once its commit is durable, else its failure.
using TransactionDone = std::function<void(std::exception_ptr)>;

/// The durable store: one transaction per command, committed when the work returns and
/// rolled back when it throws.
class Storage {
public:
    virtual ~Storage() = default;

    /// The player of this network id and their state, when the store holds both in memory
    /// (none otherwise: the caller takes a transaction instead). Callable from any thread
    /// without waiting for a transaction; what it shows may include work whose commit is
    /// still under way, so it is only a base for a `savePreparedState`.
    virtual std::optional<StateSnapshot> snapshot(std::string_view network,
                                                  std::string_view networkUserId) = 0;

    /// Runs `work` in one transaction. Commits when it returns; rolls back and rethrows when it
    /// (or the commit) throws. Transactions do not nest. A store whose database gives a
    /// transaction up for another's sake (`StorageConflict`) runs `work` once more in a new one:
    /// what `work` does outside the transaction must bear a second run.
    virtual void transaction(const std::function<void(StorageTransaction&)>& work) = 0;

    /// Runs `work` in one transaction as `transaction` does, without waiting for it: `done` is
    /// called once, when the commit is as durable as `transaction`'s return would be, or with
    /// the failure `transaction` would throw. `done` may run on the store's own thread that
    /// learnt the outcome: it must not wait for the store, and should be brief. This default
    /// runs the transaction and `done` on the caller's thread.
    virtual void queueTransaction(std::function<void(StorageTransaction&)> work, TransactionDone done) {
        std::exception_ptr error;
        try {
            transaction(work);
        } catch (...) {
            error = std::current_exception();
        }
        work = nullptr;  // what it holds may belong to whoever the answer releases
        done(error);
    }

    /// The same, handing back what `work` returns.
    template <typename Work>
    auto transact(Work&& work) -> std::invoke_result_t<Work&, StorageTransaction&> {
        using Result = std::invoke_result_t<Work&, StorageTransaction&>;
        if constexpr (std::is_void_v<Result>) {
            transaction(work);
        } else {
            std::optional<Result> result;
            transaction([&](StorageTransaction& tx) { result.emplace(work(tx)); });
            return std::move(*result);
        }
    }

    /// The schema version the store is at.
    virtual int schemaVersion() = 0;

    /// Which database keeps the data: "sqlite" or "postgresql".
    virtual std::string_view kind() const = 0;
    /// Where request limits are counted for every instance on this database; none when one
    /// process owns the store and counts in its own memory.
    virtual WindowCounter* sharedWindows() { return nullptr; }
};

}  // namespace nestora::server

#pragma once
// Player rows and states kept in memory between commands by the store's one connection.

#include "server/storage/StorageRecords.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace nestora::server {

/// What the store last read or wrote of each player, so that a command does not read and parse
/// the same rows again. Written through: the database stays the truth, and the owner clears the
/// cache whenever a write could have been undone or made by someone else.
///
/// One thread (the store's writer) owns it: only that thread changes it and reads it through
/// `player`, `playerByNetwork` and `state`. Other threads read it through `snapshot` only,
/// which copies under the lock that every change takes.
class PlayerCache {
public:
    /// A state as stored; `stored` is false while the player has no state row yet. `version`
    /// changes with every put and is never reused, so a snapshot can tell whether it is current.
    struct Entry {
        std::shared_ptr<const PlayerState> state;
        bool stored = false;
        std::uint64_t version = 0;
    };

    /// A player with their state as cached, for a thread other than the owner.
    /// The command recorded last for a player, with its reply while the cache keeps it.
    /// `group` is the store's number of the group of commands that recorded it.
    struct LastCommand {
        RequestKey key{0};
        std::string sig;
        std::int64_t applied = 0;
        std::shared_ptr<const std::string> reply;  // null once dropped to stay within the budget
        std::uint64_t group = 0;
    };

    /// A player with their state as cached, for a thread other than the owner.
    struct Snapshot {
        PlayerRecord player;
        std::shared_ptr<const PlayerState> state;
        std::uint64_t version = 0;
        std::optional<LastCommand> last;
    };

    explicit PlayerCache(std::size_t maxPlayers = 10000, std::size_t maxReplyBytes = 64u << 20)
        : maxPlayers_(maxPlayers), maxReplyBytes_(maxReplyBytes) {}

    const PlayerRecord* player(std::int64_t id) const;
    const PlayerRecord* playerByNetwork(std::string_view network, std::string_view networkUserId) const;
    void putPlayer(const PlayerRecord& player);
    void dropPlayer(std::int64_t id);

    const Entry* state(std::int64_t playerId) const;
    /// Keeps `state` as the player's; returns the state it replaces (null if none), so that
    /// the caller chooses when it is freed: a state's trees take a while to free.
    [[nodiscard]] std::shared_ptr<const PlayerState> putState(std::int64_t playerId, PlayerState state,
                                                              bool stored);

    /// Remembers the command just recorded for the player, in the store's group `group`, with
    /// its reply (all replies together stay within the byte budget: past it they are dropped,
    /// the request ids stay).
    void noteApplied(std::int64_t playerId, const RequestKey& key, const AppliedCommand& command,
                     std::uint64_t group);
    /// Forgets every player's last command applied before `time`.
    void forgetAppliedBefore(std::int64_t time);

    /// The player of this network id with a stored state, when both are cached. Any thread.
    std::optional<Snapshot> snapshot(std::string_view network, std::string_view networkUserId) const;

    void clear();
    std::size_t size() const { return players_.size() + states_.size(); }

private:
    static std::string networkKey(std::string_view network, std::string_view networkUserId);
    // Past the limit everything goes: simple, and the next commands read the rows again.
    void makeRoom();
    void clearLocked();
    void eraseLast(std::unordered_map<std::int64_t, LastCommand>::iterator last);

    std::size_t maxPlayers_;
    std::size_t maxReplyBytes_;
    std::size_t replyBytes_ = 0;
    mutable std::mutex mutex_;  // taken by every change and by snapshot()
    std::uint64_t lastVersion_ = 0;
    std::unordered_map<std::int64_t, PlayerRecord> players_;
    std::unordered_map<std::string, std::int64_t> byNetwork_;
    std::unordered_map<std::int64_t, Entry> states_;
    std::unordered_map<std::int64_t, LastCommand> lastCommands_;
};

}  // namespace nestora::server

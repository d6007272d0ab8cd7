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
    struct Snapshot {
        PlayerRecord player;
        std::shared_ptr<const PlayerState> state;
        std::uint64_t version = 0;
        std::optional<std::int64_t> lastRid;
    };

    explicit PlayerCache(std::size_t maxPlayers = 10000) : maxPlayers_(maxPlayers) {}

    const PlayerRecord* player(std::int64_t id) const;
    const PlayerRecord* playerByNetwork(std::string_view network, std::string_view networkUserId) const;
    void putPlayer(const PlayerRecord& player);
    void dropPlayer(std::int64_t id);

    const Entry* state(std::int64_t playerId) const;
    void putState(std::int64_t playerId, PlayerState state, bool stored);

    /// Remembers the request id of the command just recorded for the player.
    void noteApplied(std::int64_t playerId, std::int64_t rid);

    /// The player of this network id with a stored state, when both are cached. Any thread.
    std::optional<Snapshot> snapshot(std::string_view network, std::string_view networkUserId) const;

    void clear();
    std::size_t size() const { return players_.size() + states_.size(); }

private:
    static std::string networkKey(std::string_view network, std::string_view networkUserId);
    // Past the limit everything goes: simple, and the next commands read the rows again.
    void makeRoom();
    void clearLocked();

    std::size_t maxPlayers_;
    mutable std::mutex mutex_;  // taken by every change and by snapshot()
    std::uint64_t lastVersion_ = 0;
    std::unordered_map<std::int64_t, PlayerRecord> players_;
    std::unordered_map<std::string, std::int64_t> byNetwork_;
    std::unordered_map<std::int64_t, Entry> states_;
    std::unordered_map<std::int64_t, std::int64_t> lastRids_;
};

}  // namespace nestora::server

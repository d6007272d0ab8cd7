#pragma once
// Player rows and states kept in memory between commands by the store's one connection.

#include "server/storage/StorageRecords.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

namespace nestora::server {

/// What the store last read or wrote of each player, so that a command does not read and parse
/// the same rows again. Written through: the database stays the truth, and the owner clears the
/// cache whenever a write could have been undone or made by someone else.
class PlayerCache {
public:
    /// A state as stored; `stored` is false while the player has no state row yet.
    struct Entry {
        PlayerState state;
        bool stored = false;
    };

    explicit PlayerCache(std::size_t maxPlayers = 10000) : maxPlayers_(maxPlayers) {}

    const PlayerRecord* player(std::int64_t id) const;
    const PlayerRecord* playerByNetwork(std::string_view network, std::string_view networkUserId) const;
    void putPlayer(const PlayerRecord& player);
    void dropPlayer(std::int64_t id);

    const Entry* state(std::int64_t playerId) const;
    void putState(std::int64_t playerId, const PlayerState& state, bool stored);

    void clear();
    std::size_t size() const { return players_.size() + states_.size(); }

private:
    static std::string networkKey(std::string_view network, std::string_view networkUserId);
    // Past the limit everything goes: simple, and the next commands read the rows again.
    void makeRoom();

    std::size_t maxPlayers_;
    std::unordered_map<std::int64_t, PlayerRecord> players_;
    std::unordered_map<std::string, std::int64_t> byNetwork_;
    std::unordered_map<std::int64_t, Entry> states_;
};

}  // namespace nestora::server

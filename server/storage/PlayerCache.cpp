/*
 * Keeps player rows, states and last commands in hash maps keyed by player id, plus an index from
 * network id to player id. Every change locks the mutex itself, while the plain lookups take no
 * lock, so the owner thread calls them freely and the snapshot calls them with the lock already
 * held. The maps share one size limit and are emptied together when it is reached, so a lookup may
 * miss at any time.
 */
#include "server/storage/PlayerCache.h"

#include <iterator>
#include <utility>

namespace nestora::server {

// The first newline ends the network, so "a" with "bc" and "ab" with "c" give different keys.
std::string PlayerCache::networkKey(std::string_view network, std::string_view networkUserId) {
    std::string key(network);
    key += '\n';  // never inside a network code
    key += networkUserId;
    return key;
}

// The pointer holds until the record is dropped, put again or cleared; adding other players does
// not move it.
const PlayerRecord* PlayerCache::player(std::int64_t id) const {
    auto found = players_.find(id);
    return found == players_.end() ? nullptr : &found->second;
}

const PlayerRecord* PlayerCache::playerByNetwork(std::string_view network,
                                                 std::string_view networkUserId) const {
    auto found = byNetwork_.find(networkKey(network, networkUserId));
    return found == byNetwork_.end() ? nullptr : player(found->second);
}

void PlayerCache::putPlayer(const PlayerRecord& player) {
    // Dropping first removes the index key of the old record, which may differ from the new one.
    // It must come before the lock, as the mutex is not recursive. The argument must not refer to
    // the cached record, which is erased here.
    dropPlayer(player.id);
    std::lock_guard lock(mutex_);
    makeRoom();
    players_[player.id] = player;
    if (player.network && player.networkUserId)
        byNetwork_[networkKey(*player.network, *player.networkUserId)] = player.id;
}

void PlayerCache::dropPlayer(std::int64_t id) {
    std::lock_guard lock(mutex_);
    auto found = players_.find(id);
    if (found == players_.end()) return;
    if (found->second.network && found->second.networkUserId)
        byNetwork_.erase(networkKey(*found->second.network, *found->second.networkUserId));
    players_.erase(found);
}

const PlayerCache::Entry* PlayerCache::state(std::int64_t playerId) const {
    auto found = states_.find(playerId);
    return found == states_.end() ? nullptr : &found->second;
}

std::shared_ptr<const PlayerState> PlayerCache::putState(std::int64_t playerId, PlayerState state,
                                                         bool stored) {
    // Built before the lock: snapshots wait only for the swap.
    auto shared = std::make_shared<const PlayerState>(std::move(state));
    std::lock_guard lock(mutex_);
    // Replacing a state adds no entry, so only a new player can trigger the clearing. It runs
    // before the reference below is taken, which it would invalidate.
    if (!states_.count(playerId)) makeRoom();
    Entry& entry = states_[playerId];
    std::shared_ptr<const PlayerState> replaced = std::exchange(entry.state, std::move(shared));
    entry.stored = stored;
    entry.version = ++lastVersion_;
    return replaced;
}

std::optional<PlayerCache::Snapshot> PlayerCache::snapshot(std::string_view network,
                                                           std::string_view networkUserId) const {
    std::lock_guard lock(mutex_);
    const PlayerRecord* record = playerByNetwork(network, networkUserId);
    if (record == nullptr) return std::nullopt;
    const Entry* entry = state(record->id);
    if (entry == nullptr || !entry->stored) return std::nullopt;
    auto last = lastCommands_.find(record->id);
    return Snapshot{*record, entry->state, entry->version,
                    last == lastCommands_.end() ? std::nullopt : std::optional<LastCommand>(last->second)};
}

void PlayerCache::noteApplied(std::int64_t playerId, const RequestKey& key, const AppliedCommand& command,
                              std::uint64_t group) {
    auto reply =
        command.sharedReply ? command.sharedReply : std::make_shared<const std::string>(command.reply);
    std::lock_guard lock(mutex_);
    if (!lastCommands_.count(playerId)) makeRoom();
    LastCommand& last = lastCommands_[playerId];
    // The old reply leaves the byte count before the new one enters it; a dropped reply was
    // already uncounted.
    if (last.reply) replyBytes_ -= last.reply->size();
    last = LastCommand{key, command.sig, command.applied, std::move(reply), group};
    replyBytes_ += last.reply->size();
    // The new reply counts too: with a budget of 100, 60 kept and 50 added make 110, and both go.
    if (replyBytes_ > maxReplyBytes_) {
        // Past the budget the replies go, the ids stay: a resend then reads the stored reply.
        for (auto& [id, kept] : lastCommands_) kept.reply.reset();
        replyBytes_ = 0;
    }
}

void PlayerCache::forgetAppliedBefore(std::int64_t time) {
    std::lock_guard lock(mutex_);
    for (auto last = lastCommands_.begin(); last != lastCommands_.end();) {
        // Erasing invalidates only the erased iterator, so the next one is taken beforehand.
        auto next = std::next(last);
        if (last->second.applied < time) eraseLast(last);
        last = next;
    }
}

void PlayerCache::eraseLast(std::unordered_map<std::int64_t, LastCommand>::iterator last) {
    if (last->second.reply) replyBytes_ -= last->second.reply->size();
    lastCommands_.erase(last);
}

void PlayerCache::clear() {
    std::lock_guard lock(mutex_);
    clearLocked();
}

// The version counter is not reset, so versions from before a clear never return.
void PlayerCache::clearLocked() {
    players_.clear();
    byNetwork_.clear();
    states_.clear();
    lastCommands_.clear();
    replyBytes_ = 0;
}

void PlayerCache::makeRoom() {
    if (players_.size() >= maxPlayers_ || states_.size() >= maxPlayers_ ||
        lastCommands_.size() >= maxPlayers_)
        clearLocked();
}

}  // namespace nestora::server

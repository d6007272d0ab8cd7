#pragma once
// The current player made again from the local stores.

namespace nestora {

/// Replaces the current player (`Config::iam`) by a new one with its prices, reloads the won
/// levels, boosters and amulets from the store routed now, and writes the new player's record.
/// Used when the store behind the player changes: another game-service player, or a device the
/// mob server starts afresh.
void rebuildPlayerFromLocalStores();

}  // namespace nestora

#pragma once
// What a device's offline play can have earned before it ever reached the server.

#include <nlohmann/json.hpp>

#include <cstdint>

#include "server/game/GameTables.h"

namespace nestora::server {

/// The coins' worth, at the tables' prices, that every reward source offline play has could
/// have given a new player: the starting coins, the first connection's bonus, a best result's
/// reward for each won level and the free boosters of the levels reached. Purchases for real
/// money and the server's own gifts (daily bonus, wheel, friends) need the server, so a first
/// contact cannot bring them.
class AdoptionBudget {
public:
    AdoptionBudget(const GameTables& tables, int wonLevels);

    std::int64_t total() const { return total_; }
    /// What one booster is worth: the cheapest price per booster of its packs (at least 1).
    static std::int64_t boosterValue(const nlohmann::json& entry);
    /// What an amulet is worth: its price (at least 1).
    static std::int64_t amuletValue(const nlohmann::json& entry);

private:
    std::int64_t total_ = 0;
};

}  // namespace nestora::server

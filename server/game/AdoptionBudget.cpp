/*
 * Adds up the coins a new player could have gathered offline, from the table prices and the number
 * of levels won. The constructor does the whole sum once and total() only reads it; the static
 * value functions price single items on the same scale.
 */
#include "server/game/AdoptionBudget.h"

#include <algorithm>

#include "server/game/JsonValues.h"
#include "server/game/PlayerModel.h"

namespace nestora::server {

AdoptionBudget::AdoptionBudget(const GameTables& tables, int wonLevels) {
    // The level after the last won one counts as reached: with 9 wins, a booster needing level 10
    // is included.
    const int reached = wonLevels + 1;
    total_ = std::max<std::int64_t>(tables.priceValue("start_game", 0), 0) +
             std::max<std::int64_t>(tables.moneyPrice("firstConnectBonus"), 0) +
             std::max<std::int64_t>(tables.moneyPrice("bestResult"), 0) * wonLevels;
    for (const auto& [id, entry] : tables.boosters().items()) {
        if (entry.is_object() && tables.isFreeBooster(entry.value("name", std::string())) &&
            intField(entry, "need", 0) <= reached)
            total_ += PlayerModel::kFreeBoosterCount * boosterValue(entry);
    }
}

std::int64_t AdoptionBudget::boosterValue(const nlohmann::json& entry) {
    std::int64_t best = std::max<std::int64_t>(intField(entry, "price", 1), 1);
    for (const char* pack : {"pack_1", "pack_2", "pack_3"}) {
        auto it = entry.find(pack);
        if (it == entry.end() || !it->is_object()) continue;
        const std::int64_t count = intField(*it, "count", 0), price = intField(*it, "price", 0);
        // Whole coins, rounded down: a pack of 3 for 250 gives 83 each.
        if (count > 0 && price > 0) best = std::min(best, std::max<std::int64_t>(price / count, 1));
    }
    return best;
}

std::int64_t AdoptionBudget::amuletValue(const nlohmann::json& entry) {
    return std::max<std::int64_t>(intField(entry, "price", 1), 1);
}

}  // namespace nestora::server

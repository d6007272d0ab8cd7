#pragma once
// The offers the game server decides from its own settings: the long-time-no-purchase
// discount, the timed sale, the best-result bonus and the holiday gift.

#include <nlohmann/json.hpp>

#include "server/game/CommandContext.h"
#include "server/game/GameSettings.h"

namespace nestora::server {

/// The offer settings of a --config object; each stays off when its key is absent or malformed.
ShopOffers shopOffersFrom(const nlohmann::json& config);

/// At login: the discount ("open_dialog_danate"), its timed sale ("saleTime", "saleWhen",
/// "happy_sale_price") and, once per player and period, the holiday gift ("show_bonus_booster").
void putLoginOffers(CommandContext& context);
/// After a booked win: whether it beat the level's best score before (`previousBest`, 0 or less for a
/// first win) decides "bonusForBestResult" and the credit of the "bestResult" price.
void putBestResultBonus(CommandContext& context, std::int64_t previousBest, std::int64_t score);
/// The player's last egg grant (a store pack or the discount) is now.
void markEggGrant(CommandContext& context);

void addOfferCommands(std::unordered_map<std::string, CommandHandler>& table);

}  // namespace nestora::server

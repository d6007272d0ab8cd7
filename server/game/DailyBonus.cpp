// The daily visit bonus: a cycle of days kept by the server. The first command of a UTC day
// that asks for it (the login) credits that day's coins and boosters once; a day missed starts
// the cycle again.
#include <algorithm>

#include "server/game/CommandContext.h"
#include "server/game/GameDates.h"
#include "server/game/JsonValues.h"

namespace nestora::server {

namespace {
constexpr std::int64_t kDay = 24 * 3600;
}  // namespace

bool creditDailyBonus(CommandContext& c) {
    auto& daily = c.state().extra["daily"];
    if (!daily.is_object()) daily = nlohmann::json::object();
    const std::string today = utcDate(c.now);
    if (daily.value("date", std::string()) == today) return false;
    const int days = std::max(1, c.tables.dailyBonusDays());
    const bool inARow = daily.value("date", std::string()) == utcDate(c.now - kDay);
    const int day = inARow ? static_cast<int>(intField(daily, "day", 0) % days) + 1 : 1;
    daily = {{"day", day}, {"date", today}};
    const nlohmann::json& table = c.tables.dailyBonuses();
    const auto entry = table.find(std::to_string(day));
    std::string given;
    if (entry != table.end() && entry->is_object()) {
        const std::int64_t money = std::max<std::int64_t>(0, intField(*entry, "money", 0));
        c.model.setMoney(c.model.money() + money);
        given = std::to_string(money) + " coins";
        for (const char* key : {"bonusId", "bonusId2"}) {
            const std::string id = std::to_string(intField(*entry, key, 0));
            if (id != "0" && c.tables.booster(id)) {
                c.model.addBoosters(id, 1);
                given += ", booster " + id;
            }
        }
    }
    c.log("game: daily bonus of " + c.network + ":" + c.userId + ", day " + std::to_string(day) + ": " +
          given);
    return true;
}

void putDailyBonus(CommandContext& c, bool visitedNow) {
    const auto& daily = c.state().extra.value("daily", nlohmann::json::object());
    c.reply["daily_stats"] = {{"day", intField(daily, "day", 0)}, {"visit", visitedNow ? 1 : 0}};
    c.reply["dailyBonuses"] = c.tables.dailyBonuses();
}

}  // namespace nestora::server

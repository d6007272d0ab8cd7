/*
 * Reads the offer settings into a ShopOffers value and turns them into reply fields, credits and
 * log lines for one player. The discount hangs on a single time kept in the player's extra state:
 * login seeds "first_login", a grant moves "last_egg_grant", and discountStands measures the wait
 * from there. Login must therefore seed its mark before it asks whether the discount stands. The
 * holiday gift keeps its own mark beside them, the name of the period last paid, so that further
 * logins in that period add nothing.
 */
#include "server/game/ShopOffers.h"

#include <algorithm>
#include <regex>

#include "server/game/GameDates.h"
#include "server/game/JsonValues.h"

namespace nestora::server {

namespace {
constexpr std::int64_t kSecondsPerDay = 86400;

// The fixed two-digit form matters because holidayPeriod compares these strings as text: "2-05"
// would sort after "12-20".
bool isMonthDay(const nlohmann::json& value) {
    static const std::regex form("(0[1-9]|1[0-2])-(0[1-9]|[12][0-9]|3[01])");
    return value.is_string() && std::regex_match(value.get<std::string>(), form);
}

std::optional<ShopOffers::Discount> discountFrom(const nlohmann::json& config) {
    const auto it = config.find("discount_offer");
    if (it == config.end() || !it->is_object()) return std::nullopt;
    ShopOffers::Discount d;
    // The default of -1 makes a missing "after_days" fail the check below, while a given 0 is
    // valid and needs no wait. A missing "egg" fails too, but "egg_was" may be left out. One bad
    // field drops the whole discount.
    d.afterDays = intField(*it, "after_days", -1);
    d.egg = intField(*it, "egg", 0);
    d.eggWas = intField(*it, "egg_was", 0);
    d.real = textField(*it, "real");
    if (d.afterDays < 0 || d.egg <= 0 || d.eggWas < 0 || d.real.empty() || d.real.size() > 64)
        return std::nullopt;
    return d;
}

// When the player last got eggs from the store, else when it first logged in.
std::int64_t lastEggGrant(CommandContext& c) {
    const auto& extra = c.state().extra;
    if (auto it = extra.find("last_egg_grant"); it != extra.end() && it->is_number_integer()) return *it;
    // With neither mark set the answer is now, so the player has waited no time at all.
    return intField(extra, "first_login", c.now);
}

bool discountStands(CommandContext& c) {
    const auto& d = c.settings.offers.discount;
    // The bound is inclusive: with 7 days the offer stands from 604800 seconds after the last
    // grant, and not yet at 604799.
    return d && c.now - lastEggGrant(c) >= d->afterDays * kSecondsPerDay;
}

// The holiday period that holds today, named by its year and start ("2026-12-20"), or "".
std::string holidayPeriod(const ShopOffers& offers, std::int64_t now) {
    if (!offers.holidayGift) return {};
    const std::string today = utcDate(now);  // YYYY-MM-DD
    const std::string year = today.substr(0, 4);
    const std::string monthDay = today.substr(5);
    const auto& [from, to] = *offers.holidayGift;
    // Both ends belong to the period. Text order equals date order here, since month and day have
    // fixed widths.
    if (from <= to) return monthDay >= from && monthDay <= to ? year + "-" + from : std::string();
    // Across the new year: the period began last year when today is before its end.
    if (monthDay >= from) return year + "-" + from;
    // For 12-20 to 01-07, both 2026-12-25 and 2027-01-03 give "2026-12-20". Naming it by today's
    // year instead would pay the gift twice in one holiday.
    if (monthDay <= to) return std::to_string(std::stoi(year) - 1) + "-" + from;
    return {};
}

void giveHolidayGift(CommandContext& c) {
    const std::string period = holidayPeriod(c.settings.offers, c.now);
    if (period.empty() || textField(c.state().extra, "holiday_gift") == period) return;
    c.state().extra["holiday_gift"] = period;
    for (const auto& [name, count] :
         {std::pair<const char*, int>{"pick", 5}, {"spring", 3}, {"rainbow", 1}}) {
        // A name that yields no id is skipped; the period stays marked as paid all the same.
        const std::string id = c.tables.boosterIdByName(name);
        if (!id.empty()) c.model.addBoosters(id, count);
    }
    c.reply["show_bonus_booster"] = 1;
    c.reply["user_boosters"] = c.model.boostersView();
    c.log("game: holiday gift " + period + " granted to " + c.network + ":" + c.userId);
}

void checkCanBuyDiscount(CommandContext& c) {
    // The answer is the text "1" or "0", unlike the numeric flag of the best-result bonus.
    c.reply["can_buy_discount"] = discountStands(c) ? "1" : "0";
}

// The development store's grant of the discount: the offer's eggs, once while it stands.
void storeGrantDiscount(CommandContext& c) {
    if (!c.settings.developmentStore) {
        refuseCommand(c, "store_disabled");
    } else if (!discountStands(c)) {
        refuseCommand(c, "no_offer");
    } else {
        // discountStands has just returned true, so the optional holds a value.
        const auto& d = *c.settings.offers.discount;
        c.model.setMoney(c.model.money() + d.egg);
        // This restarts the wait: with "after_days" above 0, an immediate second call is refused
        // with "no_offer".
        markEggGrant(c);
        c.log("game: development store granted the discount (" + std::to_string(d.egg) + " coins) to " +
              c.network + ":" + c.userId);
    }
    // The user goes out after a refusal too, with the money unchanged.
    c.reply["user"] = c.model.userView();
}
}  // namespace

// Each key is read on its own, so a malformed one leaves the others in force.
ShopOffers shopOffersFrom(const nlohmann::json& config) {
    ShopOffers offers;
    if (!config.is_object()) return offers;
    offers.discount = discountFrom(config);
    if (auto it = config.find("sale_hours"); it != config.end() && it->is_number_integer()) {
        const auto hours = it->get<std::int64_t>();
        // The range is checked on the 64-bit value, before the narrowing to int could change it;
        // the longest sale is 8760 hours.
        if (hours > 0 && hours <= 24 * 365) offers.saleHours = static_cast<int>(hours);
    }
    if (auto it = config.find("happy_sale"); it != config.end() && it->is_boolean()) offers.happySale = *it;
    if (auto it = config.find("best_result_bonus"); it != config.end() && it->is_boolean())
        offers.bestResultBonus = *it;
    if (auto it = config.find("holiday_gift"); it != config.end() && it->is_object()) {
        const auto from = it->value("from", nlohmann::json());
        const auto to = it->value("to", nlohmann::json());
        // Both ends must be well formed, as half a period cannot be tested.
        if (isMonthDay(from) && isMonthDay(to))
            offers.holidayGift = std::make_pair(from.get<std::string>(), to.get<std::string>());
    }
    return offers;
}

void markEggGrant(CommandContext& c) {
    c.state().extra["last_egg_grant"] = c.now;
}

void putLoginOffers(CommandContext& c) {
    auto& extra = c.state().extra;
    // Written once and not moved by later logins, so the wait of a player without a grant keeps
    // growing.
    if (!extra.contains("first_login")) extra["first_login"] = c.now;
    const ShopOffers& offers = c.settings.offers;
    if (discountStands(c)) {
        const auto& d = *offers.discount;
        c.reply["open_dialog_danate"] = {{"real", d.real}, {"egg", d.egg}, {"egg_was", d.eggWas}};
        // The sale fields go out only with a standing discount. "saleWhen" is the time of this
        // login, not a stored start.
        if (offers.saleHours > 0) {
            c.reply["saleTime"] = offers.saleHours;
            c.reply["saleWhen"] = utcDateTime(c.now);
        }
        if (offers.happySale) c.reply["happy_sale_price"] = 1;
        c.log("game: discount offer sent to " + c.network + ":" + c.userId);
    }
    // The gift depends on the date and its own mark, not on the discount, so it is tried at each
    // call.
    giveHolidayGift(c);
}

void putBestResultBonus(CommandContext& c, std::int64_t previousBest, std::int64_t score) {
    // With the setting off the reply has no "bonusForBestResult" at all, which differs from the 0
    // sent for a score that is not better.
    if (!c.settings.offers.bestResultBonus) return;
    // A first win beats the best of none.
    const bool better = score > std::max<std::int64_t>(previousBest, 0);
    // An equal score earns nothing. A previous best of -1 counts as 0, so a score of 1 is better
    // and a score of 0 is not.
    c.reply["bonusForBestResult"] = better ? 1 : 0;
    if (!better) return;
    const std::int64_t bonus = c.tables.moneyPrice("bestResult");
    c.model.setMoney(c.model.money() + bonus);
    c.log("game: best-result bonus of " + std::to_string(bonus) + " coins granted to " + c.network + ":" +
          c.userId);
}

void addOfferCommands(std::unordered_map<std::string, CommandHandler>& t) {
    t["check_can_buy_discount"] = checkCanBuyDiscount;
    t["store_grant_discount"] = storeGrantDiscount;
}

}  // namespace nestora::server

#pragma once
// Prices and rewards of the game, in eggs.

#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

namespace nestora {

class DailyBonusObject;

/// The static price list: defaults, then the content's "money" and "prices", then the game
/// server's replies, each overwriting the one before. Nothing here is stored locally.
/// (The server's names carry a leading "$", which C++ names cannot.)
class BalanceData {
public:
    BalanceData() = delete;

    static inline int32_t life_cost = 0;
    static inline int32_t moves_price = 0;
    static inline int32_t buyBird = 30000;
    static inline int32_t bonus_quest = 5000;
    static inline int32_t thnx = 50;
    static inline int32_t request_money = 30;
    static inline int32_t invited_friend = 5;
    static inline int32_t firstConnectBonus = 777;
    static inline int32_t start_game = 0;
    static inline int32_t for_bestResult = 500;
    static inline int32_t for_buy_open_location = 10000;
    static inline int32_t for_wheel = 5;
    static inline int32_t buy_name_pet = 50;
    static inline nlohmann::json location_cost;  // reply key "var2"; read by nothing
    static inline nlohmann::json moneyRate;      // reply key "var3" or the content's rates
    static inline nlohmann::json dailyBonuses;   // reply key "dailyBonuses", by day number

    /// Prices from the content objects "money" and "prices".
    static void initBalanceData();
    /// The daily bonus of a day (zeros without a table or an entry for the day).
    static DailyBonusObject getBonus(int32_t day);
    /// Applies one reply key that writes these prices; false for any other key.
    static bool applyReplyKey(const std::string& key, const nlohmann::json& value);

    /// The price of the first "money" entry for that name, 0 without one.
    static int32_t priceFor(const nlohmann::json& money, const std::string& name);

    static void reset();
};

}  // namespace nestora

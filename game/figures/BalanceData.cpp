/*
 * Fills static prices from two sources: initBalanceData reads the content objects, and
 * applyReplyKey takes one server key at a time. The last writer wins, so content loaded after a
 * reply overwrites the prices they share. Some values are passed on to Config and MoneyData, so
 * loading, replies and reset also change state outside this class.
 */
#include "game/figures/BalanceData.h"

#include "game/figures/AssetObjects.h"
#include "game/figures/JsonValue.h"
#include "game/figures/MoneyData.h"
#include "game/figures/ShopListItems.h"
#include "game/figures/UserBoosters.h"
#include "game/gui/dialogs/DailyBonusObject.h"
#include "game/mobile/Config.h"
#include "game/utils/Log.h"

#include "vexel/runtime/TestReset.h"

namespace nestora {

int32_t BalanceData::priceFor(const nlohmann::json& money, const std::string& name) {
    if (!money.is_array()) return 0;
    // The first match ends the search, so a later duplicate is ignored, and a match without a
    // "price" gives 0.
    for (const auto& entry : money)
        if (entry.is_object() && JsonValue::textAt(entry, "for") == name)
            return JsonValue::intAt(entry, "price");
    return 0;
}

void BalanceData::initBalanceData() {
    const auto money = AssetObjects::object("money");
    const nlohmann::json none;
    // A missing "money" object is read as null, for which priceFor returns 0. The seven prices
    // below therefore do not keep their defaults: thnx goes from 50 to 0.
    const nlohmann::json& m = money ? *money : none;
    thnx = priceFor(m, "thnx");
    request_money = priceFor(m, "request_money");
    invited_friend = priceFor(m, "invited_friend");
    life_cost = priceFor(m, "life_cost");
    moves_price = priceFor(m, "add_moves");
    buyBird = priceFor(m, "buy_pets");
    firstConnectBonus = priceFor(m, "firstConnectBonus");

    const auto prices = AssetObjects::object("prices");
    // Unlike "money", a missing "prices" object leaves the remaining values as they were.
    if (!prices || !prices->is_object()) return;
    const auto& p = *prices;
    moneyRate = {{"reals", JsonValue::toNumber(p.value("realRate", nlohmann::json()))},
                 {"coins", JsonValue::toNumber(p.value("coinsRate", nlohmann::json()))}};
    bonus_quest = JsonValue::intAt(p, "bonus_quest");
    start_game = JsonValue::intAt(p, "start_game");
    Log::add("[Money Balance]==========================", start_game);
    Config::buy_steps_count = JsonValue::intAt(p, "count_step_add");
    const int64_t hours = JsonValue::intAt(p, "time_live_request");
    // The product is taken in 64 bits and then clamped: 2 hours give 7200 seconds, while 600000
    // hours would give 2160000000 and are stored as 2147483647.
    Config::time_live_request = static_cast<int32_t>(std::clamp<int64_t>(hours * 3600, INT32_MIN, INT32_MAX));
    const int32_t maxLocation = JsonValue::intAt(p, "max_location");
    // A missing key reads as 0, so only a positive count replaces the current limit.
    if (maxLocation > 0) Config::setMAX_NUM_LOCATION(static_cast<uint32_t>(maxLocation));
}

DailyBonusObject BalanceData::getBonus(int32_t day) {
    DailyBonusObject bonus;
    const std::string key = std::to_string(day);
    const nlohmann::json* entry = nullptr;
    // The table may be an object or an array: day 3 is looked up as key "3" in the first and as
    // index 3, the fourth element, in the second.
    if (dailyBonuses.is_object() && dailyBonuses.contains(key)) entry = &dailyBonuses[key];
    if (dailyBonuses.is_array() && day >= 0 && static_cast<size_t>(day) < dailyBonuses.size())
        entry = &dailyBonuses[static_cast<size_t>(day)];
    if (!entry || !entry->is_object()) return bonus;
    bonus.money = JsonValue::intAt(*entry, "money");
    bonus.bonusId = JsonValue::intAt(*entry, "bonusId");
    bonus.bonusId2 = JsonValue::intAt(*entry, "bonusId2");
    return bonus;
}

bool BalanceData::applyReplyKey(const std::string& key, const nlohmann::json& value) {
    if (key == "thnx")
        thnx = JsonValue::toInt(value);
    else if (key == "request_money")
        request_money = JsonValue::toInt(value);
    else if (key == "invited_friend")
        invited_friend = JsonValue::toInt(value);
    else if (key == "var1")
        life_cost = JsonValue::toInt(value);
    else if (key == "var2")
        location_cost = value;
    else if (key == "var3")
        moneyRate = value;
    else if (key == "var4") {
        moves_price = JsonValue::toInt(value);
        // Offline, a price of 0 becomes 3; online, the 0 is kept.
        if (!Config::isOnline() && moves_price == 0) moves_price = 3;
    } else if (key == "var5")
        buyBird = JsonValue::toInt(value);
    else if (key == "var6")
        bonus_quest = JsonValue::toInt(value);
    else if (key == "dailyBonuses")
        dailyBonuses = value;
    else if (key == "money") {
        MoneyData::setDataMoney(value);
        MoneyData::initDataMoney();
    } else
        return false;
    return true;
}

// These values repeat the initialisers in the header, so a changed default must be changed in both
// places.
void BalanceData::reset() {
    life_cost = 0;
    moves_price = 0;
    buyBird = 30000;
    bonus_quest = 5000;
    thnx = 50;
    request_money = 30;
    invited_friend = 5;
    firstConnectBonus = 777;
    start_game = 0;
    for_bestResult = 500;
    for_buy_open_location = 10000;
    for_wheel = 5;
    buy_name_pet = 50;
    location_cost = nullptr;
    moneyRate = nullptr;
    dailyBonuses = nullptr;
    MoneyData::reset();
}

namespace {
const vexel::TestReset resetsBalanceData{vexel::ResetStage::Services, &BalanceData::reset};
}  // namespace

}  // namespace nestora

// Purchases and rewards, priced from the server's own tables: a `price` sent by the client
// is never read.
#include <algorithm>
#include <optional>
#include <vector>

#include "server/game/CommandContext.h"
#include "server/game/JsonValues.h"
#include "server/game/ShopOffers.h"

namespace nestora::server {

namespace {
// Only logs and sets the error; it does not end the command. Callers must make sure themselves
// that nothing is granted afterwards, and most still add the player's view to the reply.
void refuse(CommandContext& c, const std::string& why, std::int64_t price) {
    c.log("game: " + c.command.value("act", std::string()) + " refused for " + c.network + ":" + c.userId +
          ": " + why + " (price " + std::to_string(price) + ", coins " + std::to_string(c.model.money()) +
          ")");
    c.reply["error"] = why;
}

// Sent after a refusal too, so the client can correct the coins and boosters it shows.
void answerWithBoosters(CommandContext& c) {
    c.reply["user"] = c.model.userView();
    c.reply["user_boosters"] = c.model.boostersView();
}

void buyPack(CommandContext& c) {
    const std::string id = textField(c.command, "booster_id");
    const std::string key = textField(c.command, "key");
    const auto* entry = c.tables.booster(id);
    // Null for an unknown booster, a missing key or a value that is not an object, so one test
    // below covers all three.
    const nlohmann::json* pack =
        entry && entry->contains(key) && (*entry)[key].is_object() ? &(*entry)[key] : nullptr;
    // The key is the client's text; the prefix keeps it from naming some other object inside the
    // booster's entry.
    if (!pack || key.rfind("pack_", 0) != 0) {
        refuse(c, "unknown_item", 0);
        return;
    }
    // A missing price becomes -1 and is refused, whereas a price of 0 in the table is a valid free
    // pack.
    const std::int64_t price = intField(*pack, "price", -1);
    const std::int64_t count = intField(*pack, "count", 0);
    if (price < 0 || count <= 0) {
        refuse(c, "unknown_item", price);
    } else if (!c.model.pay(price)) {
        refuse(c, "not_enough_money", price);
    } else {
        // Reached only once pay() has succeeded, so a refused payment adds nothing.
        c.model.addBoosters(id, count);
    }
}

// The daily bonus's booster form: the server credits the day's reward itself, once per UTC
// day, whatever booster and count the client names.
void dailyBonusBooster(CommandContext& c) {
    if (!creditDailyBonus(c)) refuse(c, "already_given_today", 0);
}

// Two requests share this name: one with a key buys a pack, one with only booster_id and count
// asks for the daily bonus. The key is tested first, so a command carrying all three is a
// purchase. With neither form, the reply just shows the current state.
void buyBooster(CommandContext& c) {
    if (c.command.contains("key")) {
        buyPack(c);
    } else if (c.command.contains("booster_id") && c.command.contains("count")) {
        dailyBonusBooster(c);
    }
    answerWithBoosters(c);
}

void buyLife(CommandContext& c) {
    // Lives earned by waiting are added before the full check, so a player whose lives have come
    // back meanwhile is refused instead of charged.
    c.model.regenerateLives();
    const std::int64_t price = c.tables.moneyPrice("life_cost");
    if (c.model.life() >= c.model.maxLife()) {
        refuse(c, "lives_full", price);
    } else if (!c.model.pay(price)) {
        refuse(c, "not_enough_money", price);
    } else {
        c.model.fillLives();
    }
    c.reply["user"] = c.model.userView();
}

void buyMoves(CommandContext& c) {
    const std::int64_t price = c.tables.moneyPrice("add_moves");
    if (!c.model.pay(price)) {
        refuse(c, "not_enough_money", price);
    } else {
        // Keeps the price actually paid, so a later change of the table does not alter the refund.
        // It replaces the earlier amount: two purchases at 50 leave 50 to refund, not 100.
        c.state().extra["moves_refundable"] = price;
    }
    c.reply["user"] = c.model.userView();
}

// Only the last purchase of moves can be given back, once.
void abortMoves(CommandContext& c) {
    const std::int64_t refund = intField(c.state().extra, "moves_refundable", 0);
    if (refund > 0) {
        c.model.setMoney(c.model.money() + refund);
        // Without this, each repeated abortMoves would pay the same refund again.
        c.state().extra.erase("moves_refundable");
    } else {
        refuse(c, "nothing_to_refund", 0);
    }
    c.reply["user"] = c.model.userView();
}

void buyPets(CommandContext& c) {
    const std::int64_t price = c.tables.moneyPrice("buy_pets");
    // Payment is the whole effect here; the pet's own state is not touched.
    if (!c.model.pay(price)) refuse(c, "not_enough_money", price);
    c.reply["user"] = c.model.userView();
}

// Lives come back with time only: the server gives what the regeneration has earned.
void recoverLife(CommandContext& c) {
    c.model.regenerateLives();
    c.reply["user"] = c.model.userView();
}

void buyAmulet(CommandContext& c) {
    const std::string id = textField(c.command, "amulete_id");
    const auto* entry = c.tables.amulet(id);
    // An unknown amulet and one without a price both end up at -1 and are refused together.
    const std::int64_t price = entry ? intField(*entry, "price", -1) : -1;
    if (!entry || price < 0) {
        refuse(c, "unknown_item", 0);
    } else if (c.model.ownsAmulet(id)) {
        // Tested before pay(), so a second request for the same amulet costs nothing.
        refuse(c, "already_owned", price);
    } else if (!c.model.pay(price)) {
        refuse(c, "not_enough_money", price);
    } else {
        // A pet amulet bought for no particular pet goes to the player's pet.
        std::int64_t petId = intField(c.command, "pet_id", 0);
        // The id stays 0 when the player has no pet either.
        if (petId == 0 && intField(*entry, "is_pet", 0) == 1) petId = intField(c.state().pet, "pet_id", 0);
        c.model.addAmulet(id, petId);
    }
    c.reply["user"] = c.model.userView();
    c.reply["users_amuletes"] = c.model.amuletsView();
}

// Declared ahead because the two functions call each other: a bundle's data may hold rows, and a
// row may itself be a bundle.
void grantRow(CommandContext& c, const nlohmann::json& row);

// Takes the contents of a bundle in two shapes: an object of booster names with counts, or an
// array of full rows.
void grantNamedBoosters(CommandContext& c, const nlohmann::json& data) {
    if (data.is_object()) {
        for (const auto& [name, count] : data.items()) {
            // An object in place of a count is a row of its own; its key is then ignored and the
            // row's own type and name decide.
            if (count.is_object()) {
                grantRow(c, count);
                continue;
            }
            std::string id = c.tables.boosterIdByName(name);
            // A name the tables do not know is skipped, and a negative count becomes 0 so that a
            // grant cannot take boosters away.
            if (!id.empty()) c.model.addBoosters(id, std::max<std::int64_t>(0, intValue(count, 0)));
        }
    } else if (data.is_array()) {
        for (const auto& row : data) grantRow(c, row);
    }
}

// Hands out one shop row by its type: an amulet, a "bp" bundle, or otherwise a booster by name. It
// does not charge, so callers must have taken the payment. For example, type "bp" with data {"a":
// 2, "b": 1} gives two of a and one of b, if the tables know both names.
void grantRow(CommandContext& c, const nlohmann::json& row) {
    if (!row.is_object()) return;
    const std::string type = row.value("type", std::string());
    const std::string name = row.value("name", std::string());
    if (type == "amulet") {
        std::string id = c.tables.amuletIdByName(name);
        // An amulet already owned is passed over quietly, since it may be one part of a larger
        // bundle.
        if (!id.empty() && !c.model.ownsAmulet(id)) c.model.addAmulet(id, 0);
    } else if (type == "bp") {
        grantNamedBoosters(c, row.value("data", nlohmann::json()));
    } else {
        std::string id = c.tables.boosterIdByName(name);
        // A row without a count means one booster.
        if (!id.empty()) c.model.addBoosters(id, std::max<std::int64_t>(0, intField(row, "count", 1)));
    }
}

void buyBest(CommandContext& c) {
    const std::string index = textField(c.command, "index");
    const nlohmann::json& shop = c.tables.bestShop();
    const nlohmann::json* row = shop.contains(index) ? &shop[index] : nullptr;
    // For this type the nested row replaces the outer one, so both the price below and the goods
    // granted come from "or_buy".
    if (row && row->value("type", std::string()) == "varan_sale" && row->contains("or_buy"))
        row = &(*row)["or_buy"];
    const std::int64_t price = row ? intField(*row, "price", -1) : -1;
    if (!row || price < 0) {
        refuse(c, "unknown_item", 0);
    } else if (!c.model.pay(price)) {
        refuse(c, "not_enough_money", price);
    } else {
        // The row's price is charged once, whatever number of items the row contains.
        grantRow(c, *row);
    }
    answerWithBoosters(c);
    c.reply["users_amuletes"] = c.model.amuletsView();
}

// A booster of the free list is given once, after the level that unlocks it.
void addFreeBooster(CommandContext& c) {
    const std::string id = textField(c.command, "booster_id");
    const auto* entry = c.tables.booster(id);
    // Indexing creates a null entry when the player has none yet; the first grant turns it into an
    // object, and a refusal has it removed again below.
    auto& given = c.state().extra["free_given"];
    // Counts levels from the start of the game: location 1, level 5 is 5, and location 2, level 3
    // is one full location plus 3.
    const std::int64_t reached = (c.model.loc() - 1) * PlayerModel::kLevelsInLocation + c.model.level();
    if (!entry || !c.tables.isFreeBooster(entry->value("name", std::string()))) {
        refuse(c, "unknown_item", 0);
    } else if (given.is_object() && given.value(id, false)) {
        refuse(c, "already_given", 0);
    } else if (reached < intField(*entry, "need", 0)) {
        refuse(c, "level_not_reached", 0);
    } else {
        given[id] = true;
        c.model.addBoosters(id, PlayerModel::kFreeBoosterCount);
    }
    // Drops the null entry left by a refusal so it is not kept in the player's state. The
    // reference `given` is invalid after the erase and must not be used below this line.
    if (!given.is_object()) c.state().extra.erase("free_given");
    c.reply["user_boosters"] = c.model.boostersView();
}

// The development store: no payment exists on the desktop, so while the operator's setting
// allows it the server grants the egg pack itself. Pack p is the p-th record of its own table
// by eggs, fewest first; pack 1 is the free pack and is never sold.
std::optional<std::int64_t> packEggs(const nlohmann::json& table, std::int64_t pack) {
    const nlohmann::json* data = table.is_object() && table.contains("data") ? &table["data"] : nullptr;
    // Packs are numbered from 1, so the last valid number equals the record count: with 6 records,
    // packs 2 to 6 pass.
    if (!data || !data->is_array() || pack < 2 || pack > static_cast<std::int64_t>(data->size()))
        return std::nullopt;
    std::vector<std::int64_t> eggs;
    // A record that is not an object still takes a place, as 0 eggs, so the list stays as long as
    // the table and the index below stays in range.
    for (const auto& record : *data) eggs.push_back(record.is_object() ? intField(record, "egg", 0) : 0);
    std::stable_sort(eggs.begin(), eggs.end());
    // With egg counts 50, 10 and 300 the sorted list is 10, 50, 300, and pack 2 reads index 1,
    // which is 50.
    const std::int64_t granted = eggs[static_cast<std::size_t>(pack - 1)];
    if (granted <= 0) return std::nullopt;
    return granted;
}

void storeGrantPack(CommandContext& c) {
    const std::int64_t pack = intField(c.command, "pack", 0);
    const auto eggs = packEggs(c.tables.coinPrice(), pack);
    // The setting is tested before the pack, so with the store off the answer is "store_disabled"
    // whatever pack was asked for.
    if (!c.settings.developmentStore) {
        refuse(c, "store_disabled", 0);
    } else if (!eggs) {
        refuse(c, "unknown_pack", 0);
    } else {
        c.model.setMoney(c.model.money() + *eggs);
        markEggGrant(c);
        c.log("game: development store granted pack " + std::to_string(pack) + " (" + std::to_string(*eggs) +
              " coins) to " + c.network + ":" + c.userId);
    }
    c.reply["user"] = c.model.userView();
}

void decreaseCountBooster(CommandContext& c) {
    const std::string id = textField(c.command, "booster_id");
    // Using a booster needs at least one in stock, so the -1 here cannot take the count below
    // zero.
    if (c.model.boosterCount(id) > 0) {
        c.model.addBoosters(id, -1);
    } else {
        refuse(c, "none_left", 0);
    }
    c.reply["user_boosters"] = c.model.boostersView();
}
}  // namespace

// The keys are the exact command names, in mixed spelling, so changing one cuts off clients that
// send it. Assignment replaces silently: a name also registered by another group would go to
// whichever is added last.
void addEconomyCommands(std::unordered_map<std::string, CommandHandler>& t) {
    t["buy_booster"] = buyBooster;
    t["buy_life"] = buyLife;
    t["buy_moves"] = buyMoves;
    t["abortMoves"] = abortMoves;
    t["buy_pets"] = buyPets;
    t["recover_life"] = recoverLife;
    t["buy_amulet"] = buyAmulet;
    t["buyBest"] = buyBest;
    t["add_free_booster"] = addFreeBooster;
    t["decrease_count_booster"] = decreaseCountBooster;
    t["store_grant_pack"] = storeGrantPack;
}

}  // namespace nestora::server

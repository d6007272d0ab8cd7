// Connection's economy commands: purchases paid with eggs, the booster used on a level, and
// the refills of lives and eggs.

#include <exception>
#include <memory>

#include "game/events/EngineEvents.h"
#include "game/events/VexelGlobalEventDispatcher.h"
#include "game/figures/BalanceData.h"
#include "game/figures/JsonValue.h"
#include "game/figures/User.h"
#include "game/figures/UserAmuletes.h"
#include "game/figures/UserBoosters.h"
#include "game/gameplay/AmuletManager.h"
#include "game/gui/dialogs/DataBooster.h"
#include "game/managers/QuestManager.h"
#include "game/mobile/Config.h"
#include "game/net/CommandSupport.h"
#include "game/net/Connection.h"
#include "game/statistics/KroStatistics.h"
#include "game/statistics/MobileStats.h"
#include "game/tamagotchi/TamagotchiModel.h"
#include "game/utils/EnterFramePlayer.h"
#include "game/utils/Log.h"

namespace nestora {

namespace {

// A "bp" row of the best-offers shop holds rows itself; deeper nesting than this is refused.
constexpr int kMaxBestRowDepth = 4;

// Puts a newly bought amulet to work at once, so that the player need not wait for the reply. A
// name without a branch here changes nothing; the purchase itself is recorded by buyAmulet.
void applyAmuletEffect(User& user, const std::string& name) {
    if (name == "life") {
        // The limit and the lives move together: loseLevel takes life() == max_life as the sign
        // that no life was regenerating.
        user.max_life = Config::MAX_LIFE_AMULET;
        user.setLife(Config::MAX_LIFE_AMULET);
        Connection::saveAllLocalProgress();
    } else if (name == "regeneration") {
        user.setTime_regeneration(Config::LIFE_REGENERATION_AMULET);
        // Shortens the countdown already running by what the amulet saves. If the normal period
        // were 1800 and the amulet's 1200, a countdown of 1500 would drop to 900.
        user.my_time -= Config::LIFE_REGENERATION - Config::LIFE_REGENERATION_AMULET;
        // The setter announced the change before the countdown was shortened.
        VexelGlobalEventDispatcher::instance().dispatchEventWith(EngineEvents::CHANGE_LIFES_COUNT);
        Connection::saveAllLocalProgress();
    } else if (name == "prosperity") {
        AmuletManager::calcMultiply();
    }
}

// Grants one row, and for a "bp" row calls itself on each entry of "data". The shop row starts at
// depth 0, so "bp" rows open at depths 0 to 3; one at depth 4 is passed over, though an amulet or
// booster at that depth is still granted.
void grantBestRow(const nlohmann::json& row, int depth) {
    const std::string type = JsonValue::textAt(row, "type");
    const std::string name = JsonValue::textAt(row, "name");
    // The guard sits inside the recursion, so one entry that fails is logged and its neighbours in
    // the same pack are still granted.
    try {
        if (type == "amulet") {
            UserAmuletes::addAmulete(UserAmuletes::getAmuletIdByName(name));
            UserAmuletes::saveLocalProgress();
        } else if (type == "booster") {
            UserBoosters::addBoosterByName(name, JsonValue::intAt(row, "count"));
        } else if (type == "bp" && depth < kMaxBestRowDepth) {
            const auto it = row.find("data");
            if (it == row.end() || !it->is_array()) return;
            for (const auto& entry : *it) grantBestRow(entry, depth + 1);
        }
        // Pet food, pet toys and any other kind come with the server's reply.
    } catch (const std::exception& error) {
        Log::add("[Connection.buyBest] cannot grant", type, name, error.what());
    }
}

/// The row of the best-offers shop at that index (its "or_buy" row for a sale), or null.
const nlohmann::json* bestRow(int32_t index) {
    const nlohmann::json& shop = Config::bestShop;
    // The negative check must precede the cast, since a negative index turned into size_t would
    // become a huge number.
    if (!shop.is_array() || index < 0 || static_cast<size_t>(index) >= shop.size()) return nullptr;
    const nlohmann::json* row = &shop[static_cast<size_t>(index)];
    // A sale row is replaced by its inner row, so the price that buyBest reads is the inner one
    // too. A sale without such an object gives null, and nothing is bought locally.
    if (JsonValue::textAt(*row, "type") == "varan_sale") {
        const auto it = row->find("or_buy");
        row = (it != row->end() && it->is_object()) ? &*it : nullptr;
    }
    return row && row->is_object() ? row : nullptr;
}

}  // namespace

// Checks the balance, then the id and ownership, and only then changes anything. The amulet is
// recorded, applied and saved before the gold is taken, and the server hears of it last, when
// there is a network.
void Connection::buyAmulet(const std::string& name, int32_t petId, const std::string& source) {
    User* user = CommandSupport::player("buyAmulet");
    if (!user) return;
    const int32_t id = UserAmuletes::getAmuletIdByName(name);
    const int32_t price = JsonValue::toInt(nlohmann::json(UserAmuletes::getPriceAmulById(id)));
    TamagotchiModel& pet = user->tamagotchiModel();
    // A pet amulet bought without naming a pet goes to the current one. This must come before the
    // record is added and the command is built, as both carry petId.
    if (UserAmuletes::isPetAmulet(id) && petId == 0) petId = pet.petID();
    if (!user->hasMoney(price)) {
        CommandSupport::notEnoughMoney("Buy amulet - not enough money. You need ", *user, price);
        return;
    }
    // An unknown amulet (id 0) or one already owned ends here, before any gold is taken.
    if (id == 0 || UserAmuletes::isHasAmulet(name)) return;
    UserAmuletes::addAmulete(id, petId);
    // An amulet for another pet is recorded in UserAmuletes but leaves the loaded pet model as it
    // is.
    if (petId == pet.petID()) pet.addAmuletById(id);
    applyAmuletEffect(*user, name);
    UserAmuletes::saveLocalProgress();
    user->payGold(price);
    if (CommandSupport::withNetwork()) {
        sendCommand("buy_amulet", CommandSupport::toParseResponse(),
                    {{"amulete_id", id}, {"pet_id", petId}, {"price", price}});
        CommandSupport::trackPaymentWithNetwork(*user, price, "amulete_" + std::to_string(id), source);
    }
    CommandSupport::purchased(price, "amulete", name, 1);
    QuestManager::instance().sendEvent("user", "amulet", "buy", 1, name);
}

void Connection::buyBooster(const DataBooster& booster, const std::string& source,
                            const std::function<void()>&) {
    User* user = CommandSupport::player("buyBooster");
    if (!user) return;
    const int32_t price = booster.price;
    if (!user->hasMoney(price)) {
        CommandSupport::notEnoughMoney("Buy booster - not enough money. You need ", *user, price);
        return;
    }
    UserBoosters::addBooster(booster.boosterId, booster.cout);
    UserBoosters::saveLocalProgress();
    user->payGold(price);
    // The free tutorial item is spent by this purchase, with or without a network.
    const int32_t tutorialItem = Config::freeTutorialItem ? 1 : 0;
    // The flag is cleared after its value was copied into tutorialItem, so the command still
    // reports 1 for the free item while the next purchase reports 0.
    Config::freeTutorialItem = false;
    if (CommandSupport::withNetwork()) {
        sendCommand("buy_booster", CommandSupport::toParseResponse(),
                    {{"booster_id", JsonValue::toInt(nlohmann::json(booster.boosterId))},
                     {"key", booster.type},
                     {"tutorialItem", tutorialItem}});
        // The label joins id and amount: booster id "7" with cout 3 is tracked as "booster_7_x3".
        CommandSupport::trackPaymentWithNetwork(
            *user, price, "booster_" + booster.boosterId + "_x" + std::to_string(booster.cout), source);
    }
    CommandSupport::purchased(price, "booster", booster.name, booster.cout);
}

// True means that the lives were refilled and the payment was made on the client; it does not wait
// for the server's reply. No player or too little money gives false with nothing changed.
bool Connection::buyLife(const std::function<void()>&) {
    User* user = CommandSupport::player("buyLife");
    if (!user) return false;
    const int32_t price = BalanceData::life_cost;
    if (!user->hasMoney(price)) {
        CommandSupport::notEnoughMoney("Buy life - not enough money. You need ", *user, price);
        return false;
    }
    // Fills up to max_life whatever the current count, so the price is the same for one missing
    // life as for all of them.
    user->setLife(user->max_life);
    user->payGold(price);
    if (CommandSupport::withNetwork()) sendCommand("buy_life", CommandSupport::toParseResponse());
    CommandSupport::purchased(price, "life");
    return true;
}

void Connection::buyMoves(const std::function<void()>&) {
    User* user = CommandSupport::player("buyMoves");
    if (!user) return;
    const int32_t price = BalanceData::moves_price;
    if (!user->hasMoney(price)) {
        CommandSupport::notEnoughMoney("Buy moves - not enough money. You need ", *user, price);
        return;
    }
    // Only the payment happens here; this method adds no moves to the running level.
    user->payGold(price);
    if (CommandSupport::withNetwork()) {
        sendCommand("buy_moves", CommandSupport::toParseResponse());
        CommandSupport::trackPaymentWithNetwork(*user, price, "moves", "");
    }
    CommandSupport::purchased(price, "moves");
}

// Credits the price that buyMoves charges, read anew from BalanceData: a balance of 21 with a
// price of 9 becomes 30.
void Connection::abortBuyMoves() {
    User* user = CommandSupport::player("abortBuyMoves");
    if (!user) return;
    user->setMoney(user->money() + BalanceData::moves_price);
    sendCommand("abortMoves", CommandSupport::toParseResponse());
}

void Connection::buyBirds() {
    User* user = CommandSupport::player("buyBirds");
    if (!user) return;
    const int32_t price = BalanceData::buyBird;
    if (!user->hasMoney(price)) {
        CommandSupport::notEnoughMoney("Buy birds - not enough money. You need ", *user, price);
        return;
    }
    if (CommandSupport::withNetwork()) {
        sendCommand("buy_pets", CommandSupport::toParseResponse());
        CommandSupport::trackPaymentWithNetwork(*user, price, "lost_bird", "");
    }
    user->payGold(price);
    CommandSupport::purchased(price, "lost_bird");
    // The request to bring the bird back is queued as a one-time frame function instead of being
    // dispatched inside the purchase call.
    EnterFramePlayer::addSingleExecFunc(FunctionHandle::of([] {
        VexelGlobalEventDispatcher::instance().dispatchEventWith(EngineEvents::RETURN_LOST_PET_REQUEST);
    }));
}

// The server gets the index before any local check. The client then mirrors the purchase only if
// it knows the player and the row and the balance covers the price; otherwise it leaves the
// outcome to the reply.
void Connection::buyBest(int32_t index) {
    sendCommand("buyBest", CommandSupport::toParseResponse(), {{"index", index}});
    User* user = CommandSupport::player("buyBest");
    const nlohmann::json* row = bestRow(index);
    if (!user || !row) return;
    const int32_t price = JsonValue::intAt(*row, "price");
    if (!user->hasMoney(price)) return;
    user->setMoney(user->money() - price);
    grantBestRow(*row, 0);
}

// Offline the answer is true at once. Online but without a network no question is sent and the
// callback does not run, so a caller must not count on an answer.
void Connection::checkCanBuyCheapEgss(const std::function<void(bool)>& callback) {
    if (!Config::isOnline()) {
        if (callback) callback(true);
        return;
    }
    if (!CommandSupport::withNetwork()) return;
    // The flag is shared because copies of a handler must agree on it: the callback runs once even
    // if the handler is called again. It is set before the callback, so a nested call finds it
    // set.
    auto answered = std::make_shared<bool>(false);
    sendCommand("check_can_buy_discount", [callback, answered](const std::string& text) {
        const nlohmann::json reply = parseResponse(text);
        if (*answered || !callback) return;
        *answered = true;
        // Only the text "1" counts as yes; a missing key or a reply that is no object gives false.
        callback(reply.is_object() && JsonValue::textAt(reply, "can_buy_discount") == "1");
    });
}

void Connection::decreaseCountBooster(const std::string& boosterId, std::function<void()> callback) {
    if (CommandSupport::withNetwork()) {
        // The callback runs after parseResponse, so it sees the boosters the reply brought.
        // Without a network it is not called.
        sendCommand("decrease_count_booster",
                    [callback = CommandSupport::once(std::move(callback))](const std::string& text) {
                        parseResponse(text);
                        if (callback) callback();
                    },
                    {{"booster_id", boosterId}});
    }
    User* user = Config::iam.get();
    if (!user) return;
    // Turns location and level into one running number: level 5 of location 3, with 20 levels to a
    // location, is 5 + 2 * 20 = 45. Zero or less means no usable last level, and no statistics are
    // sent.
    const int32_t lastLevel = user->lastLevl() + (user->lastLocaton() - 1) * Config::LEVELS_IN_ONE_LOCATION;
    if (lastLevel <= 0) return;
    // A booster name that cannot be found or a tracker that fails is only logged; the command
    // above has already gone out.
    try {
        const std::string name = UserBoosters::getBoosterNameById(boosterId);
        KroStatistics::trackUseBooster(lastLevel, name, user->stat_cur_repeat);
        MobileStats::trackUse("booster", name);
    } catch (const std::exception& error) {
        Log::add("[Connection.decreaseCountBooster]", error.what());
    }
}

void Connection::refreshMoney() {
    sendCommand("refresh_money", CommandSupport::toParseResponse());
}

void Connection::recoverLife() {
    User* user = CommandSupport::player("recoverLife");
    if (!user) return;
    // Unlike buyLife, this refill checks no balance and takes no gold.
    user->setLife(user->max_life);
    if (CommandSupport::withNetwork()) sendCommand("recover_life", CommandSupport::toParseResponse());
}

}  // namespace nestora

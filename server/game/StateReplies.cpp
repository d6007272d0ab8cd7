// The parts of replies that carry whole groups of state.
#include <ctime>

#include "server/game/CommandContext.h"
#include "server/game/JsonValues.h"

namespace nestora::server {

namespace {
// Builds an object keyed by the location number as text. Levels are numbered on across locations:
// with 10 levels in each, location 3 would run from 21 to 30. A maximum below 1 gives an empty
// object.
nlohmann::json locationList(int maxLocation) {
    nlohmann::json list = nlohmann::json::object();
    for (int id = 1; id <= maxLocation; ++id) {
        list[std::to_string(id)] = {{"id", id},
                                    {"from", (id - 1) * PlayerModel::kLevelsInLocation + 1},
                                    {"to", id * PlayerModel::kLevelsInLocation}};
    }
    return list;
}

// Locks whose time has run out are dropped on the way.
nlohmann::json liveLocks(CommandContext& c) {
    nlohmann::json kept = nlohmann::json::array();
    for (const auto& lock : c.state().social.value("locks", nlohmann::json::array())) {
        if (intField(lock, "until", 0) > c.now) kept.push_back(lock);
    }
    // Building the reply also changes the player's state: the pruned list replaces the stored one.
    // A lock whose "until" equals now has already run out.
    c.state().social["locks"] = kept;
    // The client gets the friend and the request kind; the end time stays in the state.
    nlohmann::json view = nlohmann::json::array();
    for (const auto& lock : kept)
        view.push_back({{"friend_id", lock["friend_id"]}, {"value", lock["value"]}});
    return view;
}
}  // namespace

// Nothing here depends on the player's progress; the values come from the game tables.
void putCatalogues(CommandContext& c) {
    const GameTables& t = c.tables;
    c.reply["boosters"] = t.boosters();
    c.reply["info_amuletes"] = t.amulets();
    c.reply["money"] = t.money();
    c.reply["bestShop"] = t.bestShop();
    c.reply["freeBooster"] = t.freeBooster();
    c.reply["coint_price"] = t.coinPrice();
    c.reply["var1"] = t.moneyPrice("life_cost");
    c.reply["var4"] = t.moneyPrice("add_moves");
    c.reply["var5"] = t.moneyPrice("buy_pets");
    c.reply["var6"] = t.priceValue("bonus_quest", 0);
    // These three prices are the ones applyGift credits, read from the same table, so the client
    // shows what a gift really pays.
    c.reply["thnx"] = t.moneyPrice("thnx");
    c.reply["request_money"] = t.moneyPrice("request_money");
    c.reply["invited_friend"] = t.moneyPrice("invited_friend");
    c.reply["max_location"] = t.maxLocation();
    c.reply["location"] = locationList(t.maxLocation());
    // Counted in hours. The fallback of 24 must match the one in request, which turns it into the
    // lock's seconds, or the client would show another lifetime than the locks have.
    c.reply["time_live_request"] = t.priceValue("time_live_request", 24);
    c.reply["count_step_add"] = t.priceValue("count_step_add", 5);
}

// The views show the model as it is now, so a command must finish its grants and payments before
// this call, as winInWheel does.
void putPlayer(CommandContext& c) {
    c.reply["user"] = c.model.userView();
    c.reply["levels"] = c.model.levelsView();
    c.reply["user_boosters"] = c.model.boostersView();
    c.reply["users_amuletes"] = c.model.amuletsView();
}

// Loads the whole state of each registered friend, so the cost grows with the length of the
// friends list. Listed ids without a player record are left out of both lists.
void putFriendsAndMail(CommandContext& c) {
    nlohmann::json levels = nlohmann::json::array();
    nlohmann::json scores = nlohmann::json::array();
    for (const auto& id : c.state().social.value("friends", nlohmann::json::array())) {
        if (!id.is_string()) continue;
        auto friendRecord = c.tx.findPlayerByNetwork(c.network, id.get<std::string>());
        if (!friendRecord) continue;
        PlayerState friendState = c.tx.loadState(friendRecord->id);
        levels.push_back({{"user_id", id},
                          {"loc", intField(friendState.user, "loc", 1)},
                          {"level", intField(friendState.user, "level", 1)}});
        for (const auto& [key, entry] : friendState.levels.records()) {
            const nlohmann::json& record = entry->record;
            // A field the record lacks is sent as null, so the entry keeps its shape.
            scores.push_back({{"user_id", id},
                              {"loc", record.value("loc", nlohmann::json())},
                              {"level", record.value("level", nlohmann::json())},
                              {"score", record.value("score", nlohmann::json())}});
        }
    }
    c.reply["friends_level"] = levels;
    c.reply["friends_score"] = scores;
    c.reply["friends_lock"] = liveLocks(c);
    c.reply["mail_in"] = c.state().social.value("mail_in", nlohmann::json::array());
    c.reply["mail_out"] = c.state().social.value("mail_out", nlohmann::json::array());
}

// A field that is absent or not text leaves the stored list as it was; otherwise the new list
// replaces it whole, without merging.
void takeFriendsList(CommandContext& c, const char* field) {
    auto it = c.command.find(field);
    if (it == c.command.end() || !it->is_string()) return;
    nlohmann::json friends = nlohmann::json::array();
    // One id above the limit is asked for because the player's own may be among them and is
    // dropped: with a limit of 3, the list "me,a,b,c" still keeps a, b and c.
    for (auto& id : splitIdList(it->get<std::string>(), static_cast<size_t>(c.settings.maxFriends) + 1)) {
        if (id != c.userId && static_cast<int>(friends.size()) < c.settings.maxFriends) friends.push_back(id);
    }
    c.state().social["friends"] = friends;
}

// Only the player's own list counts; whether the other side lists the player is not asked.
bool isListedFriend(CommandContext& c, const std::string& id) {
    for (const auto& f : c.state().social.value("friends", nlohmann::json::array())) {
        if (f == id) return true;
    }
    return false;
}

// This only logs and sets "error". It does not end the command, so the caller must branch around
// its own changes, and reply fields already set stay.
void refuseCommand(CommandContext& c, const std::string& why) {
    c.log("game: " + c.command.value("act", std::string()) + " refused for " + c.network + ":" + c.userId +
          ": " + why);
    c.reply["error"] = why;
}

}  // namespace nestora::server

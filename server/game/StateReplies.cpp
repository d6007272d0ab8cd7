// The parts of replies that carry whole groups of state.
#include <ctime>

#include "server/game/CommandContext.h"
#include "server/game/JsonValues.h"

namespace nestora::server {

namespace {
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
    c.state().social["locks"] = kept;
    nlohmann::json view = nlohmann::json::array();
    for (const auto& lock : kept) view.push_back({{"friend_id", lock["friend_id"]}, {"value", lock["value"]}});
    return view;
}
}  // namespace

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
    c.reply["thnx"] = t.moneyPrice("thnx");
    c.reply["request_money"] = t.moneyPrice("request_money");
    c.reply["invited_friend"] = t.moneyPrice("invited_friend");
    c.reply["max_location"] = t.maxLocation();
    c.reply["location"] = locationList(t.maxLocation());
    c.reply["time_live_request"] = t.priceValue("time_live_request", 24);
    c.reply["count_step_add"] = t.priceValue("count_step_add", 5);
}

void putPlayer(CommandContext& c) {
    c.reply["user"] = c.model.userView();
    c.reply["levels"] = c.model.levelsView();
    c.reply["user_boosters"] = c.model.boostersView();
    c.reply["users_amuletes"] = c.model.amuletsView();
}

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
        for (const auto& [key, record] : friendState.levels.items()) {
            scores.push_back({{"user_id", id},
                              {"loc", record["loc"]},
                              {"level", record["level"]},
                              {"score", record["score"]}});
        }
    }
    c.reply["friends_level"] = levels;
    c.reply["friends_score"] = scores;
    c.reply["friends_lock"] = liveLocks(c);
    c.reply["mail_in"] = c.state().social.value("mail_in", nlohmann::json::array());
    c.reply["mail_out"] = c.state().social.value("mail_out", nlohmann::json::array());
}

void takeFriendsList(CommandContext& c, const char* field) {
    auto it = c.command.find(field);
    if (it == c.command.end() || !it->is_string()) return;
    const std::string& text = it->get_ref<const std::string&>();
    nlohmann::json friends = nlohmann::json::array();
    size_t start = 0;
    while (start <= text.size() && static_cast<int>(friends.size()) < c.settings.maxFriends) {
        size_t comma = text.find(',', start);
        std::string id = text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        if (isWellFormedId(id) && id != c.userId) friends.push_back(id);
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    c.state().social["friends"] = friends;
}

}  // namespace nestora::server

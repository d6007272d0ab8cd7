// The bonus tasks: their reward is paid once.
#include "server/game/CommandContext.h"
#include "server/game/JsonValues.h"

namespace nestora::server {

namespace {
// The friends of the task of telling friends: those the player lists who play.
void checkBonusQuest(CommandContext& c) {
    takeFriendsList(c, "friends_list");
    std::string playing;
    for (const auto& id : c.state().social.value("friends", nlohmann::json::array())) {
        if (!c.tx.findPlayerByNetwork(c.network, id.get<std::string>())) continue;
        if (!playing.empty()) playing += ",";
        playing += id.get<std::string>();
    }
    c.state().user["friendsQuest"] = playing;
    c.reply["friendsQuest"] = playing;
    c.reply["user"] = c.model.userView();
}

void checkLikeQuest(CommandContext& c) { c.reply["hasLiked"] = intField(c.state().user, "hasLiked", 0); }

void completeBonusQuest(CommandContext& c) {
    if (intField(c.state().user, "bonusquests", 0) != 0) {
        c.log("game: complete_bonus_quest refused for " + c.network + ":" + c.userId + ": already rewarded");
        c.reply["error"] = "already_rewarded";
    } else {
        c.state().user["bonusquests"] = 1;
        c.model.setMoney(c.model.money() + c.tables.priceValue("bonus_quest", 0));
    }
    c.reply["user"] = c.model.userView();
}
}  // namespace

void addBonusCommands(std::unordered_map<std::string, CommandHandler>& t) {
    t["check_bonus_quest"] = checkBonusQuest;
    t["check_like_quest"] = checkLikeQuest;
    t["complete_bonus_quest"] = completeBonusQuest;
}

}  // namespace nestora::server

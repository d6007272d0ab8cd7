// The bonus tasks: join the group, like the game, tell friends, and three invited friends who
// play. The task state moves 0 (open) -> 1 (all done) -> 2 (reward taken), and the reward is paid
// once, from the state 1 only.
#include <algorithm>

#include "server/game/CommandContext.h"
#include "server/game/JsonValues.h"

namespace nestora::server {

namespace {
constexpr size_t kInvitedFriendsNeeded = 3;

// The like task: on Odnoklassniki it counts as done; elsewhere the server would have to ask the
// network, which it cannot yet, so only a like the server knows of counts.
bool likeDone(const CommandContext& c) {
    return c.network == "ok" || intField(c.model.state().user, "hasLiked", 0) == 1;
}

// The invited friends: players who logged in first with this player as their inviter.
std::string invitedFriends(const CommandContext& c) {
    std::string ids;
    for (const auto& id : c.model.state().social.value("invited_joined", nlohmann::json::array())) {
        if (!id.is_string()) continue;
        if (!ids.empty()) ids += ",";
        ids += id.get<std::string>();
    }
    return ids;
}

void checkBonusQuest(CommandContext& c) {
    takeFriendsList(c, "friends_list");
    const std::string invited = invitedFriends(c);
    const size_t count =
        invited.empty() ? 0 : static_cast<size_t>(std::count(invited.begin(), invited.end(), ',')) + 1;
    auto& user = c.state().user;
    // The group and the telling are checked by the client with the network; the server checks
    // the friends itself.
    const bool done = intField(c.command, "q1", 0) == 1 && intField(c.command, "q3", 0) == 1 && likeDone(c) &&
                      count >= kInvitedFriendsNeeded;
    if (done && intField(user, "bonusquests", 0) == 0) user["bonusquests"] = 1;
    user["friendsQuest"] = invited;
    c.reply["friendsQuest"] = invited;
    c.reply["user"] = c.model.userView();
}

// The client's check waits for the refreshed player, so the reply carries it.
void checkLikeQuest(CommandContext& c) {
    c.reply["hasLiked"] = intField(c.state().user, "hasLiked", 0);
    c.reply["user"] = c.model.userView();
}

void completeBonusQuest(CommandContext& c) {
    const auto state = intField(c.state().user, "bonusquests", 0);
    if (state == 2) {
        refuseCommand(c, "already_rewarded");
    } else if (state != 1) {
        refuseCommand(c, "tasks_not_done");
    } else {
        c.state().user["bonusquests"] = 2;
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

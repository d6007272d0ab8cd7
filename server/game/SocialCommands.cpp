// Requests and gifts between friends: mail goes only to registered players the sender lists
// as friends, and a request kind locks that friend for the request lifetime.
#include <algorithm>

#include "server/game/CommandContext.h"
#include "server/game/GameDates.h"
#include "server/game/JsonValues.h"
#include "server/game/LocationKeys.h"

namespace nestora::server {

namespace {
constexpr size_t kMaxMailKept = 100;
constexpr size_t kMaxGiftCodeChars = 32;
constexpr size_t kMaxRequestDataChars = 64;

bool isLocked(CommandContext& c, const std::string& id, std::int64_t requestId) {
    for (const auto& lock : c.state().social.value("locks", nlohmann::json::array())) {
        if (textField(lock, "friend_id") == id && intField(lock, "value", 0) == requestId &&
            intField(lock, "until", 0) > c.now)
            return true;
    }
    return false;
}

void appendMail(nlohmann::json& social, const char* box, const nlohmann::json& mail) {
    auto& list = social[box];
    if (!list.is_array()) list = nlohmann::json::array();
    list.push_back(mail);
    while (list.size() > kMaxMailKept) list.erase(list.begin());
}

bool isGiftCode(const std::string& value) {
    if (value.empty() || value.size() > kMaxGiftCodeChars) return false;
    return std::all_of(value.begin(), value.end(),
                       [](char ch) { return (ch >= 'a' && ch <= 'z') || ch == '_'; });
}

// Sends one mail to a registered friend; the friend's state is saved here.
void deliver(CommandContext& c, const PlayerRecord& to, const std::string& toId, std::int64_t requestId,
             const std::string& value, const std::string& data) {
    PlayerState theirs = c.tx.loadState(to.id);
    std::int64_t mailId = intField(c.state().social, "next_mail_id", 1);
    c.state().social["next_mail_id"] = mailId + 1;
    nlohmann::json mail = {{"mail_id", std::to_string(c.player.id) + "-" + std::to_string(mailId)},
                           {"user_id", c.userId},
                           {"to_user_id", toId},
                           {"request_id", requestId},
                           {"value", value},
                           {"status", 0},
                           {"request_data", data},
                           {"time_add", utcDateTime(c.now)}};
    appendMail(theirs.social, "mail_in", mail);
    c.tx.saveState(to.id, theirs, c.now);
    appendMail(c.state().social, "mail_out", mail);
}

void request(CommandContext& c) {
    const std::int64_t requestId = intField(c.command, "request_id", 0);
    const std::string value = textField(c.command, "value");
    const std::string data = textField(c.command, "request_data");
    if (requestId < 1 || requestId > 7 || !isGiftCode(value) || data.size() > kMaxRequestDataChars) {
        c.log("game: request refused for " + c.network + ":" + c.userId + ": malformed");
        c.reply["error"] = "malformed";
    } else {
        // The life a helper sends in answer to a request for help is a life like any other: the
        // asker's mail row takes only "life".
        const std::string delivered = value == "request_help_life" ? "life" : value;
        const auto lifetime = c.tables.priceValue("time_live_request", 24) * 3600;
        int sent = 0;
        for (const auto& id :
             splitIdList(textField(c.command, "friend_id"), static_cast<size_t>(c.settings.maxReceivers))) {
            if (!isListedFriend(c, id) || isLocked(c, id, requestId)) continue;
            auto to = c.tx.findPlayerByNetwork(c.network, id);
            if (!to) continue;
            deliver(c, *to, id, requestId, delivered, data);
            auto& locks = c.state().social["locks"];
            if (!locks.is_array()) locks = nlohmann::json::array();
            locks.push_back({{"friend_id", id}, {"value", requestId}, {"until", c.now + lifetime}});
            ++sent;
        }
        if (sent == 0) c.reply["error"] = "no_receiver";
    }
    c.reply["mail_out"] = c.state().social.value("mail_out", nlohmann::json::array());
    nlohmann::json locks = nlohmann::json::array();
    for (const auto& lock : c.state().social.value("locks", nlohmann::json::array())) {
        if (intField(lock, "until", 0) > c.now)
            locks.push_back({{"friend_id", lock["friend_id"]}, {"value", lock["value"]}});
    }
    c.reply["friends_lock"] = locks;
}

// The sender sees the message taken (status 1) in their outgoing mail.
void markTaken(CommandContext& c, const std::string& senderId, const std::string& mailId) {
    auto sender = c.tx.findPlayerByNetwork(c.network, senderId);
    if (!sender) return;
    PlayerState theirs = c.tx.loadState(sender->id);
    auto& out = theirs.social["mail_out"];
    if (!out.is_array()) return;
    for (auto& mail : out) {
        if (textField(mail, "mail_id") == mailId) mail["status"] = 1;
    }
    c.tx.saveState(sender->id, theirs, c.now);
}

// Whether the gift is one that credits the receiver (a life or coins).
bool creditsReceiver(std::int64_t requestId) {
    return requestId == 2 || requestId == 3 || requestId == 6 || requestId == 7;
}

// Counts a crediting gift against the receiver's share of this UTC day; false when it is used up.
bool takeDailyGift(CommandContext& c) {
    if (c.settings.giftsAcceptedPerDay <= 0) return true;
    auto& taken = c.state().extra["gifts_today"];
    const std::string today = utcDate(c.now);
    if (!taken.is_object() || textField(taken, "day") != today) taken = {{"day", today}, {"count", 0}};
    const std::int64_t count = intField(taken, "count", 0);
    if (count >= c.settings.giftsAcceptedPerDay) return false;
    taken["count"] = count + 1;
    return true;
}

void applyGift(CommandContext& c, const nlohmann::json& mail) {
    const std::int64_t requestId = intField(mail, "request_id", 0);
    const std::string from = textField(mail, "user_id");
    switch (requestId) {
        case 3:
            c.model.regenerateLives();
            c.model.setLife(c.model.life() + 1);
            break;
        case 6:
            c.model.setMoney(c.model.money() + c.tables.moneyPrice("request_money"));
            break;
        case 7:
            c.model.setMoney(c.model.money() + c.tables.moneyPrice("thnx"));
            break;
        case 2:
            c.model.setMoney(c.model.money() + c.tables.moneyPrice("invited_friend"));
            break;
        case 1:
            giveLocationKey(c, from, mail);
            break;
        default:
            break;
    }
}

void acceptGift(CommandContext& c) {
    const std::int64_t requestId = intField(c.command, "request_id", 0);
    const std::string friendId = textField(c.command, "friend_id");
    const std::string value = textField(c.command, "value");
    auto& in = c.state().social["mail_in"];
    if (!in.is_array()) in = nlohmann::json::array();
    auto found = std::find_if(in.begin(), in.end(), [&](const nlohmann::json& mail) {
        return textField(mail, "user_id") == friendId && intField(mail, "request_id", 0) == requestId &&
               (value.empty() || textField(mail, "value") == value);
    });
    if (found == in.end()) {
        c.log("game: accept_gift refused for " + c.network + ":" + c.userId + ": no such mail");
        c.reply["error"] = "no_such_mail";
    } else if (creditsReceiver(intField(*found, "request_id", 0)) && !takeDailyGift(c)) {
        // The mail stays: it can be taken on another day.
        c.log("game: accept_gift refused for " + c.network + ":" + c.userId + ": the day's " +
              std::to_string(c.settings.giftsAcceptedPerDay) + " gifts are taken");
        c.reply["error"] = "gift_limit";
    } else {
        nlohmann::json mail = *found;
        in.erase(found);
        applyGift(c, mail);
        markTaken(c, friendId, textField(mail, "mail_id"));
    }
    c.reply["mail_in"] = c.state().social["mail_in"];
    c.reply["user"] = c.model.userView();
}

// A message to friends through the social network. The server has no network back end to
// forward through yet: it checks the text and the receivers (registered players the sender
// lists as friends), counts the message against the sender's hourly share and answers how
// many it reaches.
void sendApiRequest(CommandContext& c) {
    const std::string message = textField(c.command, "message");
    const std::string who = c.network + ":" + c.userId;
    if (message.empty() || static_cast<int>(message.size()) > c.settings.maxNotificationChars) {
        c.log("game: send_api_request refused for " + who + ": message length " +
              std::to_string(message.size()));
        c.reply["error"] = "message_length";
        return;
    }
    std::vector<std::string> receivers;
    for (const auto& id :
         splitIdList(textField(c.command, "users_id"), static_cast<size_t>(c.settings.maxReceivers))) {
        if (isListedFriend(c, id) && c.tx.findPlayerByNetwork(c.network, id)) receivers.push_back(id);
    }
    if (receivers.empty()) {
        c.log("game: send_api_request refused for " + who + ": no receiver");
        c.reply["error"] = "no_receiver";
        return;
    }
    if (!c.hourly.allow("message " + who, c.settings.notificationsPerHour, c.now)) {
        c.log("game: send_api_request refused for " + who + ": too many messages this hour");
        c.reply["error"] = "too_many_messages";
        return;
    }
    c.log("game: send_api_request of " + who + " to " + std::to_string(receivers.size()) + " friends");
    c.reply["sent"] = receivers.size();
}
// The ids the player invited through the network's invite box (the browser Mobage edition),
// kept for the record; a player counts as invited by someone only through their own login.
void inviteFriends(CommandContext& c) {
    const nlohmann::json& field = c.command.value("friends", nlohmann::json());
    std::string text = field.is_string() ? field.get<std::string>() : std::string();
    if (field.is_array()) {
        for (const auto& id : field) {
            if (auto t = optionalText(id)) text += (text.empty() ? "" : ",") + *t;
        }
    }
    auto& invited = c.state().social["invited"];
    if (!invited.is_array()) invited = nlohmann::json::array();
    for (const auto& id : splitIdList(text, static_cast<size_t>(c.settings.maxReceivers))) {
        if (id == c.userId || std::find(invited.begin(), invited.end(), nlohmann::json(id)) != invited.end())
            continue;
        if (static_cast<int>(invited.size()) >= c.settings.maxFriends) break;
        invited.push_back(id);
    }
    if (invited.empty()) c.state().social.erase("invited");
}

// The friend whose invitation brought the player, as a number (0 for none).
void referrer(CommandContext& c) {
    c.reply["mbg_refferer"] = intValue(c.state().social.value("inviter", nlohmann::json()), 0);
}
}  // namespace

void addSocialCommands(std::unordered_map<std::string, CommandHandler>& t) {
    t["invite_friends"] = inviteFriends;
    t["mbg_refferer"] = referrer;
    t["request"] = request;
    t["accept_gift"] = acceptGift;
    t["send_api_request"] = sendApiRequest;
}

}  // namespace nestora::server

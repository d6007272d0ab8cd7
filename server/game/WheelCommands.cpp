// The wheel of fortune. The client picks the sector before the wheel turns and books the prize
// with "winInWeel"; the server checks that the prize is one its own wheel can give on this
// spin, charges the further spins of a day, credits the prize from its own table, and lets
// each spin send one present to a friend ("sendBoosterFiren").
#include "server/game/CommandContext.h"
#include "server/game/GameDates.h"
#include "server/game/JsonValues.h"

namespace nestora::server {

namespace {
constexpr std::int64_t kMaxPresentsDue = 3;
constexpr size_t kMaxPresentsWaiting = 20;

// A list of a record by reference (pointers into it stay valid), an empty one when absent.
const nlohmann::json& listOf(const nlohmann::json& record, const char* key) {
    static const nlohmann::json none = nlohmann::json::array();
    auto it = record.find(key);
    return it != record.end() && it->is_array() ? *it : none;
}

std::string addText(const nlohmann::json& record) {
    auto it = record.find("add");
    if (it == record.end()) return {};
    if (auto text = optionalText(*it)) return *text;
    return it->dump();
}

bool sameKind(const nlohmann::json& a, const nlohmann::json& b) {
    return a.is_object() && b.is_object() && textField(a, "type") == textField(b, "type") &&
           addText(a) == addText(b);
}

const nlohmann::json* findKind(const nlohmann::json& list, const nlohmann::json& record) {
    if (!list.is_array()) return nullptr;
    for (const auto& entry : list) {
        if (sameKind(entry, record)) return &entry;
    }
    return nullptr;
}

nlohmann::json& wheelState(CommandContext& c) {
    auto& wheel = c.state().extra["wheel"];
    if (!wheel.is_object()) wheel = nlohmann::json::object();
    return wheel;
}

bool ownsAmuletNamed(const CommandContext& c, const std::string& name) {
    const std::string id = c.tables.amuletIdByName(name);
    return !id.empty() && c.model.ownsAmulet(id);
}

/// What one spin may give: the sectors of this spin and whether an amulet sector can be among
/// them (an owned or "random_calculate" amulet is replaced by a drawn one).
struct SpinRules {
    bool scripted = false;  ///< the player's first spins give a record of "first"
    bool freeSpin = false;  ///< the day's free spin: sectors listed in "buy" cannot win
};

bool eligibleSector(const CommandContext& c, const nlohmann::json& sector, const SpinRules& rules) {
    return !rules.freeSpin || !findKind(listOf(c.tables.wheel(), "buy"), sector);
}

bool amuletSectorPossible(const CommandContext& c, const SpinRules& rules) {
    const auto& wheel = c.tables.wheel();
    const nlohmann::json& list = listOf(wheel, rules.scripted ? "first" : "prizes");
    if (!list.is_array()) return false;
    for (const auto& sector : list) {
        if (textField(sector, "type") == "amulet" && (rules.scripted || eligibleSector(c, sector, rules)))
            return true;
    }
    return false;
}

/// The server's record of an amulet drawn in place of a sector: an amulet of "randomAmulets"
/// the player does not own, or "moneyAmulet" once the player owns them all.
const nlohmann::json* drawnAmulet(const CommandContext& c, const nlohmann::json& record) {
    const auto& wheel = c.tables.wheel();
    const auto& amulets = listOf(wheel, "randomAmulets");
    if (const auto* drawn = findKind(amulets, record); drawn && !ownsAmuletNamed(c, addText(*drawn)))
        return drawn;
    auto money = wheel.find("moneyAmulet");
    if (money == wheel.end() || !sameKind(*money, record)) return nullptr;
    for (const auto& amulet : amulets) {
        if (!ownsAmuletNamed(c, addText(amulet))) return nullptr;
    }
    return &*money;
}

/// The server's own record of the prize the client booked, or null when this spin cannot give it.
const nlohmann::json* allowedPrize(const CommandContext& c, const nlohmann::json& prize,
                                   const SpinRules& rules) {
    const auto& wheel = c.tables.wheel();
    if (amuletSectorPossible(c, rules)) {
        if (const auto* drawn = drawnAmulet(c, prize)) return drawn;
    }
    if (rules.scripted) return findKind(listOf(wheel, "first"), prize);
    const auto* sector = findKind(listOf(wheel, "prizes"), prize);
    return sector && eligibleSector(c, *sector, rules) ? sector : nullptr;
}

/// The elements of a jackpot as the client lists them, each checked against the server's: the
/// same kind, or an amulet element replaced by a drawn amulet. Empty when they do not fit.
std::vector<const nlohmann::json*> jackpotElements(const CommandContext& c, const nlohmann::json& jackpot,
                                                   const nlohmann::json& prize) {
    const auto& own = listOf(jackpot, "elements");
    nlohmann::json sent = prize.value("elements", nlohmann::json());
    if (sent.is_string()) sent = nlohmann::json::parse(sent.get<std::string>(), nullptr, false);
    if (!sent.is_array()) sent = own;  // a client that left them out gets the table's
    std::vector<const nlohmann::json*> elements;
    if (sent.size() != own.size()) return {};
    for (size_t i = 0; i < own.size(); ++i) {
        if (sameKind(own[i], sent[i])) {
            elements.push_back(&own[i]);
        } else if (textField(own[i], "type") == "amulet" && drawnAmulet(c, sent[i])) {
            elements.push_back(drawnAmulet(c, sent[i]));
        } else {
            return {};
        }
    }
    return elements;
}

void grant(CommandContext& c, const nlohmann::json& record);

void grantAmulet(CommandContext& c, const std::string& name) {
    const std::string id = c.tables.amuletIdByName(name);
    if (id.empty()) return;
    if (!c.model.ownsAmulet(id)) {
        c.model.addAmulet(id, 0);
    } else if (auto money = c.tables.wheel().find("moneyAmulet"); money != c.tables.wheel().end()) {
        // An amulet the player has meanwhile bought is paid out as the wheel's money instead.
        if (textField(*money, "type") == "money") grant(c, *money);
    }
}

void grant(CommandContext& c, const nlohmann::json& record) {
    const std::string type = textField(record, "type");
    if (type == "money") {
        c.model.setMoney(c.model.money() +
                         std::max<std::int64_t>(0, intValue(record.value("add", nlohmann::json()), 0)));
    } else if (type == "booster") {
        const std::string id = c.tables.boosterIdByName(addText(record));
        if (!id.empty()) c.model.addBoosters(id, std::max<std::int64_t>(1, intField(record, "count", 1)));
    } else if (type == "amulet") {
        grantAmulet(c, addText(record));
    }
}

void answerWithState(CommandContext& c) {
    putPlayer(c);
    putWheel(c);
}

void winInWheel(CommandContext& c) {
    auto& wheel = wheelState(c);
    const std::string today = utcDate(c.now);
    const std::int64_t spins = intField(wheel, "spins", 0);
    const SpinRules rules{spins < static_cast<std::int64_t>(listOf(c.tables.wheel(), "first").size()),
                          wheel.value("last_date", std::string()) != today};
    const nlohmann::json* prize = allowedPrize(c, c.command, rules);
    std::vector<const nlohmann::json*> elements;
    if (prize && textField(*prize, "type") == "jackpot") {
        elements = jackpotElements(c, *prize, c.command);
        if (elements.empty()) prize = nullptr;
    }
    const std::int64_t price = rules.freeSpin ? 0 : c.tables.moneyPrice("wheel");
    if (!prize) {
        refuseCommand(c, "unknown_prize");
    } else if (!c.model.pay(price)) {
        refuseCommand(c, "not_enough_money");
    } else {
        if (elements.empty()) {
            grant(c, *prize);
        } else {
            for (const auto* element : elements) grant(c, *element);
        }
        wheel["spins"] = spins + 1;
        wheel["last_date"] = today;
        wheel["presents_due"] = std::min(kMaxPresentsDue, intField(wheel, "presents_due", 0) + 1);
        c.log("game: wheel prize of " + c.network + ":" + c.userId + ": " + textField(*prize, "type") + " " +
              addText(*prize) + (rules.freeSpin ? " (free spin)" : " (paid " + std::to_string(price) + ")"));
    }
    answerWithState(c);
}

// A present of the wheel to a friend, one per spin: a booster of "randomFriendBooster". The
// friend usually does not play yet, so it waits on the friend's record and is handed over at
// their next login.
void sendPresent(CommandContext& c) {
    auto& wheel = wheelState(c);
    const std::string friendId = textField(c.command, "id");
    const auto* present = findKind(listOf(c.tables.wheel(), "randomFriendBooster"), c.command);
    if (intField(wheel, "presents_due", 0) <= 0) {
        refuseCommand(c, "no_present_due");
    } else if (!present || c.tables.boosterIdByName(addText(*present)).empty()) {
        refuseCommand(c, "unknown_item");
    } else if (!isWellFormedId(friendId) || friendId == c.userId) {
        refuseCommand(c, "malformed");
    } else {
        PlayerRecord to = c.tx.findOrCreatePlayerByNetwork(c.network, friendId, c.now);
        PlayerState theirs = c.tx.loadState(to.id);
        auto& waiting = theirs.extra["presents"];
        if (!waiting.is_array()) waiting = nlohmann::json::array();
        if (waiting.size() >= kMaxPresentsWaiting) {
            refuseCommand(c, "too_many_presents");
        } else {
            waiting.push_back({{"booster_id", c.tables.boosterIdByName(addText(*present))},
                               {"count", std::max<std::int64_t>(1, intField(*present, "count", 1))},
                               {"from", c.userId}});
            c.tx.saveState(to.id, theirs, c.now);
            wheel["presents_due"] = intField(wheel, "presents_due", 0) - 1;
            c.log("game: wheel present of " + c.network + ":" + c.userId + " to " + friendId + ": " +
                  addText(*present));
        }
    }
    putWheel(c);
}
}  // namespace

void putWheel(CommandContext& c) {
    const auto& wheel = c.state().extra.value("wheel", nlohmann::json::object());
    c.reply["wheel_config"] = c.tables.wheel();
    nlohmann::json spins = nlohmann::json::array();
    if (intField(wheel, "spins", 0) > 0)
        spins.push_back({{"user_wheel", intField(wheel, "spins", 0)},
                         {"last_date", wheel.value("last_date", std::string())}});
    c.reply["cout_user_wheel"] = spins;
    c.reply["date_wheel"] = utcDate(c.now);
}

bool takeWaitingPresents(CommandContext& c) {
    auto it = c.state().extra.find("presents");
    if (it == c.state().extra.end()) return false;
    bool any = false;
    if (it->is_array()) {
        for (const auto& present : *it) {
            const std::string id = textField(present, "booster_id");
            if (!c.tables.booster(id)) continue;
            c.model.addBoosters(id, std::max<std::int64_t>(1, intField(present, "count", 1)));
            any = true;
        }
    }
    c.state().extra.erase("presents");
    return any;
}

void addWheelCommands(std::unordered_map<std::string, CommandHandler>& t) {
    t["winInWeel"] = winInWheel;
    t["sendBoosterFiren"] = sendPresent;
}

}  // namespace nestora::server

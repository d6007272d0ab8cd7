// auth, check_synch and the commands that only read state back.
#include <algorithm>

#include "server/game/CommandContext.h"
#include "server/game/JsonValues.h"
#include "server/game/LocalProgress.h"
#include "server/game/LocationKeys.h"
#include "server/game/ShopOffers.h"

namespace nestora::server {

namespace {
constexpr size_t kMaxInvitedKept = 100;
constexpr std::int64_t kSecondsPerLevel = 60;
constexpr std::int64_t kMaxLevelsPerLogin = 45;
constexpr size_t kMaxAdoptingDevices = 20;

// The local-progress record inside a command (JSON text in `loc_prog`), or null.
nlohmann::json localProgress(const CommandContext& c) {
    auto it = c.command.find("loc_prog");
    if (it == c.command.end()) return nullptr;
    if (it->is_object()) return *it;
    if (!it->is_string()) return nullptr;
    nlohmann::json parsed = nlohmann::json::parse(it->get<std::string>(), nullptr, false);
    return parsed.is_object() ? parsed : nlohmann::json(nullptr);
}

// Levels won offline that may be taken now: a level takes a minute at least, so no more than
// minutes have passed since the player's last login or last merge (45 at most). Counted per
// player: whichever device a command names, and however many, they share it.
int levelsDue(CommandContext& c) {
    const auto& extra = c.state().extra;
    const std::int64_t from =
        std::max(intField(extra, "last_login", c.now), intField(extra, "last_merge", 0));
    return static_cast<int>(
        std::clamp<std::int64_t>((c.now - from) / kSecondsPerLevel, 0, kMaxLevelsPerLogin));
}

void noteMerged(CommandContext& c, int taken) {
    if (taken > 0) c.state().extra["last_merge"] = c.now;
}

// A later login brings the levels won while offline (commands are not sent then), at a play's
// pace.
void mergeIfAhead(CommandContext& c, const nlohmann::json& progress) {
    const int taken = c.model.mergeLocalProgress(progress, levelsDue(c));
    noteMerged(c, taken);
    if (taken > 0)
        c.log("game: merged " + std::to_string(taken) + " levels won offline by " + c.network + ":" +
              c.userId);
}

// Notes that the device's offline progress was offered once; false when it was before, and for
// every device past the ones the player's record keeps (a client may name any device).
bool firstOfferOfDevice(CommandContext& c) {
    auto& offered = c.state().extra["adopted_from"];
    if (!offered.is_array()) offered = nlohmann::json::array();
    const nlohmann::json device = textField(c.command, "udid");
    if (std::find(offered.begin(), offered.end(), device) != offered.end()) return false;
    if (offered.size() >= kMaxAdoptingDevices) return false;
    offered.push_back(device);
    return true;
}

// Offline progress is adopted at most once per player and device: whole (coins, boosters and
// amulets too) only at the player's first contact, and a later device's first migration only
// by its won levels, merged level by level at a play's pace. Anything else is a later login,
// whose levels won offline are merged at that pace too.
bool adoptIfAllowed(CommandContext& c, bool firstContact, bool mergeLater) {
    nlohmann::json progress = localProgress(c);
    if (!progress.is_object()) return false;
    const bool migration = intField(c.command, "is_migration", 0) == 1;
    if (!(firstContact || migration) || !firstOfferOfDevice(c)) {
        if (mergeLater) mergeIfAhead(c, progress);
        if (migration && !firstContact)
            c.log("game: a second migration of a device of " + c.network + ":" + c.userId + " not adopted");
        return false;
    }
    if (firstContact) {
        for (const std::string& cut : c.model.adoptLocalProgress(progress, c.settings.maxAdoptedCoins))
            c.log("game: adopted progress of " + c.network + ":" + c.userId + " cut: " + cut +
                  " (more than play could have earned)");
        c.log("game: adopted local progress of " + c.network + ":" + c.userId + " (" +
              std::to_string(c.model.wonLevels()) + " won levels)");
    } else {
        const int added = c.model.mergeWonLevels(progress, nullptr, levelsDue(c));
        noteMerged(c, added);
        c.log("game: merged the won levels of another device of " + c.network + ":" + c.userId + " (" +
              std::to_string(added) + " new)");
    }
    return true;
}

// A new player who came by a friend's invitation is counted among that friend's invited
// players (the bonus task of three invited friends).
void takeInviter(CommandContext& c) {
    const std::string inviter = textField(c.command, "id_inviter");
    if (!isWellFormedId(inviter) || inviter == c.userId || c.state().social.contains("inviter")) return;
    auto record = c.tx.findPlayerByNetwork(c.network, inviter);
    if (!record) return;
    c.state().social["inviter"] = inviter;
    PlayerState theirs = c.tx.loadState(record->id);
    auto& joined = theirs.social["invited_joined"];
    if (!joined.is_array()) joined = nlohmann::json::array();
    if (joined.size() < kMaxInvitedKept) joined.push_back(c.userId);
    c.tx.saveState(record->id, theirs, c.now);
}

void auth(CommandContext& c) {
    const bool firstContact = c.model.firstContact();
    const bool adopted = adoptIfAllowed(c, firstContact, true);
    if (firstContact) takeInviter(c);
    takeFriendsList(c, "friends_list");
    takeWaitingPresents(c);
    const bool visited = creditDailyBonus(c);
    c.state().extra["last_login"] = c.now;
    std::string udid = textField(c.command, "udid");
    if (!udid.empty() && udid.size() <= 128) c.tx.setPlayerDevice(c.player.id, udid, std::nullopt);
    if (auto ab = optionalInt(c.command.value("ab_group", nlohmann::json())); ab && *ab >= 0 && *ab < 100)
        c.state().user["ab_group"] = *ab;
    c.model.regenerateLives();

    c.reply["timestamp"] = c.now;
    putCatalogues(c);
    putPlayer(c);
    putFriendsAndMail(c);
    c.reply["my_time"] = c.model.secondsToNextLife();
    putDailyBonus(c, visited);
    c.reply["first_load_today"] = visited;
    putWheel(c);
    c.reply["tamagotchi_config"] = c.tables.petConfig();
    if (!c.state().pet.empty()) c.reply["tamagotchi"] = petView(c);
    c.reply["timeNeedLocation"] = 1;
    if (firstContact && c.model.wonLevels() == 0) c.reply["first_load"] = true;
    if (adopted) c.reply["first_synch"] = true;
    if (c.state().user.value("isLockedOnLocation", false)) c.reply["locked_on_loc"] = true;
    putFriendsUnlockedLocation(c);
    putLoginOffers(c);
    if (c.settings.debugDeployment) {
        nlohmann::json moderators = nlohmann::json::object();
        if (c.settings.isModerator(c.network, c.userId)) moderators[c.userId] = true;
        c.reply["moderators"] = moderators;
    }
}

// true: the device is as far as the server, so the level may start; false: the server knows
// more and its progress is sent along.
void checkSynch(CommandContext& c) {
    const bool firstContact = c.model.firstContact();
    adoptIfAllowed(c, firstContact, false);
    const size_t local = distinctWonLevels(localProgress(c));
    if (c.model.wonLevels() > local) {
        c.model.regenerateLives();
        putPlayer(c);
        c.reply["update_soc_prog"] = false;
    } else {
        c.reply["update_soc_prog"] = true;
    }
}

void updateMessages(CommandContext& c) {
    c.reply["timestamp"] = c.now;
    putFriendsAndMail(c);
    c.reply.erase("friends_score");
    putFriendsUnlockedLocation(c);
}

void userOnly(CommandContext& c) {
    c.model.regenerateLives();
    c.reply["user"] = c.model.userView();
}

// Asked when the wheel's prize dialog closes: the player with the booked prize, and the spins.
void updateInfoUser(CommandContext& c) {
    c.model.regenerateLives();
    putPlayer(c);
    putWheel(c);
}

// The cheap-coins offer is bought with real money, which does not pass through this server
// yet: nothing here can have used it up.
}  // namespace

void addSessionCommands(std::unordered_map<std::string, CommandHandler>& t) {
    t["auth"] = auth;
    t["check_synch"] = checkSynch;
    t["updatemsg"] = updateMessages;
    t["updateInfoUser"] = updateInfoUser;
    t["refresh_money"] = userOnly;
}

}  // namespace nestora::server

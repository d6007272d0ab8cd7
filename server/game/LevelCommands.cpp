// Starting and ending levels, level tops and opening locations.
#include <algorithm>

#include "server/game/CommandContext.h"
#include "server/game/JsonValues.h"
#include "server/game/ShopOffers.h"

namespace nestora::server {

namespace {
constexpr int L = PlayerModel::kLevelsInLocation;

int fullLevel(int loc, int level) {
    return (loc - 1) * L + level;
}

// When the command was sent (its `time`, the server's time as the client keeps it), never
// later than now: a level played offline arrives late, its commands' times say when.
std::int64_t sentAt(const CommandContext& c) {
    return std::min(intField(c.command, "time", c.now), c.now);
}

// The earliest time a play may say it began: not before the login it belongs to, nor before
// the end of the play booked last. Plays then never overlap and all lie within what the
// server's own clock has seen pass, whatever times a client writes: winning N levels takes N
// times the minimum play of real time, offline or not. Without a login on record nothing may
// be dated back.
std::int64_t earliestStart(CommandContext& c) {
    const auto& extra = c.state().extra;
    return std::max(intField(extra, "last_login", c.now), intField(extra, "last_play_end", 0));
}

void newGame(CommandContext& c) {
    c.model.regenerateLives();
    if (c.model.life() <= 0) {
        c.reply["new_game"] = "no_life";
        c.reply["user"] = c.model.userView();
        return;
    }
    // The play an "end_game" may end.
    c.state().extra["play"] = {{"started", std::min(std::max(sentAt(c), earliestStart(c)), c.now)}};
    c.reply["new_game"] = {{"data", nlohmann::json::object()},
                           {"location", c.model.loc()},
                           {"level", c.model.level()},
                           {"smart", intField(c.state().user, "currentSmart", 15)}};
}

// Moves the player past the level just won when it was the current one.
void advanceAfterWin(CommandContext& c, int loc, int level) {
    if (loc != c.model.loc() || level != c.model.level()) return;
    auto& user = c.state().user;
    user["stat_cur_repeat"] = std::max<std::int64_t>(0, intField(user, "stat_cur_repeat", 0) - 1);
    if (level < L) {
        c.model.setPosition(loc, level + 1);
    } else if (loc < c.model.maxLocation()) {
        c.model.setPosition(loc + 1, 1);
        user["isLockedOnLocation"] = false;
    }
}

// The stars a win is booked with: the claim (1 to 3) within what the score earns by the
// level's star points; 0 (logged) when the score earns no star, which is no win.
int bookedStars(CommandContext& c, int loc, int level) {
    const std::int64_t claimed = std::clamp<std::int64_t>(intField(c.command, "star", 1), 1, 3);
    const std::int64_t score = intField(c.command, "score", 0);
    const int stars = c.model.plausibleStars(loc, level, score, claimed);
    const std::string what = "game: end_game of level " + std::to_string(loc) + "-" + std::to_string(level) +
                             " by " + c.network + ":" + c.userId;
    if (stars == 0)
        c.log(what + " refused: the score " + std::to_string(score) + " earns no star");
    else if (stars < claimed)
        c.log(what + ": stars cut from " + std::to_string(claimed) + " to " + std::to_string(stars) +
              " (what the score earns)");
    return stars;
}

void endGame(CommandContext& c) {
    const auto loc = optionalInt(c.command.value("loc", nlohmann::json()));
    const auto level = optionalInt(c.command.value("level", nlohmann::json()));
    takeFriendsList(c, "friends_list");
    c.model.regenerateLives();
    // A level can only be played once it is reached: anything past the current position is
    // refused and the server's position sent back.
    const bool valid = loc && level && *loc >= 1 && *loc <= c.model.maxLocation() && *level >= 1 &&
                       *level <= L &&
                       fullLevel(static_cast<int>(*loc), static_cast<int>(*level)) <=
                           fullLevel(c.model.loc(), c.model.level());
    const auto play = c.state().extra.find("play");
    const bool started = play != c.state().extra.end();
    const std::int64_t start = started ? intField(*play, "started", 0) : 0;
    const std::int64_t ended = std::max(sentAt(c), start);
    const std::int64_t played = started ? ended - start : -1;
    if (!valid) {
        c.log("game: end_game refused for " + c.network + ":" + c.userId + ": level not reached");
        c.reply["error"] = "level_not_reached";
    } else if (played < 0) {
        // Every level ends a play its "new_game" started with a life.
        c.log("game: end_game refused for " + c.network + ":" + c.userId + ": no level started");
        c.reply["error"] = "no_new_game";
    } else if (played < c.settings.minLevelSeconds) {
        c.log("game: end_game refused for " + c.network + ":" + c.userId + ": played " +
              std::to_string(played) + " s");
        c.reply["error"] = "too_fast";
    } else if (intField(c.command, "success", 0) == 1) {
        const int l = static_cast<int>(*loc), n = static_cast<int>(*level);
        if (const int stars = bookedStars(c, l, n); stars == 0) {
            c.reply["error"] = "score_below_stars";
        } else {
            const nlohmann::json* before = c.model.levelRecord(l, n);
            const std::int64_t previousBest =
                before && before->is_object() ? intField(*before, "score", 0) : 0;
            const std::int64_t score = intField(c.command, "score", 0);
            c.model.recordWin(l, n, score, stars, intField(c.command, "savepets", 0),
                              intField(c.command, "boostUse", 0));
            putBestResultBonus(c, previousBest, score);
            advanceAfterWin(c, l, n);
            c.state().extra.erase("play");
            c.state().extra["last_play_end"] = ended;
        }
    } else {
        c.state().extra.erase("play");
        c.state().extra["last_play_end"] = ended;
        c.model.loseLife();
        if (*loc == c.model.loc() && *level == c.model.level()) {
            auto& user = c.state().user;
            user["stat_cur_repeat"] = intField(user, "stat_cur_repeat", 0) + 1;
        }
    }
    c.reply["levels"] = c.model.levelsView();
    c.reply["user"] = c.model.userView();
}

void levelTop(CommandContext& c) {
    const int loc = static_cast<int>(intField(c.command, "loc", 0));
    const int level = static_cast<int>(intField(c.command, "level", 0));
    takeFriendsList(c, "friends_list");
    nlohmann::json top = nlohmann::json::array();
    auto add = [&](const std::string& id, const PlayerState& state) {
        const nlohmann::json* record = state.levels.find(std::to_string(loc) + "-" + std::to_string(level));
        if (record == nullptr) return;
        top.push_back({{"user_id", id},
                       {"loc", loc},
                       {"level", level},
                       {"score", record->value("score", nlohmann::json())},
                       {"star", record->value("star", nlohmann::json())}});
    };
    add(c.userId, c.state());
    for (const auto& id : c.state().social.value("friends", nlohmann::json::array())) {
        auto record = c.tx.findPlayerByNetwork(c.network, id.get<std::string>());
        if (record) add(id.get<std::string>(), c.tx.loadState(record->id));
    }
    std::sort(top.begin(), top.end(), [](const nlohmann::json& a, const nlohmann::json& b) {
        return intField(a, "score", 0) > intField(b, "score", 0);
    });
    c.reply["level_top"] = top;
}

// The next location opens once the last level of the current one is won.
void openLocation(CommandContext& c) {
    const int loc = c.model.loc();
    const int level = c.model.level();
    auto& user = c.state().user;
    if (level == L && c.model.levelRecord(loc, L) && loc < c.model.maxLocation()) {
        c.model.setPosition(loc + 1, 1);
        user["isLockedOnLocation"] = false;
        c.reply["unlocked_location"] = loc + 1;
    } else if (level == 1 && loc > 1 && c.model.levelRecord(loc - 1, L)) {
        user["isLockedOnLocation"] = false;
        c.reply["unlocked_location"] = loc;
    } else {
        // Kept at the last level: friends' keys may open the next location from there.
        if (level == L && loc < c.model.maxLocation()) user["isLockedOnLocation"] = true;
        c.reply["locked_on_loc"] = true;
    }
    c.reply["user"] = c.model.userView();
}
}  // namespace

void addLevelCommands(std::unordered_map<std::string, CommandHandler>& t) {
    t["new_game"] = newGame;
    t["end_game"] = endGame;
    t["level_top"] = levelTop;
    t["just_unlock_location"] = openLocation;
    t["validOpenLoc"] = openLocation;
}

}  // namespace nestora::server

// The debug panel's commands: only for moderators named in the server's settings.
#include <algorithm>

#include "server/game/CommandContext.h"
#include "server/game/JsonValues.h"

namespace nestora::server {

namespace {
constexpr std::int64_t kDebugMoney = 5000000;

void debugMoney(CommandContext& c) {
    c.model.setMoney(kDebugMoney);
}
void debugLife(CommandContext& c) {
    c.model.fillLives();
}
// Does no work of its own, but the command still passes the moderator check and gets the player's
// view in its reply.
void debugNothing(CommandContext&) {}

// Zero empties the stock, while another value is added to what is there: with 5 held, setVal 3
// asks for 3 more, not for a stock of 3.
void cheatBoosters(CommandContext& c) {
    const std::string id = textField(c.command, "id");
    const std::int64_t value = intField(c.command, "setVal", 0);
    if (!c.tables.booster(id)) return;
    if (value == 0) {
        c.model.setBoosters(id, 0);
    } else {
        c.model.addBoosters(id, value);
    }
}

void debugOpenLevel(CommandContext& c) {
    const int loc = static_cast<int>(intField(c.command, "loc", 0));
    const int level = static_cast<int>(intField(c.command, "level", 0));
    // Both numbers come from the client, so they are bounded before they drive the loops below.
    if (loc < 1 || loc > c.model.maxLocation() || level < 1 || level > PlayerModel::kLevelsInLocation) return;
    for (int l = 1; l <= loc; ++l) {
        // Earlier locations are won in full, the target one only up to the level before the asked
        // one: loc 2, level 3 wins all of location 1 and levels 1 and 2 of location 2, leaving
        // level 3 to play.
        for (int n = 1; n <= PlayerModel::kLevelsInLocation && (l < loc || n < level); ++n)
            c.model.recordWin(l, n, 99999, 3, 0, 0);
    }
    c.model.setPosition(loc, level);
    c.reply["levels"] = c.model.levelsView();
    c.reply["debug_load_level_ready"] = 1;
}

void reset(CommandContext& c) {
    c.model.reset(c.userId);
    c.reply["levels"] = c.model.levelsView();
}

// Wraps a handler so that it runs only for a moderator. The player's view and boosters are added
// after either outcome, so the handlers need not send them and a refused client still gets its
// real state.
CommandHandler moderatorsOnly(CommandHandler work) {
    return [work = std::move(work)](CommandContext& c) {
        if (!c.settings.isModerator(c.network, c.userId)) {
            c.log("game: " + c.command.value("act", std::string()) + " refused for " + c.network + ":" +
                  c.userId + ": not a moderator");
            c.reply["error"] = "forbidden";
        } else {
            work(c);
        }
        c.reply["user"] = c.model.userView();
        c.reply["user_boosters"] = c.model.boostersView();
    };
}
}  // namespace

void addDebugCommands(std::unordered_map<std::string, CommandHandler>& t) {
    t["debug_money"] = moderatorsOnly(debugMoney);
    t["debug_life"] = moderatorsOnly(debugLife);
    t["debugMoneySilver"] = moderatorsOnly(debugNothing);
    t["cheatBoosters"] = moderatorsOnly(cheatBoosters);
    t["debug_open_level"] = moderatorsOnly(debugOpenLevel);
    t["reset"] = moderatorsOnly(reset);
    t["reset_memcache"] = moderatorsOnly(debugNothing);
}

}  // namespace nestora::server

// Connection's level commands: starting and ending a level, the friends' top of a level and
// opening the next location.

#include <algorithm>
#include <memory>

#include "game/events/EngineEvents.h"
#include "game/events/VexelGlobalEventDispatcher.h"
#include "game/figures/JsonValue.h"
#include "game/figures/User.h"
#include "game/figures/Userlevels.h"
#include "game/gui/map/Map.h"
#include "game/mobile/Config.h"
#include "game/mobile/GameScreen.h"
#include "game/net/CommandSupport.h"
#include "game/net/Connection.h"
#include "game/net/socialapi/Data/FriendsAppList.h"
#include "game/net/socialapi/NetworkEvent.h"
#include "game/utils/EnterFramePlayer.h"
#include "game/utils/Log.h"

namespace nestora {

namespace {

void loseLevel(User& user) {
    user.lastLevelwasWon = false;
    if (user.life() == user.max_life) {
        // The lives were full, so no life was regenerating: the clock starts now.
        user.my_time = user.time_regeneration();
        user.updateMobileTime();
    }
    user.setLife(std::max(0, user.life() - 1));
}

void winCurrentLevel(User& user, int32_t level) {
    user.lastLevelwasWon = true;
    user.isAnotherLvl = false;
    user.setLevel(level + 1);
    Map::MOVE_TO_NEW_LEVEL_REQUEST = true;
    if (user.stat_cur_repeat > 0) --user.stat_cur_repeat;
    if (level + 1 > Config::LEVELS_IN_ONE_LOCATION) {
        user.isNewLoc = true;
        user.setLevel(1);
        user.setLoc(user.loc() + 1);
    }
}

void announcePlayer() {
    vexel::Payload payload;
    payload.setRef("user", Config::iam);
    Connection::GLOBAL_DISPATCHER().dispatchEventWith(NetworkEvent::UPDATE_USER, false, std::move(payload));
}

nlohmann::json endGameFields(int32_t loc, int32_t level, int32_t score, int32_t star, int32_t success,
                             const std::string& passedFriend, int32_t countLineDestroy, int32_t boostUse,
                             int32_t savepets) {
    nlohmann::json fields = {{"loc", loc},
                             {"level", level},
                             {"score", score},
                             {"star", star},
                             {"success", success},
                             {"savepets", savepets},
                             {"friends_list", FriendsAppList::toStr()}};
    if (!passedFriend.empty()) fields["passedFriend"] = passedFriend;
    if (countLineDestroy > 0) fields["countLineDestroy"] = countLineDestroy;
    if (Userlevels::total_stars > 0) fields["allStars"] = Userlevels::total_stars;
    if (boostUse > 0) fields["boostUse"] = boostUse;
    return fields;
}

/// What a refused end of a level carries that would overwrite the progress this client keeps:
/// the server's view from before the level, without the win just recorded here.
constexpr const char* kProgressKeys[] = {
    "levels", "user", "user_boosters", "unlocked_location", "locked_on_loc", "friends_unlocked_loc"};

void refreshMapNextFrame() {
    EnterFramePlayer::addSingleExecFunc(FunctionHandle::of([] {
        if (GameScreen* screen = GameScreen::getInstance()) screen->updateMap();
    }));
}

}  // namespace

void Connection::newGame() {
    if (CommandSupport::withNetwork()) sendCommand("new_game", CommandSupport::toParseResponse());
}

void Connection::endGame(int32_t loc, int32_t level, int32_t score, int32_t star, int32_t success,
                         const std::string& passedFriend, int32_t countLineDestroy, int32_t boostUse,
                         int32_t savepets) {
    User* user = CommandSupport::player("endGame");
    if (!user) return;
    user->lastLevelscore = score;
    user->lastLevelPassedFriend = passedFriend;
    user->isNewLoc = false;
    user->clearReservLife();
    if (success == 0) {
        loseLevel(*user);
    } else if (loc == user->loc() && level == user->level()) {
        winCurrentLevel(*user, level);
    } else {
        user->isAnotherLvl = true;
        user->anotherLoc = loc;
        user->anotherLvl = level;
    }
    user->setMobileLocalData();
    announcePlayer();
    if (CommandSupport::withNetwork())
        sendCommand("end_game", &Connection::onEndGameReply,
                    endGameFields(loc, level, score, star, success, passedFriend, countLineDestroy, boostUse,
                                  savepets));
}

void Connection::onEndGameReply(const std::string& text) {
    nlohmann::json reply = nlohmann::json::parse(text, nullptr, false);
    if (!reply.is_object() || !reply.contains("error")) {
        parseResponse(text);
        return;
    }
    // The server did not book the level (a play it found too short, a level it has not
    // reached). The win stays recorded here and goes to the server with the local progress of
    // the next login; taking the reply's progress would drop it for good.
    Log::add("[Connection] end_game refused (" + JsonValue::toText(reply["error"]) +
             "): the local progress stays");
    for (const char* key : kProgressKeys) reply.erase(key);
    readReply(reply);
}

void Connection::levelTop(int32_t level, int32_t loc) {
    sendCommand("level_top", CommandSupport::toParseResponse(),
                {{"level", level}, {"loc", loc}, {"friends_list", FriendsAppList::toStr()}});
}

void Connection::justOpenLocation() {
    User* user = CommandSupport::player("justOpenLocation");
    if (!user) return;
    const int32_t location = user->loc();
    const int32_t level = user->level();
    user->setLastLevl(level);
    user->setLastLocaton(location);
    // There is no location after the last one: the player stays where they are.
    if (location >= static_cast<int64_t>(Config::MAX_NUM_LOCATION())) return;
    user->setLoc(location + 1);
    user->setLevel(1);
    Map::MOVE_TO_NEW_LEVEL_REQUEST = true;
    user->lastLevelwasWon = true;
    user->isLockedOnLocation = false;
    user->setMobileLocalData();
    refreshMapNextFrame();
    if (CommandSupport::withNetwork()) sendCommand("just_unlock_location", CommandSupport::toParseResponse());
}

void Connection::timeOpenLocaton() {
    sendCommand("validOpenLoc", CommandSupport::toParseResponse());
}

}  // namespace nestora

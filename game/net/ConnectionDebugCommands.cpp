// Connection's debug commands: the buttons of the debug panel (debug builds and moderators).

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
#include "game/net/mobserver/ConnectMobServer.h"
#include "game/utils/AssetLoader.h"
#include "game/utils/Log.h"

namespace nestora {

namespace {

// Gives the debug panel its shortcuts to levels, money, lives and boosters, by server commands
// and, for some, a change on the client too. The money and life buttons send their command and
// then alter the current player at once, without waiting for the reply. Such local changes end in
// savePlayer, which writes the player's local data before it asks for the progress to be saved.
// Opening a level clears the map first and then goes either to the server or to the local level
// list, depending on Config::isOnline().
constexpr int32_t kDebugMoney = 5000000;

void savePlayer(User& user) {
    user.setMobileLocalData();
    VexelGlobalEventDispatcher::instance().dispatchEventWith(EngineEvents::SAVE_PROGRESS);
}

void clearMap() {
    GameScreen* screen = GameScreen::getInstance();
    if (screen && screen->_map) screen->_map->clear();
    AssetLoader::instance().unloadMap(true);
}

}  // namespace

void Connection::debugOpenLevel(int32_t fullLevel) {
    // The product is formed in 64 bits so that it cannot overflow before the comparison. With 10
    // locations of 20 levels the limit is 200: levels 1 to 200 pass, while 0 and 201 leave without
    // touching the map.
    const int64_t lastLevel = int64_t{Config::MAX_NUM_LOCATION()} * Config::LEVELS_IN_ONE_LOCATION;
    if (fullLevel <= 0 || fullLevel > lastLevel) return;
    const int32_t loc = User::getLocByFullLevel(fullLevel);
    const int32_t level = User::getLevelByFullLevel(fullLevel);
    Log::add("DEBUG::open level " + std::to_string(fullLevel) + " (location = " + std::to_string(loc) +
             " | level = " + std::to_string(level) + ")");
    // The old map goes before either branch runs; online, a reply with the key
    // "debug_load_level_ready" later calls init on the map again.
    clearMap();
    if (Config::isOnline()) {
        sendCommand("debug_open_level", CommandSupport::toParseResponse(), {{"level", level}, {"loc", loc}});
    } else {
        Userlevels::debugOpenLevels(loc, level);
    }
}

void Connection::debugMoney() {
    sendCommand("debug_money", CommandSupport::toParseResponse());
    if (User* user = CommandSupport::player("debugMoney")) {
        user->setMoney(kDebugMoney);
        savePlayer(*user);
    }
}

void Connection::debugLife() {
    sendCommand("debug_life", CommandSupport::toParseResponse());
    if (User* user = CommandSupport::player("debugLife")) {
        user->setLife(user->max_life);
        savePlayer(*user);
    }
}

void Connection::debugMoneySilver() {
    if (Config::isOnline()) {
        sendCommand("debugMoneySilver", CommandSupport::toParseResponse());
    } else if (User* user = CommandSupport::player("debugMoneySilver")) {
        savePlayer(*user);
    }
}

void Connection::cheatBooster(const std::string& boosterId, const std::string& value) {
    sendCommand("cheatBoosters",
                [](const std::string& text) {
                    // The reply is read before the event goes out, so listeners that fetch a count
                    // find the one the server sent.
                    parseResponse(text);
                    // Every booster button reads its count again.
                    VexelGlobalEventDispatcher::instance().dispatchEventWith(
                        EngineEvents::CHANGE_BOOSTER_COUNT, false,
                        nlohmann::json{{"type", ""}, {"count", 0}});
                },
                {{"id", JsonValue::toInt(nlohmann::json(boosterId))}, {"setVal", value}});
}

void Connection::reset() {
    ConnectMobServer::clearData();
    sendCommand("reset", CommandSupport::toParseResponse());
}

void Connection::resetMemcache() {
    sendCommand("reset_memcache", CommandSupport::toParseResponse());
}

}  // namespace nestora

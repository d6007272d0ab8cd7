// Connection::parseResponse: the reader of game-server replies. Each key of a reply carries
// one piece of game state and goes to its owning store; the keys are read in two passes so
// that the player record and the shop list see what the first pass changed.

#include <cmath>
#include <exception>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "game/config/PriceBuyEgg.h"
#include "game/config/UserConfig.h"
#include "game/figures/BalanceData.h"
#include "game/figures/ClientNews.h"
#include "game/figures/FriendsLock.h"
#include "game/figures/JsonValue.h"
#include "game/figures/LocationList.h"
#include "game/figures/ShopListItems.h"
#include "game/figures/Timestamp.h"
#include "game/figures/User.h"
#include "game/figures/UserAmuletes.h"
#include "game/figures/UserBoosters.h"
#include "game/figures/UserMail.h"
#include "game/figures/Userlevels.h"
#include "game/figures/UsersTop.h"
#include "game/gui/map/LoadNewOpenLocation.h"
#include "game/gui/map/Map.h"
#include "game/gui/tutorial/TutorialStep.h"
#include "game/mobile/Config.h"
#include "game/mobile/GameScreen.h"
#include "game/mobile/StartupHooks.h"
#include "game/net/Connection.h"
#include "game/net/PreLoaderConnect.h"
#include "game/net/socialapi/KroSocApi.h"
#include "game/net/socialapi/NetworkEvent.h"
#include "game/net/socialapi/Networks/MbgNetwork.h"
#include "game/net/version/VersionGame.h"
#include "game/tamagotchi/TamagotchiConfig.h"
#include "game/tamagotchi/TamagotchiModel.h"
#include "game/utils/EnterFramePlayer.h"
#include "game/utils/GameUtils.h"
#include "game/utils/LocalConnectionWrapper.h"
#include "game/utils/Log.h"
#include "game/wheel/WheelController.h"
#include "vexel/animation/Animator.h"

namespace nestora {

namespace {

/// The dialog the server's error "no_life" opens.
const std::string SHOW_NO_MORE_LIVES = "showNoMoreLives";

// Gives the current player or throws. Rows can therefore use it without a null check: before a
// player exists the exception is caught by the row's guard, logged, and the other keys are still
// read.
User& player() {
    if (!Config::iam) throw std::runtime_error("no current player");
    return *Config::iam;
}

/// Runs one call into an owning store; a failure is logged under the case name and ends
/// only that call.
template <class F>
void inStore(const std::string& caseName, F&& call) {
    // Catches only what derives from std::exception, and keeps what the call had changed before it
    // failed. Since it returns normally, a caller can run a further step after a failed one.
    try {
        call();
    } catch (const std::exception& e) {
        Log::add("FAIL: parseResponse() / case '" + caseName + "'", e.what());
    }
}

void toRegistry(const std::string& key, const nlohmann::json& value) {
    // An id that is the literal text "null" means that there is none, so the registry gets an
    // empty string in its place.
    Config::ReplyContext context{
        KroSocApi::network_user_id == "null" ? std::string() : KroSocApi::network_user_id,
        LocalConnectionWrapper::isLocalhost()};
    Config::applyReplyKey(key, value, context);
}

void toBalance(const std::string& key, const nlohmann::json& value) {
    BalanceData::applyReplyKey(key, value);
}

uint32_t serverSeconds(const nlohmann::json& value) {
    // NAN is the fallback for a value that is no number, so such a value fails the isfinite test
    // below. The upper limit is the largest uint32_t; converting a double beyond it would be
    // undefined. A fraction is cut off: 12.9 gives 12.
    const double seconds = JsonValue::toNumber(value, NAN);
    if (!std::isfinite(seconds) || seconds < 0 || seconds > 4294967295.0)
        throw std::runtime_error("the server time is not a number of seconds");
    return static_cast<uint32_t>(seconds);
}

std::string text(const nlohmann::json& value) {
    return JsonValue::toText(value);
}

/// "friends_unlocked_loc": the player waits at the last level of the location before.
void stepBackOneLocation(nlohmann::json& reply) {
    // Changes the reply and not the player: the second pass reads "user" from the same record and
    // so announces the corrected place. A record at location 5, level 1 becomes location 4 at its
    // last level.
    auto user = reply.find("user");
    if (user == reply.end() || !user->is_object())
        throw std::runtime_error("the reply holds no player record");
    (*user)["loc"] = JsonValue::toInt(user->value("loc", nlohmann::json())) - 1;
    (*user)["level"] = Config::LEVELS_IN_ONE_LOCATION;
}

// Replaces tutorial step numbers by name. A bad entry throws and ends the loop, but the numbers
// taken before it stay.
void takeTutorialIds(const nlohmann::json& ids) {
    if (!ids.is_object()) throw std::runtime_error("the tutorial data is not a record");
    for (const auto& [name, entry] : ids.items()) {
        int32_t* variable = TutorialStep::byName(name);
        // Names this client does not know are skipped, and a step whose variable is 0 keeps that 0
        // whatever the server sends.
        if (!variable || *variable == 0) continue;
        if (!entry.is_object()) throw std::runtime_error("the tutorial entry " + name + " is not a record");
        *variable = JsonValue::toInt(entry.value("value", nlohmann::json()));
    }
}

void moveToOpenedLocation() {
    User& user = player();
    Map::MOVE_TO_NEW_LEVEL_REQUEST = true;
    user.lastLevelwasWon = true;
    user.isLockedOnLocation = false;
    // The map is updated from a queued frame function, after the flags above are set, and the
    // screen is looked up only then because it may not exist.
    EnterFramePlayer::addSingleExecFunc(FunctionHandle::of([] {
        if (GameScreen* screen = GameScreen::getInstance()) screen->updateMap();
    }));
}

void openNextLocation() {
    User& user = player();
    // At the last location there is nothing to open, so a repeated "unlocked_location" has no
    // effect there.
    if (static_cast<int64_t>(user.loc()) >= static_cast<int64_t>(Config::MAX_NUM_LOCATION())) return;
    // The in-browser editions fetch the next location's assets first; the phones have them.
    if (!Config::isMobile) {
        // The callback holds no reference to the player; moveToOpenedLocation looks the player up
        // again when the load has finished.
        LoadNewOpenLocation::load(user.loc() + 1, [] { moveToOpenedLocation(); });
        return;
    }
    moveToOpenedLocation();
}

// Serves both "user" and "sync_success". The event goes first and the save second, so that what
// listeners took from the record is part of what is saved. Without a player the event still goes
// out, and then player() throws into the row's guard.
void announceUser(const nlohmann::json& record) {
    Connection::GLOBAL_DISPATCHER().dispatchEventWith(NetworkEvent::UPDATE_USER, false,
                                                      vexel::Payload(record));
    player().setMobileLocalData();
}

/// A row of a pass: what one key does. Rows that take their own guards log their inner
/// steps themselves; the others run as one call into their store.
struct Row {
    // The value is the row's own copy, while reply is the whole record and may be changed, which
    // later rows and the second pass will see.
    std::function<void(const std::string& key, const nlohmann::json& value, nlohmann::json& reply)> apply;
    // Set for rows with a step that must run even when an earlier one failed. With false, the
    // first exception ends the row.
    bool ownGuards = false;
};
using Table = std::map<std::string, Row>;

/// Keys whose effect the registry's own table holds.
void registryRow(const std::string& key, const nlohmann::json& value, nlohmann::json&) {
    toRegistry(key, value);
}
/// Keys whose effect the price list's own table holds.
void balanceRow(const std::string& key, const nlohmann::json& value, nlohmann::json&) {
    toBalance(key, value);
}

/// Runs every key of the record that the table knows, each in its own guard.
void runPass(const Table& table, nlohmann::json& record,
             const std::map<std::string, std::string>& caseNames = {}) {
    // The keys are collected before any row runs, because a row may write into the record and the
    // loop must not walk an object that is changing. The order is that of nlohmann::json's
    // objects, sorted by key, and not that of the table or of the server's text. For example,
    // "locked_on_loc" comes before "unlocked_location", so a reply with both can end up unlocked.
    std::vector<std::string> keys;
    for (const auto& item : record.items()) keys.push_back(item.key());
    for (const auto& key : keys) {
        auto row = table.find(key);
        if (row == table.end()) continue;
        try {
            // Read at the key's turn, so changes by earlier rows are included, and copied, so that
            // a row writing into the record does not alter its own value.
            const nlohmann::json value = record.at(key);
            if (row->second.ownGuards) {
                row->second.apply(key, value, record);
            } else {
                auto name = caseNames.find(key);
                // The case name serves the log only; a key without one is logged under itself.
                inStore(name == caseNames.end() ? key : name->second,
                        [&] { row->second.apply(key, value, record); });
            }
        } catch (const std::exception& e) {
            Log::add("FAIL: parseResponse() / field = " + key, e.what());
        }
    }
}

const Table& firstPass() {
    // Built at the first call and kept for all later replies. A new key goes in here unless it
    // depends on what other keys change; in that case it belongs to the second pass in readReply.
    static const Table table = {
        {"freeBooster", {registryRow}},
        {"thnx", {balanceRow}},
        {"request_money", {balanceRow}},
        {"ingame_asset_part", {registryRow}},
        {"invited_friend", {balanceRow}},
        {"var1", {balanceRow}},
        {"var2", {balanceRow}},
        {"var3", {balanceRow}},
        {"var4", {balanceRow}},
        {"var5", {balanceRow}},
        {"var6", {balanceRow}},
        {"dailyBonuses", {balanceRow}},
        {"friends_level", {[](const std::string&, const nlohmann::json& v, nlohmann::json&) {
             player().setFriend_levels(v);
         }}},
        {"location", {[](const std::string&, const nlohmann::json& v, nlohmann::json&) {
             LocationList::getInstance().initList(v);
         }}},
        {"timestamp", {[](const std::string&, const nlohmann::json& v, nlohmann::json&) {
             Timestamp::setTime(serverSeconds(v));
         }}},
        {"levels",
         {[](const std::string&, const nlohmann::json& v, nlohmann::json&) {
              // The guard covers only the takeover, so after a refused list the save below still
              // runs and writes the levels held before.
              inStore("levels", [&] {
                  // A value that is no list would empty the saved won levels.
                  if (!v.is_array()) throw std::runtime_error("the won levels are not a list");
                  Userlevels::setLevels(v);
              });
              Userlevels::saveLocalProgress();
          },
          true}},
        {"debug_load_level_ready", {[](const std::string&, const nlohmann::json&, nlohmann::json&) {
             // The map is started after a delay, and screen and map are checked when the delay
             // ends, since either may be gone by then.
             vexel::Animator::shared().delayCall(
                 [] {
                     GameScreen* screen = GameScreen::getInstance();
                     if (screen && screen->_map) screen->_map->init();
                 },
                 100);
         }}},
        {"user_boosters",
         {[](const std::string&, const nlohmann::json& v, nlohmann::json&) { UserBoosters::setList(v); }}},
        {"boosters", {[](const std::string&, const nlohmann::json& v, nlohmann::json&) {
             UserBoosters::setDataBoosters(v);
         }}},
        {"levels_data", {[](const std::string&, const nlohmann::json& v, nlohmann::json&) {
             // The mobile edition ignores the level data in a reply.
             if (!VersionGame::MOBILE) Userlevels::setDataLevels(v);
         }}},
        {"moderators", {registryRow}},
        {"friends_lock",
         {[](const std::string&, const nlohmann::json& v, nlohmann::json&) { FriendsLock::setList(v); }}},
        {"users_amuletes",
         {[](const std::string&, const nlohmann::json& v, nlohmann::json&) {
              inStore("users_amuletes", [&] {
                  // A value that is no list would empty the saved amulets.
                  if (!v.is_array()) throw std::runtime_error("the owned amulets are not a list");
                  // The owned list lives in two places, the amulet store and the pet model, and
                  // both must be given the same value.
                  UserAmuletes::setList(v);
                  player().tamagotchiModel().amuletsSet(v);
              });
              // Stands outside the guard above, so it also runs after a refused list and then goes
              // by the amulets already held.
              if (UserAmuletes::isHasAmulet("regeneration"))
                  player().setTime_regeneration(Config::LIFE_REGENERATION_AMULET);
          },
          true}},
        {"info_amuletes", {[](const std::string&, const nlohmann::json& v, nlohmann::json&) {
             UserAmuletes::setDataAmulet(v);
         }}},
        {"news",
         {[](const std::string&, const nlohmann::json& v, nlohmann::json&) { ClientNews::setList(v); }}},
        {"users_top",
         {[](const std::string&, const nlohmann::json& v, nlohmann::json&) { UsersTop::setList(v); }}},
        {"friends_score",
         {[](const std::string&, const nlohmann::json& v, nlohmann::json&) { player().friend_score = v; }}},
        {"new_friends",
         {[](const std::string&, const nlohmann::json& v, nlohmann::json&) { player().new_friend = v; }}},
        {"mail_in",
         {[](const std::string&, const nlohmann::json& v, nlohmann::json&) { UserMail::setInMail(v); }}},
        {"mail_out",
         {[](const std::string&, const nlohmann::json& v, nlohmann::json&) { UserMail::setOutMail(v); }}},
        {"friends_unlocked_loc", {[](const std::string&, const nlohmann::json& v, nlohmann::json& reply) {
             // The unlockers are stored first; if the reply has no player record the step back
             // throws, but the unlockers remain.
             UserMail::setUnlockersFriends(v);
             stepBackOneLocation(reply);
         }}},
        {"first_load", {registryRow}},
        {"first_load_today", {registryRow}},
        {"money", {balanceRow}},
        // Read by the login's own reply handler, or by nobody.
        {"my_time", {[](const std::string&, const nlohmann::json&, nlohmann::json&) {}}},
        {"time_for_open_location", {[](const std::string&, const nlohmann::json&, nlohmann::json&) {}}},
        {"daily_stats", {[](const std::string&, const nlohmann::json& v, nlohmann::json&) {
             UserConfig::webUpdate(v);
             Log::add("[DAILY BONUS]:  day", text(v.value("day", nlohmann::json())), "visit",
                      text(v.value("visit", nlohmann::json())));
         }}},
        {"road_point",
         {[](const std::string&, const nlohmann::json& v, nlohmann::json&) { Userlevels::setRoadPoint(v); }}},
        {"locked_on_loc", {[](const std::string&, const nlohmann::json&, nlohmann::json&) {
             // The key's presence is the signal: the value is not looked at, so even false sets
             // the lock.
             player().isLockedOnLocation = true;
         }}},
        {"unlocked_location",
         {[](const std::string&, const nlohmann::json&, nlohmann::json&) { openNextLocation(); }}},
        {"max_location", {registryRow}},
        {"data_tutorial",
         {[](const std::string&, const nlohmann::json& v, nlohmann::json&) { takeTutorialIds(v); }}},
        {"timeNeedLocation", {registryRow}},
        {"friendsQuest", {[](const std::string&, const nlohmann::json& v, nlohmann::json&) {
             player().friendsQuest = text(v);
         }}},
        {"hasLiked", {[](const std::string&, const nlohmann::json& v, nlohmann::json&) {
             player().hasLiked = JsonValue::toInt(v);
         }}},
        {"user_ab_group", {[](const std::string&, const nlohmann::json& v, nlohmann::json&) {
             if (!KroSocApi::api) throw std::runtime_error("no social back end");
             KroSocApi::api->setUserABGroup(text(v));
         }}},
        {"bonusForBestResult", {registryRow}},
        {"open_dialog_danate", {registryRow}},
        {"time_live_request", {registryRow}},
        {"saleTime", {registryRow}},
        {"saleWhen", {[](const std::string&, const nlohmann::json& v, nlohmann::json&) {
             const int64_t seconds = GameUtils::getColSecondInData(text(v));
             // The check comes before the cast because a 64-bit count outside this range would not
             // survive the conversion to int32_t.
             if (seconds < INT32_MIN || seconds > INT32_MAX)
                 throw std::runtime_error("the sale date is out of range");
             Config::saleWhen = static_cast<int32_t>(seconds);
         }}},
        {"happy_sale_price", {registryRow}},
        {"bestShop", {registryRow}},
        {"coint_price", {[](const std::string&, const nlohmann::json& v, nlohmann::json&) {
             if (!Config::priceUserBuyEgg) throw std::runtime_error("no egg-pack table");
             Config::priceUserBuyEgg->setPrice(v);
         }}},
        {"show_bonus_booster", {registryRow}},
        {"mbg_refferer", {[](const std::string&, const nlohmann::json& v, nlohmann::json&) {
             // A dynamic_cast of a null pointer gives null, so having no back end at all ends in
             // the same exception as having a different one.
             auto* mobage = dynamic_cast<MbgNetwork*>(KroSocApi::api.get());
             if (!mobage) throw std::runtime_error("the active back end is not the Mobage one");
             mobage->setReferrer(JsonValue::toInt(v));
         }}},
        {"tamagotchi", {[](const std::string&, const nlohmann::json& v, nlohmann::json&) {
             TamagotchiModel& pet = player().tamagotchiModel();
             pet.initPet(v);
             // The pet is set up anew, so its amulets must be given again. "users_amuletes" sorts
             // after "tamagotchi": these are the amulets known before this reply, and a new list
             // in the same reply replaces them when its own row runs.
             pet.amuletsSet(UserAmuletes::getUserAmuletsArray());
         }}},
        {"tamagotchi_config", {[](const std::string&, const nlohmann::json& v, nlohmann::json&) {
             // The new configuration must be in place before the pet recalculates, first its
             // amulet values and then the values taken from the configuration.
             TamagotchiConfig::setData(v);
             TamagotchiModel& pet = player().tamagotchiModel();
             pet.amuletsRefreshValues();
             pet.reinitConfigValues();
         }}},
        {"stat_cur_repeat", {[](const std::string&, const nlohmann::json& v, nlohmann::json&) {
             player().stat_cur_repeat = JsonValue::toInt(v);
         }}},
        {"wheel_config", {[](const std::string&, const nlohmann::json& v, nlohmann::json&) {
             WheelController::getInstance().setData(v);
         }}},
        {"cout_user_wheel", {[](const std::string&, const nlohmann::json& v, nlohmann::json& reply) {
             // The wheel needs the count and the date in one call, so this row fetches the
             // neighbouring key itself; "date_wheel" alone has no row and does nothing.
             auto date = reply.find("date_wheel");
             if (date == reply.end()) throw std::runtime_error("the reply holds no wheel date");
             WheelController::getInstance().setConfig(v, *date);
         }}},
        {"probabilityName", {registryRow}},
        {"sync_success",
         {[](const std::string&, const nlohmann::json& v, nlohmann::json&) { announceUser(v); }}},
        {"update_soc_prog", {[](const std::string&, const nlohmann::json& v, nlohmann::json&) {
             // The preloader goes away before the check for a waiting callback, so it does not
             // stay on screen when nobody is waiting.
             PreLoaderConnect::destroy();
             if (!Connection::_callbackSoc) throw std::runtime_error("no progress check is waiting");
             // The callback is moved out and the member cleared before the call. The callback runs
             // at most once, and if it registers another check, that one is not wiped afterwards.
             auto pending = std::move(Connection::_callbackSoc);
             Connection::_callbackSoc = nullptr;
             pending(JsonValue::truthy(v));
         }}},
        {"first_synch",
         {[](const std::string&, const nlohmann::json&, nlohmann::json&) { player().setFirstConnect(); }}},
        {"count_step_add", {registryRow}},
    };
    return table;
}

}  // namespace

// Reads a reply into the stores and also returns it, so that callers can look for their own keys.
// The result tells the failures apart: null after a connection error, an empty object for text
// that is not JSON. Callers should test is_object() before they read a key.
nlohmann::json Connection::parseResponse(const std::string& text) {
    // An empty body and the bare words "error" and "null" count as a failed connection. "null" is
    // valid JSON and would otherwise pass as an ordinary reply.
    if (text.empty() || text == "error" || text == "null") {
        connectError();
        return nullptr;
    }
    nlohmann::json record = nlohmann::json::object();
    try {
        record = nlohmann::json::parse(text);
    } catch (const std::exception& error) {
        Log::add("FAIL: parseResponse() / JSON.parse", error.what(), " data = " + text);
        return nlohmann::json::object();
    }
    // Valid JSON that is no object, such as a list or a number, goes back to the caller without
    // touching a store.
    if (!record.is_object()) return record;
    readReply(record);
    return record;
}

// Also used directly by onEndGameReply, which removes the progress keys first. The record is taken
// by reference because the first pass may correct it for the second and parseResponse returns it
// afterwards.
void Connection::readReply(nlohmann::json& record) {
    // Must finish before the second pass: "friends_unlocked_loc" moves the player record back a
    // location, and "boosters" fills the booster data, before the rows below announce the player
    // and build the shop list.
    runPass(firstPass(), record);
    static const Table second = {
        {"user", {[](const std::string&, const nlohmann::json& v, nlohmann::json&) { announceUser(v); }}},
        {"new_game", {[](const std::string& key, const nlohmann::json& v, nlohmann::json&) {
             // Comes before the shape check, because "no_life" is a plain string: it should open
             // the dialog and not be logged as a broken level start.
             if (hasError(v)) return;
             if (!v.is_object() || !v.contains("data") || !v["data"].is_object())
                 throw std::runtime_error("the level start holds no level record");
             // A copy of the inner record, completed with the place, which the server sends one
             // level further out. {"location": 2, "level": 7, "data": {...}} becomes the data with
             // loc 2 and level 7 added.
             nlohmann::json level = v["data"];
             level["loc"] = v.value("location", nlohmann::json());
             level["level"] = v.value("level", nlohmann::json());
             // The registry gets the whole value before the event goes out, so listeners of
             // GAME_STARTED find it up to date.
             toRegistry(key, v);
             GLOBAL_DISPATCHER().dispatchEventWith(NetworkEvent::GAME_STARTED, false, vexel::Payload(level));
         }}},
        {"level_top", {[](const std::string&, const nlohmann::json& v, nlohmann::json&) {
             if (hasError(v)) return;
             GLOBAL_DISPATCHER().dispatchEventWith(NetworkEvent::TOP_BY_LEVEL, false, vexel::Payload(v));
         }}},
        {"boosters", {[](const std::string&, const nlohmann::json& v, nlohmann::json&) {
             // The shop wants a plain list, while the server may send an object keyed by id: {"3":
             // a, "7": b} becomes [a, b]. A value that is neither gives an empty list.
             nlohmann::json list = nlohmann::json::array();
             if (v.is_object() || v.is_array())
                 for (const auto& entry : v) list.push_back(entry);
             ShopListItems::getInstance().initList(list);
         }}},
    };
    runPass(second, record, {{"new_game", "COMMAND_NEW_GAME"}, {"level_top", "COMMAND_LEVEL_TOP"}});
}

// More than a test: when it returns true it has already opened the dialog, so it should be asked
// once for a value. Only the exact string "no_life" counts; other error texts give false and are
// left to the caller's own checks.
bool Connection::hasError(const nlohmann::json& value) {
    // The type test must come first, since get_ref throws for a value that is not a string.
    if (!value.is_string() || value.get_ref<const std::string&>() != "no_life") return false;
    StartupHooks::instance().openDialog(SHOW_NO_MORE_LIVES);
    return true;
}

}  // namespace nestora

// Connection: the starts after a login (offline and online), the local-progress record and
// its migration rule, and the progress check before a level.

#include <exception>
#include <memory>

#include "game/events/EngineEvents.h"
#include "game/events/VexelGlobalEventDispatcher.h"
#include "game/figures/BalanceData.h"
#include "game/figures/JSONLoader.h"
#include "game/figures/JsonValue.h"
#include "game/figures/Smart.h"
#include "game/figures/User.h"
#include "game/figures/UserAmuletes.h"
#include "game/figures/UserBoosters.h"
#include "game/figures/Userlevels.h"
#include "game/gui/FreeBoster.h"
#include "game/gui/map/Map.h"
#include "game/managers/APN.h"
#include "game/managers/QuestManager.h"
#include "game/mobile/Config.h"
#include "game/mobile/GameScreen.h"
#include "game/net/Connection.h"
#include "game/net/LoginRefusal.h"
#include "game/net/PreLoaderConnect.h"
#include "game/net/mobserver/ConnectMobServer.h"
#include "game/net/socialapi/Data/FriendsAppList.h"
#include "game/net/socialapi/KroSocApi.h"
#include "game/net/socialapi/NetworkEvent.h"
#include "game/utils/DeviceInfo.h"
#include "game/utils/GameUtils.h"
#include "game/utils/LocalConnectionWrapper.h"
#include "game/utils/Log.h"
#include "game/utils/SharedManager.h"
#include "protocol/JsonText.h"

namespace nestora {

namespace {

std::string jsonText(const nlohmann::json& value) {
    return protocol::writeJson(value, protocol::JsonCharset::Raw);
}

std::shared_ptr<Map> sagaMap() {
    GameScreen* screen = GameScreen::getInstance();
    return screen ? screen->_map : nullptr;
}

// A reply the login can stand on: a JSON record that is no refusal. "error", nothing and any
// other text are the failures the transport hands over; a record with "error" is the server's
// refusal (a device the player never logged in from is answered "login_refused").
bool isLoginReply(const std::string& text) {
    if (text.empty() || text == "error" || text == "null") return false;
    const auto parsed = nlohmann::json::parse(text, nullptr, false);
    return !parsed.is_discarded() && parsed.is_object() && !parsed.contains("error");
}

// The signing key the login handed out, kept for the commands that follow.
void keepIssuedKey(const std::string& text) {
    const auto reply = nlohmann::json::parse(text, nullptr, false);
    const auto key = reply.is_object() ? reply.find("auth_key") : reply.end();
    if (key != reply.end() && key->is_string() && !key->get<std::string>().empty() &&
        key->get<std::string>().size() <= 64)
        KroSocApi::keepAuthKey(key->get<std::string>());
}

void announceOnline() {
    VexelGlobalEventDispatcher::instance().dispatchEventWith(EngineEvents::UPDATE_STATUS_ONLINE);
}

}  // namespace

void Connection::auth() {
    if (Config::isOnline()) {
        connectNetwork();
    } else {
        connectLocal();
    }
}

void Connection::connectLocal(std::function<void()> callback) {
    startOffline(std::move(callback), true);
}

void Connection::startOffline(std::function<void()> callback, bool restoreOnline) {
    BalanceData::initBalanceData();
    Config::iam = std::make_shared<User>();
    User& user = *Config::iam;
    user.initPrice();
    try {
        JSONLoader::load();
        UserAmuletes::loadLocalProgress();
        UserBoosters::loadLocalProgress();
        FreeBoster::takeBackLeftOver();
        user.initTimeRegeneration();
        user.getMobileLocalData();
        user.checkReservLife();
        Userlevels::loadLocalProgress();
    } catch (const std::exception& e) {
        Log::add("[Connection.connectLocal] failed:", e.what());
    }
    Smart::instance().checkAfkMode();
    Config::isMenuBocksLostShow = user.getInfoBlockShow();
    Config::isMenuPetsLostShow = user.getInfoPetShow();

    // The start ends when the mob server has answered. An answer that comes at once (an
    // offline device) waits until the caller's callback has run, so the callback always
    // comes first. Later mob-server replies reach the same callback; the start ends once.
    auto started = std::make_shared<bool>(false);
    auto answered = std::make_shared<bool>(false);
    auto finish = [ended = std::make_shared<bool>(false), restoreOnline] {
        if (*ended) return;
        *ended = true;
        GLOBAL_DISPATCHER().dispatchEventWith(NetworkEvent::AUTH_OK);
        PreLoaderConnect::destroy();
        if (restoreOnline && KroSocApi::hasNetwork()) Config::setIsOnline(true);
    };
    ConnectMobServer::auth([started, answered, finish](bool) {
        if (*started) {
            finish();
        } else {
            *answered = true;
        }
    });
    if (callback) callback();
    *started = true;
    if (*answered) finish();
}

void Connection::connectNetwork() {
    JSONLoader::load();
    BalanceData::initBalanceData();
    // The reply and the progress record need a player; a login can come before any start.
    if (!Config::iam) {
        Config::iam = std::make_shared<User>();
        Config::iam->initPrice();
    }
    if (LocalConnectionWrapper::isLocalhost() && KroSocApi::api) KroSocApi::api->setUserABGroup("");
    const std::string inviter = KroSocApi::api ? KroSocApi::api->getInvater() : std::string();
    Log::add("ид пригласившого = ", inviter);

    nlohmann::json fields = {{"friends_list", FriendsAppList::toStr()},
                             {"id_inviter", inviter},
                             {"ab_group", KroSocApi::api ? KroSocApi::api->userABGroup() : std::string()},
                             {"lang", KroSocApi::language()},
                             {"udid", DeviceInfo::instance().getOpenUDID()},
                             {"type_connect", Config::isMobile ? "mobile" : "social"}};
    // The network's own proof lets the server take a device the player never logged in from.
    if (const std::string proof = KroSocApi::api ? KroSocApi::api->loginProof() : std::string();
        !proof.empty())
        fields["soc_auth_key"] = proof;
    // Or the network's token, which the server shows the network to learn whose it is.
    if (const std::string token = KroSocApi::api ? KroSocApi::api->loginToken() : std::string();
        !token.empty())
        fields["soc_token"] = token;
    if (Config::isMobile) {
        if (auto map = sagaMap()) map->clear();
        fields["loc_prog"] = jsonText(getLocalProgress());
        fields["is_migration"] = _isMigration;
        loadAllLocalProgress();
        Log::add("connectNetwork / Send Auth", loggableCommandText(jsonText(fields)));
    } else {
        Config::isMenuBocksLostShow = Config::iam->getInfoBlockShow();
        Config::isMenuPetsLostShow = Config::iam->getInfoPetShow();
    }
    sendCommand("auth", onAuthCommandCallBack, std::move(fields));
}

void Connection::onAuthCommandCallBack(const std::string& text) {
    if (!isLoginReply(text)) {
        // No login: the reader takes its error path (or logs the text), and the start goes
        // on offline with the progress of the active network's stores. Commands stay dropped
        // until a later "auth" carries the whole local progress.
        parseResponse(text);
        Log::add("[Connection.onAuthCommandCallBack] the server did not take the login");
        if (LoginRefusal::isRefusal(text)) LoginRefusal::tellOnce();
        KroSocApi::GLOBAL_DISPATCHER().dispatchEventWith(NetworkEvent::STOP_TRANSMISSION);
        Config::setIsOnline(false);
        startOffline({}, false);
        PreLoaderConnect::destroy();
        announceOnline();
        return;
    }
    try {
        // The server knows the player now, also when a resend of an "auth" that failed
        // earlier is answered after the start went on offline.
        if (!Config::isOnline() && KroSocApi::hasNetwork()) Config::setIsOnline(true);
        keepIssuedKey(text);
        // A push token that came before the player's key can be signed now.
        APN::sendHeldToken();
        // The login merges levels won offline only at a play's pace, so the reply may lack
        // wins this device still keeps (one the server refused a moment ago, before a
        // restart): they stay, and go with the local progress of the next login. A device
        // whose progress was offered as a migration takes the server's verdict as it is.
        const nlohmann::json ownWins = _isMigration == 0 ? Userlevels::list() : nlohmann::json();
        parseResponse(text);
        if (const int32_t kept = Userlevels::keepOwnWins(ownWins); kept > 0)
            Log::add("[Connection.onAuthCommandCallBack] kept " + std::to_string(kept) +
                     " won levels the server has not taken yet");
        GLOBAL_DISPATCHER().dispatchEventWith(NetworkEvent::AUTH_OK);
        GLOBAL_DISPATCHER().dispatchEventWith(NetworkEvent::LOGIN_OK);
        KroSocApi::GLOBAL_DISPATCHER().dispatchEventWith(NetworkEvent::STOP_TRANSMISSION);
        Log::add("[Connection.onAuthCommandCallBack]");
        if (Config::isMobile) {
            const nlohmann::json reply = nlohmann::json::parse(text);
            if (reply.contains("my_time") && Config::iam)
                Config::iam->my_time = JsonValue::toInt(reply["my_time"]);
            KroSocApi::saveSocUserData();
            saveAllLocalProgress();
            if (!Config::isIngame) {
                if (GameScreen* screen = GameScreen::getInstance(); screen && screen->_map) {
                    screen->setActualDataMap();
                    screen->updateMap();
                }
            } else if (!Config::isMenuFailConnected) {
                VexelGlobalEventDispatcher::instance().dispatchEventWith(
                    EngineEvents::ADDITIONAL_ASSETS_LOAD_END);
            }
        }
    } catch (const std::exception& e) {
        connectError(std::string("FAIL: connectNetwork / parseResponse ") + e.what());
    }
    PreLoaderConnect::destroy();
    announceOnline();
}

void Connection::preLoaderFinish() {
    if (!Config::isMobile) return;
    if (auto map = sagaMap()) map->init();
    VexelGlobalEventDispatcher::instance().dispatchEventWith(EngineEvents::ADDITIONAL_ASSETS_LOAD_END);
}

nlohmann::json Connection::getLocalProgress() {
    const auto stored = SharedManager::getSettingOfflineData(SharedManager::NETWORK_STORE_PREFIX +
                                                             KroSocApi::network + "_id");
    const std::string savedId = stored ? JsonValue::toText(*stored) : std::string();
    const bool firstConnect = Config::iam && Config::iam->getFirstConnect();
    const bool hasGcId = QuestManager::instance().hasGcID();

    const bool neverSaved = savedId.empty() && !firstConnect;
    const bool sameIdNotSynchronised =
        !savedId.empty() && savedId == KroSocApi::network_user_id && !firstConnect && !hasGcId;
    const bool gameServicePlayerOffline =
        hasGcId && !ConnectMobServer::isMigrationToSoc && !KroSocApi::hasNetwork();
    if (neverSaved || sameIdNotSynchronised || gameServicePlayerOffline) {
        // The progress in memory is the device's own: it moves to the network.
        Log::add("[First Migration] -> use local data");
        _isMigration = 1;
        ConnectMobServer::migrationToSoc();
    } else {
        // The stores now belong to the active network: its own progress is sent.
        if (Config::iam) Config::iam->getMobileLocalData();
        Userlevels::loadLocalProgress();
        UserAmuletes::loadLocalProgress();
        UserBoosters::loadLocalProgress();
        FreeBoster::takeBackLeftOver();
        Log::add("[First Migration] -> use offline save");
        _isMigration = 0;
    }
    return collectUserData();
}

void Connection::loadAllLocalProgress() {
    UserBoosters::loadLocalProgress();
    FreeBoster::takeBackLeftOver();
    UserAmuletes::loadLocalProgress();
}

void Connection::saveAllLocalProgress() {
    Userlevels::saveLocalProgress();
    UserBoosters::saveLocalProgress();
    UserAmuletes::saveLocalProgress();
    if (Config::iam) Config::iam->setMobileLocalData();
    VexelGlobalEventDispatcher::instance().dispatchEventWith(EngineEvents::SAVE_PROGRESS);
}

nlohmann::json Connection::collectUserData() {
    nlohmann::json amulets = nlohmann::json::object();
    for (const auto& r : UserAmuletes::getUserAmuletsArray())
        amulets[JsonValue::textAt(r, "amulete_id")] = "1";
    nlohmann::json boosters = nlohmann::json::object();
    for (const auto& r : UserBoosters::localBoosterInfo()) {
        const std::string id = JsonValue::textAt(r, "booster_id");
        if (id != "0") boosters[id] = JsonValue::intAt(r, "count");
    }
    const auto freeBoosters = SharedManager::getSettingOfflineData("free_add_booster");
    const User* u = Config::iam.get();
    return {
        {"a", amulets},
        {"b", boosters},
        {"l", Userlevels::list()},
        {"qst", nlohmann::json::object()},
        {"lf", u ? u->life() : 0},
        {"lf_tm", u ? u->life_time : 0},
        {"lf_count_time", u ? u->time_regeneration() - u->my_time : 0},
        {"max_lf", u ? u->max_life : 0},
        {"c", u ? u->money() : 0},
        {"ts", Userlevels::total_stars},
        {"free_boost", freeBoosters && freeBoosters->is_array() ? *freeBoosters : nlohmann::json::array()}};
}

void Connection::sendCheckProgressSoc(std::function<void(bool)> callback) {
    _callbackSoc = std::move(callback);
    // Offline every command is dropped, so no reply would ever answer the check.
    if (!GameUtils::isInternet() || !Config::isOnline()) {
        answerProgressCheck(true);
        return;
    }
    const uint64_t check = ++pendingCheck_;
    PreLoaderConnect::init();
    nlohmann::json fields = {{"udid", DeviceInfo::instance().getOpenUDID()}};
    fields["loc_prog"] = jsonText(getLocalProgress());
    fields["is_migration"] = _isMigration;
    sendCommand(
        "check_synch", [check](const std::string& text) { onCheckSynchReply(check, text); },
        std::move(fields));
}

void Connection::onCheckSynchReply(uint64_t check, const std::string& text) {
    parseResponse(text);
    // Whatever came back ends this check: a reply without "update_soc_prog", a failure or a
    // time-out all leave the device's progress standing. A newer check waits for its own reply.
    if (check != pendingCheck_) return;
    PreLoaderConnect::destroy();
    if (_callbackSoc) answerProgressCheck(true);
}

}  // namespace nestora

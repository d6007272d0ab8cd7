#include "game/net/Connection.h"

#include <exception>
#include <memory>

#include "game/events/EngineEvents.h"
#include "game/events/VexelGlobalEventDispatcher.h"
#include "game/figures/BalanceData.h"
#include "game/figures/JSONLoader.h"
#include "game/figures/JsonValue.h"
#include "game/figures/Smart.h"
#include "game/figures/Timestamp.h"
#include "game/figures/User.h"
#include "game/figures/UserAmuletes.h"
#include "game/figures/UserBoosters.h"
#include "game/figures/Userlevels.h"
#include "game/mobile/Config.h"
#include "game/net/PreLoaderConnect.h"
#include "game/net/RequestId.h"
#include "game/net/ServerLoader.h"
#include "game/net/mobserver/ConnectMobServer.h"
#include "game/net/socialapi/KroSocApi.h"
#include "game/net/socialapi/NetworkEvent.h"
#include "game/utils/Log.h"
#include "game/utils/SharedManager.h"
#include "protocol/WireCodec.h"

namespace nestora {


namespace {

std::unique_ptr<EventHub>& hubSlot() {
    static std::unique_ptr<EventHub> hub;
    return hub;
}

EnvelopeIdentity currentIdentity() {
    EnvelopeIdentity identity;
    if (KroSocApi::hasNetwork()) identity.network = KroSocApi::network;
    identity.networkUserId = KroSocApi::network_user_id;
    identity.time = Connection::serverTime ? Connection::serverTime() : Timestamp::time();
    return identity;
}

}  // namespace

EventHub& Connection::GLOBAL_DISPATCHER() {
    auto& hub = hubSlot();
    if (!hub) hub = std::make_unique<EventHub>();
    return *hub;
}

bool Connection::isQueuedCommand(std::string_view act) { return act != "updatemsg" && act != "check_synch"; }

void Connection::sendCommand(const std::string& act, ReplyCallback callback, nlohmann::json fields) {
    if (!Config::isOnline()) return;
    if (!fields.is_object()) fields = nlohmann::json::object();
    // The id is a field of the command, so it is signed and stays the same on every resend.
    if (isQueuedCommand(act)) fields["rid"] = RequestId::next();
    _lastCommand = act;
    const SealedCommand sealed = WireCodec::sealCommand(act, fields, currentIdentity(), KroSocApi::auth_key);
    Log::add("[" + act + "] ::", sealed.jsonText);
    nlohmann::json params = {{"data", sealed.data}};
    if (sealed.levelRequest) params["additionalParams"] = {{"isLevelRequest", true}};
    const auto& index = ServerLoader::addresses().index;
    ServerLoader::create(index ? index() : std::string(), std::move(callback), params, "post", true, act);
}

std::string Connection::calcRequestSig(const nlohmann::json& fields) {
    return WireCodec::calcRequestSig(fields, KroSocApi::auth_key);
}

std::string Connection::encodeMessage(std::string_view text) { return WireCodec::encodeMessage(text); }

std::string Connection::decodeMessage(std::string_view text) { return WireCodec::decodeMessage(text); }

void Connection::connectError(const std::string& text) {
    Log::add("[CONNECT_ERROR]:", text, _lastCommand);
    PreLoaderConnect::destroy();
    if (_lastCommand == "check_synch" && _callbackSoc) {
        auto pending = std::move(_callbackSoc);
        _callbackSoc = nullptr;
        pending(true);
    }
}

void Connection::connectLocal(std::function<void()> callback) {
    BalanceData::initBalanceData();
    Config::iam = std::make_shared<User>();
    User& user = *Config::iam;
    user.initPrice();
    try {
        JSONLoader::load();
        UserAmuletes::loadLocalProgress();
        UserBoosters::loadLocalProgress();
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
    auto finish = [ended = std::make_shared<bool>(false)] {
        if (*ended) return;
        *ended = true;
        GLOBAL_DISPATCHER().dispatchEventWith(NetworkEvent::AUTH_OK);
        PreLoaderConnect::destroy();
        if (KroSocApi::hasNetwork()) Config::setIsOnline(true);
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
    return {{"a", amulets},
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

void Connection::resetForTests() {
    hubSlot() = std::make_unique<EventHub>();
    _lastCommand.clear();
    _callbackSoc = nullptr;
    serverTime = nullptr;
}

}  // namespace nestora

#include "game/net/Connection.h"

#include <exception>

#include "game/events/EngineEvents.h"
#include "game/events/VexelGlobalEventDispatcher.h"
#include "game/figures/BalanceData.h"
#include "game/figures/JSONLoader.h"
#include "game/figures/JsonValue.h"
#include "game/utils/SharedManager.h"
#include "game/figures/Smart.h"
#include "game/figures/User.h"
#include "game/figures/UserAmuletes.h"
#include "game/figures/UserBoosters.h"
#include "game/figures/Userlevels.h"
#include "game/mobile/Config.h"
#include "game/utils/Log.h"

namespace nestora {

void Connection::connectLocal() {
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

void Connection::decreaseCountBooster(const std::string& boosterId, std::function<void()> callback) {
    // Offline every command is dropped; the server client replaces this.
    (void)boosterId;
    (void)callback;
}

}  // namespace nestora

/*
 * Serves offline play from one shared object, created on first use and held in a static slot. init
 * picks the player's id from the offline settings or the device, sets the game offline and starts
 * a timer that announces readiness, so listeners have time to attach after init returns. The
 * queries that answer do so from fixed values before they return.
 */
#include "game/net/socialapi/Networks/NoNetworkMobile.h"

#include "game/figures/JsonValue.h"
#include "game/mobile/Config.h"
#include "game/net/socialapi/KroSocApi.h"
#include "game/net/socialapi/Managers/MobileApiManager.h"
#include "game/net/socialapi/NetworkEvent.h"
#include "game/utils/DeviceInfo.h"
#include "game/utils/LangData.h"
#include "game/utils/Log.h"
#include "game/utils/SharedManager.h"

#include "vexel/runtime/TestReset.h"
#include "vexel/runtime/Timer.h"
#include "vexel/services/SystemServices.h"

namespace nestora {

namespace {
constexpr double READY_DELAY_MS = 300;
}  // namespace

// Returned by reference so that shared can fill the slot and resetForTests can empty it.
std::shared_ptr<NoNetworkMobile>& NoNetworkMobile::slot() {
    static std::shared_ptr<NoNetworkMobile> backEnd;
    return backEnd;
}

std::shared_ptr<NoNetworkMobile> NoNetworkMobile::shared() {
    auto& backEnd = slot();
    // The constructor is private, so make_shared could not reach it.
    if (!backEnd) backEnd.reset(new NoNetworkMobile());
    return backEnd;
}

// The reference does not keep the object alive; whoever must outlast a reset should hold shared()
// instead.
NoNetworkMobile& NoNetworkMobile::instance() {
    return *shared();
}

NoNetworkMobile::~NoNetworkMobile() = default;

void NoNetworkMobile::init() {
    viewer_id_ = chooseViewerId();
    // The launch-style values of the network back ends, all 0 offline.
    Log::add("[SOCIAL API] Init NoNetwork (0 0 " + viewer_id_ + " 0 0)");
    Config::setIsOnline(false);
    announceReadyLater();
}

// Two lookups in a row: the stored network code, then the id kept under that code. A code "ab"
// reads the key made of the prefix and "ab_id". Without a code the second lookup is skipped and
// the device's id is used.
std::string NoNetworkMobile::chooseViewerId() {
    const auto stored = SharedManager::getSettingOfflineData(MobileApiManager::SOC_API_NETWORK);
    const std::string code = stored ? JsonValue::toText(*stored) : std::string();
    if (!code.empty()) {
        const auto id =
            SharedManager::getSettingOfflineData(SharedManager::NETWORK_STORE_PREFIX + code + "_id");
        const std::string text = id ? JsonValue::toText(*id) : std::string();
        // A network without a kept id: the device's id, so the player is never without one.
        if (!text.empty()) return text;
    }
    return DeviceInfo::instance().getOpenUDID();
}

void NoNetworkMobile::announceReadyLater() {
    // Finished timers are cleared at the next call rather than in their own completion, where a
    // timer would be destroyed while still running its callback.
    std::erase_if(pending_, [](const Pending& p) { return !p.timer->running(); });
    // Timer and subscription are kept together for as long as the announcement is due. The timer
    // lives on the heap, so its address stays the same when the vector grows.
    Pending pending{std::make_unique<vexel::Timer>(READY_DELAY_MS, 1), {}};
    pending.done = pending.timer->onComplete(
        [] { KroSocApi::GLOBAL_DISPATCHER().dispatchEventWith(NetworkEvent::API_READY); });
    pending.timer->start();
    pending_.push_back(std::move(pending));
}

void NoNetworkMobile::getAppUserInfo(UsersCallback callback) {
    getProfiles({viewer_id_}, std::move(callback));
}

void NoNetworkMobile::getAppFriends(IdsCallback callback) {
    if (callback) callback(nlohmann::json::array());
}

void NoNetworkMobile::getAllFriends(UsersCallback callback) {
    if (callback) callback({});
}

void NoNetworkMobile::getProfiles(const std::vector<std::string>&, UsersCallback callback) {
    SocApiUser player;
    player.first_name = "Player";
    player.last_name = "Player";
    player.network_id = DeviceInfo::instance().getOpenUDID();
    if (callback) callback({player});
}

void NoNetworkMobile::getUserSettings(DataCallback callback) {
    // Answers with null rather than staying silent, so a caller waiting for the settings can go
    // on.
    if (callback) callback(nullptr);
}

std::string NoNetworkMobile::getLanguage() const {
    // The function set on this class wins over the start-up's; with neither set the result is
    // "en".
    const auto& system = systemLanguage ? systemLanguage : LangData::systemLanguage;
    return system && system() == "ru" ? "ru" : "en";
}

void NoNetworkMobile::isGroupMember(FlagCallback callback) {
    if (callback) callback(false);
}

void NoNetworkMobile::gotoGroup() {
    // The mobile edition has no group page.
    if (KroSocApi::APP_GROUP_URL) vexel::SystemServices::instance().openUrl(*KroSocApi::APP_GROUP_URL);
}

// The language override is static and would outlive the object, so it is cleared separately. Other
// holders of the shared pointer keep the old object, while the next shared() makes a new one.
void NoNetworkMobile::resetForTests() {
    slot().reset();
    systemLanguage = nullptr;
}

namespace {
const vexel::TestReset resetsNoNetworkMobile{vexel::ResetStage::Services, &NoNetworkMobile::resetForTests};
}  // namespace

}  // namespace nestora

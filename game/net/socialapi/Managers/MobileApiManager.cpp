#include "game/net/socialapi/Managers/MobileApiManager.h"

#include "game/figures/UserMail.h"
#include "game/mobile/Config.h"
#include "game/net/Connection.h"
#include "game/net/socialapi/KroSocApi.h"
#include "game/net/socialapi/NetworkEvent.h"
#include "game/net/socialapi/Networks/TestSocNetwork.h"
#include "game/utils/Log.h"
#include "game/utils/SharedManager.h"

#include "vexel/runtime/TestReset.h"

namespace nestora {

void MobileApiManager::initLastConnect(std::function<void()> callback) {
    lastConnect = true;
    if (testIdentity) {
        startTestNetwork(*testIdentity, callback);
        return;
    }
    const auto stored = SharedManager::getSettingOfflineData(SOC_API_NETWORK);
    if (stored && stored->is_string() && !stored->get<std::string>().empty())
        Log::add("[MobileApiManager] no back end for the stored network", stored->get<std::string>(),
                 "; offline");
    startOffline(callback);
}

void MobileApiManager::LogOut() {
    if (Config::isOnline() && !KroSocApi::network.empty()) {
        Config::setIsOnline(false);
        KroSocApi::GLOBAL_DISPATCHER().dispatchEventWith(NetworkEvent::LOGOUT);
        SharedManager::setSettingOfflineData(SOC_API_NETWORK, nullptr);
        KroSocApi::init("");
        SharedManager::changeNetwork();
        Connection::connectLocal();
    } else if (lastConnect) {
        Log::add("[MobileApiManager] -> LogOut last connect Fail");
        Connection::connectLocal();
    }
}

void MobileApiManager::startOffline(const std::function<void()>& callback) {
    UserMail::clearMail();
    KroSocApi::init("");
    Config::setIsOnline(false);
    SharedManager::changeNetwork();
    SharedManager::setSettingOfflineData(SOC_API_NETWORK, nullptr);
    // The offline back end exists at once: the caller hears of it before the authentication ends.
    Connection::connectLocal(callback);
}

void MobileApiManager::startTestNetwork(const TestIdentity& identity, const std::function<void()>& callback) {
    Log::add("[MobileApiManager] test back end", identity.network, identity.userId);
    UserMail::clearMail();
    KroSocApi::init(identity.network);
    KroSocApi::api = std::make_shared<TestSocNetwork>(identity.userId, identity.app);
    KroSocApi::network_user_id = identity.userId;
    Config::setIsOnline(true);
    SharedManager::changeNetwork();
    if (callback) callback();
    Connection::auth();
}

bool MobileApiManager::lastConnect = false;
std::optional<MobileApiManager::TestIdentity> MobileApiManager::testIdentity;

namespace {
const vexel::TestReset resetsMobileApiManager{vexel::ResetStage::Services, &MobileApiManager::resetForTests};
}  // namespace

}  // namespace nestora

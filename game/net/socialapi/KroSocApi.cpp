#include "game/net/socialapi/KroSocApi.h"

#include "game/figures/JsonValue.h"
#include "game/utils/Log.h"
#include "game/utils/SharedManager.h"

namespace nestora {

void KroSocApi::saveSocUserData() {
    const std::string key = SharedManager::NETWORK_STORE_PREFIX + network + "_id";
    const auto stored = SharedManager::getSettingOfflineData(key);
    const std::string found = stored ? JsonValue::toText(*stored) : std::string();
    Log::add("[SocUserData LogIn]", network, found);
    if (found.empty()) SharedManager::setSettingOfflineData(key, network_user_id);
}

}  // namespace nestora

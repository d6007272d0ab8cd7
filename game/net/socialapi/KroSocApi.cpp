#include "game/net/socialapi/KroSocApi.h"

#include "game/figures/JsonValue.h"
#include "game/utils/Log.h"
#include "game/utils/SharedManager.h"

#include "vexel/runtime/TestReset.h"

namespace nestora {

void KroSocApi::saveSocUserData() {
    const std::string key = SharedManager::NETWORK_STORE_PREFIX + network + "_id";
    const auto stored = SharedManager::getSettingOfflineData(key);
    const std::string found = stored ? JsonValue::toText(*stored) : std::string();
    Log::add("[SocUserData LogIn]", network, found);
    if (found.empty()) SharedManager::setSettingOfflineData(key, network_user_id);
}

std::string KroSocApi::network;
std::string KroSocApi::network_user_id = "null";
std::string KroSocApi::auth_key;
std::shared_ptr<ISocApiNetwork> KroSocApi::api;

namespace {
const vexel::TestReset resetsKroSocApi{vexel::ResetStage::Services, &KroSocApi::resetForTests};
}  // namespace

}  // namespace nestora

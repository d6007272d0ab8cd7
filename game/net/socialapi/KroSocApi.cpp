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

namespace {
// One record per network: the key belongs to the player id it was handed out to.
std::string authKeyStore() {
    return SharedManager::NETWORK_STORE_PREFIX + KroSocApi::network + "_auth_key";
}
}  // namespace

void KroSocApi::keepAuthKey(const std::string& key) {
    auth_key = key;
    if (!hasNetwork()) return;
    SharedManager::setSettingOfflineData(authKeyStore(), {{"user_id", network_user_id}, {"auth_key", key}});
    SharedManager::flush();
}

void KroSocApi::restoreAuthKey() {
    if (!auth_key.empty() || !hasNetwork()) return;
    const auto stored = SharedManager::getSettingOfflineData(authKeyStore());
    if (!stored || !stored->is_object() || JsonValue::textAt(*stored, "user_id") != network_user_id) return;
    auth_key = JsonValue::textAt(*stored, "auth_key");
}

}  // namespace nestora

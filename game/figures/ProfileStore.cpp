/*
 * Sends a setting read or write to its hook when one is installed and otherwise to the project
 * store. The hooks are looked up on every call, so installing or clearing one takes effect at
 * once, and each of the four can be replaced alone.
 */
#include "game/figures/ProfileStore.h"

#include "vexel/services/StoreDirectory.h"

namespace nestora {

namespace {
vexel::KeyValueStore& project() { return vexel::StoreDirectory::instance().open("vintor"); }
}  // namespace

ProfileStore::Hooks& ProfileStore::hooks() {
    // Made on first use, so hooks can be installed even during static initialisation.
    static Hooks h;
    return h;
}

void ProfileStore::resetForTests() { hooks() = Hooks{}; }

std::optional<nlohmann::json> ProfileStore::getSetting(const std::string& key) {
    if (hooks().getRouted) return hooks().getRouted(key);
    return project().get(key);
}

void ProfileStore::setSetting(const std::string& key, nlohmann::json value) {
    if (hooks().setRouted) return hooks().setRouted(key, std::move(value));
    project().set(key, std::move(value));
}

std::optional<nlohmann::json> ProfileStore::getSettingOfflineData(const std::string& key) {
    if (hooks().getOffline) return hooks().getOffline(key);
    return project().get(key);
}

void ProfileStore::setSettingOfflineData(const std::string& key, nlohmann::json value) {
    if (hooks().setOffline) return hooks().setOffline(key, std::move(value));
    project().set(key, std::move(value));
}

}  // namespace nestora

/*
 * Routes game data to one of several key-value stores and decides when they are written to disk.
 * The routed calls choose a store anew each time from the current network code and game-centre id,
 * while the offline calls go straight to the project store. Setters change a store without
 * flushing it; flush() does that, and init() ties it to the save event on the game bus. Only the
 * network store's pointer is cached, as its name changes with the login.
 */
#include "game/utils/SharedManager.h"

#include "game/events/EngineEvents.h"
#include "game/events/VexelGlobalEventDispatcher.h"
#include "game/managers/QuestManager.h"
#include "game/net/socialapi/KroSocApi.h"
#include "game/utils/Log.h"
#include "vexel/runtime/TestReset.h"
#include "vexel/services/KeyValueStore.h"
#include "vexel/services/StoreDirectory.h"

namespace nestora {

namespace {
const char* const kLoadMark = "[LOAD]~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~";
const char* const kSaveMark = "[SAVE]~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~";
}  // namespace

void SharedManager::init() {
    auto& bus = VexelGlobalEventDispatcher::instance();
    // The subscriptions are kept in static members so that the listeners outlive this call;
    // resetForTests() lets them go.
    onSave_ = bus.addEventListener(EngineEvents::SAVE_PROGRESS, [](const GameEvent&) { flush(); });
    onOnline_ =
        bus.addEventListener(EngineEvents::UPDATE_STATUS_ONLINE, [](const GameEvent&) { changeNetwork(); });
}

void SharedManager::useDirectory(vexel::StoreDirectory* directory) {
    directory_ = directory;
    // The cached network store came from the previous directory, so it has to be looked up again
    // in the new one.
    network_ = nullptr;
}

void SharedManager::resetForTests() {
    onSave_.reset();
    onOnline_.reset();
    directory_ = nullptr;
    network_ = nullptr;
}

vexel::StoreDirectory& SharedManager::directory() {
    return directory_ ? *directory_ : vexel::StoreDirectory::instance();
}

vexel::KeyValueStore& SharedManager::projectStore() {
    return directory().open(PROJECT_STORE);
}

vexel::KeyValueStore& SharedManager::gameCenterStore() {
    return directory().open(GAME_CENTER_STORE);
}

std::string SharedManager::networkCode() {
    return KroSocApi::network;
}

std::string SharedManager::gcID() {
    return QuestManager::instance().gcID;
}

vexel::KeyValueStore& SharedManager::networkStore() {
    // Opened on first need; a login to another network gets that network's store, so one
    // network's progress never lands in another's.
    const std::string name = NETWORK_STORE_PREFIX + networkCode();
    // Comparing names catches a changed login: with the code "ab" the name is "soc_ab", and a
    // cached store of another name is replaced.
    if (!network_ || network_->name() != name) network_ = &directory().open(name);
    return *network_;
}

vexel::KeyValueStore& SharedManager::routedStore() {
    // The order is the priority: a network code wins even when a game-centre id is present, and
    // the project store serves when both are empty.
    if (!networkCode().empty()) return networkStore();
    if (!gcID().empty()) return gameCenterStore();
    return projectStore();
}

std::string SharedManager::routedStoreName() {
    return routedStore().name();
}

std::optional<nlohmann::json> SharedManager::getSetting(const std::string& key) {
    Log::add(kLoadMark, gcID(), networkCode(), key);
    return routedStore().get(key);
}

void SharedManager::setSetting(const std::string& key, const nlohmann::json& value) {
    Log::add(kSaveMark, gcID(), networkCode(), key);
    if (value.is_array()) {
        // The copy goes through JSON text, as every reader of the list will see it after a restart.
        routedStore().set(key, nlohmann::json::parse(value.dump()));
        return;
    }
    routedStore().set(key, value);
}

std::optional<nlohmann::json> SharedManager::getSettingOfflineData(const std::string& key) {
    return projectStore().get(key);
}

void SharedManager::setSettingOfflineData(const std::string& key, const nlohmann::json& value) {
    projectStore().set(key, value);
}

bool SharedManager::hasData(const std::string& key) {
    auto value = projectStore().get(key);
    // A stored null counts as no data, so a caller may read the value after a true result.
    return value && !value->is_null();
}

void SharedManager::changeNetwork() {
    if (networkCode().empty()) return;
    networkStore();
}

void SharedManager::clear() {
    // This is the network store opened last, which stays cached after the network code becomes
    // empty. Stores of other networks are left alone.
    if (network_) network_->clear();
    projectStore().clear();
    gameCenterStore().clear();
}

void SharedManager::clearGCData() {
    gameCenterStore().clear();
}

void SharedManager::migrationSaveToGameCenter() {
    auto& project = projectStore();
    auto& gameCenter = gameCenterStore();
    // Keys present in both stores are overwritten, and keys found just in the game-centre store
    // stay. For an exact copy, that store must be emptied first, as changeGameCenterPlayer() does.
    for (const auto& key : project.keys()) gameCenter.set(key, *project.get(key));
    gameCenter.flush();
}

void SharedManager::changeGameCenterPlayer(const std::string& id) {
    auto stored = getSettingOfflineData(PLAYER_GCID);
    // Read before the new id is written, since afterwards the key would exist for everyone. On a
    // new device, player "A" is recorded and takes over the project data; "A" again returns early;
    // a following "B" gets an emptied store and no copy. A stored value that is not a string
    // counts as another player.
    const bool seenBefore = hasData(PLAYER_GCID);
    if (seenBefore && stored->is_string() && stored->get_ref<const std::string&>() == id) return;
    setSettingOfflineData(PLAYER_GCID, id);
    clearGCData();
    if (!seenBefore) migrationSaveToGameCenter();
}

void SharedManager::flush() {
    // Errors of the disk are not reported here: the store keeps its changes for the next flush.
    projectStore().flush();
    // Follows the same priority as routedStore(). With neither code nor id, the routed store is
    // the project store, which is already flushed.
    if (!networkCode().empty()) {
        networkStore().flush();
    } else if (!gcID().empty()) {
        gameCenterStore().flush();
    }
}

namespace {
const vexel::TestReset resetsSharedManager{vexel::ResetStage::Services, &SharedManager::resetForTests};
}  // namespace

}  // namespace nestora

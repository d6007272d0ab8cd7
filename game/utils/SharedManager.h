#pragma once
// The game's local stores and which of them a key goes to.

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "vexel/events/Subscription.h"

namespace vexel {
class KeyValueStore;
class StoreDirectory;
}  // namespace vexel

namespace nestora {

/// Static facade over the three stores of game data and settings. Progress goes to the
/// store of the active social network, else to the game-centre store when a game-service
/// player is logged in, else to the project store; device settings always go to the project
/// store. Nothing reaches the disk before a flush ("saveProgress").
class SharedManager final {
public:
    SharedManager() = delete;

    static inline const std::string LANG = "lang";
    static inline const std::string FIRST_LOAD = "firstLoad";
    static inline const std::string FIRST_FB_CONNECT = "firstConnect";
    static inline const std::string DATA_USER = "dataUser";
    static inline const std::string RESERV_LIFE = "reservLife";
    static inline const std::string LOW_DEVICE = "lowDevice";
    static inline const std::string MAP_SCALE = "mapScale";
    static inline const std::string PET_SHOW_LOST = "PetLostShow";
    static inline const std::string BLOCK_SHOW_LOST = "BlocLostShow";
    static inline const std::string LAST_MAP_TUTORIAL_LEVEL = "LastMapTutorialLevel";

    static inline const std::string PROJECT_STORE = "vintor";
    static inline const std::string GAME_CENTER_STORE = "gameCenter";
    static inline const std::string NETWORK_STORE_PREFIX = "soc_";
    /// Project-store key of the game-service player last seen on the device.
    static inline const std::string PLAYER_GCID = "playerGCID";

    /// Flushes on "saveProgress" and follows "update_status_online" on the game bus.
    static void init();

    /// The value of the key in the routed store, or nothing.
    static std::optional<nlohmann::json> getSetting(const std::string& key);
    /// Stores the value in the routed store; a list is stored as a copy made through JSON text.
    static void setSetting(const std::string& key, const nlohmann::json& value);
    static std::optional<nlohmann::json> getSettingOfflineData(const std::string& key);
    static void setSettingOfflineData(const std::string& key, const nlohmann::json& value);
    /// The default (project) store itself: a protected record an older build kept there is
    /// taken over from it.
    static vexel::KeyValueStore& offlineStore() { return projectStore(); }
    /// The project store holds a value for the key that is not null.
    static bool hasData(const std::string& key);

    /// Opens the store of the active network (nothing while offline).
    static void changeNetwork();
    /// Empties the network store (when one is open), the project store and the game-centre store.
    static void clear();
    static void clearGCData();
    /// Copies the project store into the game-centre store and writes it at once.
    static void migrationSaveToGameCenter();
    /// A game-service player logged in: a different player than the one last seen gets an
    /// empty game-centre store, and the first one on the device takes over its offline progress.
    static void changeGameCenterPlayer(const std::string& gcID);
    /// Writes the project store, then the routed progress store.
    static void flush();

    /// The stores are opened in this folder (the application's stores when none is given).
    static void useDirectory(vexel::StoreDirectory* directory);
    /// Name of the store progress goes to now.
    static std::string routedStoreName();
    /// Forgets the stores, the folder and the bus listeners, for tests.
    static void resetForTests();

private:
    static vexel::StoreDirectory& directory();
    static vexel::KeyValueStore& projectStore();
    static vexel::KeyValueStore& gameCenterStore();
    static vexel::KeyValueStore& networkStore();
    static vexel::KeyValueStore& routedStore();
    static std::string networkCode();
    static std::string gcID();

    static inline vexel::StoreDirectory* directory_ = nullptr;
    static inline vexel::KeyValueStore* network_ = nullptr;
    static inline vexel::Subscription onSave_;
    static inline vexel::Subscription onOnline_;
};

}  // namespace nestora

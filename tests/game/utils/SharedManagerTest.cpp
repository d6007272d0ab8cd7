/*
 * Checks where settings are kept and when they reach the disk. setSetting and getSetting choose a
 * store on each call: the one named after the social network if a network code is set, else the
 * game-centre store if a player id is set, else the project store. The OfflineData calls go to the
 * project store whatever the routing says. Values stay in memory until a flush, called directly or
 * by the SAVE_PROGRESS event once init has run. Tests steer the routing by writing
 * KroSocApi::network and QuestManager's gcID, and look into the stores directly to see where a
 * value landed.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>
#include <string>

#include "game/events/EngineEvents.h"
#include "game/events/VexelGlobalEventDispatcher.h"
#include "game/managers/QuestManager.h"
#include "game/mobile/Config.h"
#include "game/net/socialapi/KroSocApi.h"
#include "game/utils/Log.h"
#include "game/utils/SharedManager.h"
#include "tests/support/TempDir.h"
#include "vexel/runtime/TestReset.h"
#include "vexel/services/StoreDirectory.h"

namespace nestora {
namespace {

using nlohmann::json;

class SharedManagerTest : public ::testing::Test {
protected:
    // SharedManager works on the fixture's directory through a bare pointer; ownership stays with
    // stores.
    void SetUp() override { SharedManager::useDirectory(stores.get()); }
    void TearDown() override {
        vexel::resetEverything();  // now, while the hooks that capture the fixture are valid
    }
    // What a later run reads from the disk.
    std::optional<json> onDisk(const std::string& store, const std::string& key) {
        // A second directory object on the same path sees only what was written to disk, not the
        // values still held in memory by stores.
        vexel::StoreDirectory fresh(dir.path());
        return fresh.open(store).get(key);
    }
    // Replaces the directory object as a new run would. The pointer given out earlier ends with
    // the old object, so SharedManager has to be handed the new one.
    void restart() {
        stores = std::make_unique<vexel::StoreDirectory>(dir.path());
        SharedManager::useDirectory(stores.get());
    }

    // Declared before stores, whose initializer needs the path. Members are destroyed in reverse,
    // so the folder also outlives the stores in it.
    test::TempDir dir;
    std::unique_ptr<vexel::StoreDirectory> stores = std::make_unique<vexel::StoreDirectory>(dir.path());
};

TEST_F(SharedManagerTest, RoutesByNetworkThenGameCentrePlayerThenDevice) {
    struct Case {
        std::string network;
        std::string gcID;
        std::string store;
    };
    // The last case sets both inputs and shows that the network wins over the player.
    const Case cases[] = {
        {"", "", "vintor"},
        {"", "G:42", "gameCenter"},
        {"vkm", "", "soc_vkm"},
        {"okm", "G:42", "soc_okm"},
    };
    for (const auto& c : cases) {
        KroSocApi::network = c.network;
        QuestManager::instance().gcID = c.gcID;
        // The value written is the store's own name, so a value left in another store can't pass
        // for the right one.
        SharedManager::setSetting("UserLevels", json::array({c.store}));
        EXPECT_EQ(SharedManager::routedStoreName(), c.store);
        EXPECT_EQ(stores->open(c.store).get("UserLevels"), json::array({c.store})) << c.store;
    }
}

TEST_F(SharedManagerTest, WithoutNetworkOrPlayerASettingIsAProjectValue) {
    SharedManager::setSetting(SharedManager::LANG, "ru");
    // With neither input set, both pairs of calls meet in the same store.
    EXPECT_EQ(SharedManager::getSettingOfflineData("lang"), json("ru"));
}

TEST_F(SharedManagerTest, ClearingTheNetworkCodeRoutesReadsAwayFromTheNetworkStore) {
    KroSocApi::network = "vkm";
    SharedManager::setSetting("UserLevels", json::array({1, 2}));
    EXPECT_EQ(SharedManager::getSetting("UserLevels"), json::array({1, 2}));
    KroSocApi::network.clear();
    // The read now goes to the project store, which never got the value. It doesn't fall back to
    // the network store.
    EXPECT_FALSE(SharedManager::getSetting("UserLevels").has_value());
    QuestManager::instance().gcID = "G:1";
    EXPECT_FALSE(SharedManager::getSetting("UserLevels").has_value());
    // Changing the route neither moves nor deletes anything; the value waits in its store.
    EXPECT_EQ(stores->open("soc_vkm").get("UserLevels"), json::array({1, 2}));
}

TEST_F(SharedManagerTest, ALoginToAnotherNetworkNeverWritesIntoTheFirstNetworksStore) {
    KroSocApi::network = "vkm";
    SharedManager::changeNetwork();
    // Only the code changes here, with no second changeNetwork, so the write must be routed by the
    // current code and not by the store opened before.
    KroSocApi::network = "okm";
    SharedManager::setSetting("dataUser", "okm player");
    EXPECT_FALSE(stores->open("soc_vkm").contains("dataUser"));
    EXPECT_EQ(stores->open("soc_okm").get("dataUser"), json("okm player"));
}

TEST_F(SharedManagerTest, AStoredListIsACopyThroughJsonText) {
    json list = json::array({1, 2.5, "x", std::nan("")});
    SharedManager::setSetting("UserBoosters", list);
    // Changes the caller's list after storing; the stored one must not follow.
    list.push_back(9);
    // NaN has no JSON text: the copy holds null, as a restart would read it.
    EXPECT_EQ(SharedManager::getSetting("UserBoosters"), json::parse(R"([1, 2.5, "x", null])"));
}

TEST_F(SharedManagerTest, HasDataIsFalseForNullAndAbsentKeys) {
    // The key is present but holds null, which hasData treats like an absent key. A stored false
    // below is still data.
    SharedManager::setSettingOfflineData("pushtoken", nullptr);
    SharedManager::setSettingOfflineData("music", false);
    EXPECT_FALSE(SharedManager::hasData("pushtoken"));
    EXPECT_FALSE(SharedManager::hasData("never"));
    EXPECT_TRUE(SharedManager::hasData("music"));
}

TEST_F(SharedManagerTest, NothingReachesTheDiskBeforeSaveProgress) {
    // Connects the manager to the event used below.
    SharedManager::init();
    SharedManager::setSettingOfflineData("firstLoad", false);
    // The value is readable in memory at this point but has not been written.
    EXPECT_FALSE(onDisk("vintor", "firstLoad").has_value());
    VexelGlobalEventDispatcher::instance().dispatchEventWith(EngineEvents::SAVE_PROGRESS);
    EXPECT_EQ(onDisk("vintor", "firstLoad"), json(false));
}

TEST_F(SharedManagerTest, FlushWritesTheProjectStoreAndOnlyTheRoutedProgressStore) {
    SharedManager::init();
    QuestManager::instance().gcID = "G:1";
    // Leaves an unsaved value in the game-centre store before the network takes over the routing.
    SharedManager::setSetting("dataUser", "gc progress");
    KroSocApi::network = "mmm";
    SharedManager::setSetting("dataUser", "network progress");
    SharedManager::setSettingOfflineData("sound", true);
    VexelGlobalEventDispatcher::instance().dispatchEventWith(EngineEvents::SAVE_PROGRESS);
    EXPECT_EQ(onDisk("vintor", "sound"), json(true));
    EXPECT_EQ(onDisk("soc_mmm", "dataUser"), json("network progress"));
    // With a network active the game-centre store waits.
    EXPECT_FALSE(onDisk("gameCenter", "dataUser").has_value());
    // Once the network is gone the game-centre store is the routed one, and the value held in
    // memory since then is written.
    KroSocApi::network.clear();
    VexelGlobalEventDispatcher::instance().dispatchEventWith(EngineEvents::SAVE_PROGRESS);
    EXPECT_EQ(onDisk("gameCenter", "dataUser"), json("gc progress"));
}

TEST_F(SharedManagerTest, FlushWithANetworkNotYetOpenedWritesItsStore) {
    // Goes round SharedManager, so that the flush meets a network whose store the manager has not
    // opened itself.
    stores->open("soc_vkm").set("UserLevels", json::array({3}));
    KroSocApi::network = "vkm";
    SharedManager::flush();
    EXPECT_EQ(onDisk("soc_vkm", "UserLevels"), json::array({3}));
}

TEST_F(SharedManagerTest, GoingOnlineOpensTheNetworkStore) {
    SharedManager::init();
    KroSocApi::network = "okm";
    // The network code is set first, since going online opens the store named after it.
    Config::setIsOnline(true);
    SharedManager::setSetting("counters", json::object({{"a", 1}}));
    SharedManager::flush();
    EXPECT_EQ(onDisk("soc_okm", "counters"), json::object({{"a", 1}}));
}

TEST_F(SharedManagerTest, TheFirstGameCentrePlayerTakesOverTheDevicesProgress) {
    SharedManager::setSettingOfflineData("dataUser", "offline progress");
    SharedManager::setSettingOfflineData("lowDevice", true);
    // Copies the device's progress into the game-centre store and remembers the player id in the
    // project store, where the next change can be compared with it.
    SharedManager::changeGameCenterPlayer("G:first");
    // Routing looks at gcID, so the reads below reach the game-centre store only after this
    // assignment.
    QuestManager::instance().gcID = "G:first";
    EXPECT_EQ(SharedManager::getSetting("dataUser"), json("offline progress"));
    EXPECT_EQ(SharedManager::getSetting("lowDevice"), json(true));
    // The migration is written at once.
    EXPECT_EQ(onDisk("gameCenter", "dataUser"), json("offline progress"));
    EXPECT_EQ(SharedManager::getSettingOfflineData("playerGCID"), json("G:first"));
}

TEST_F(SharedManagerTest, ALaterDifferentPlayerStartsFromAnEmptyStore) {
    SharedManager::setSettingOfflineData("dataUser", "offline progress");
    SharedManager::changeGameCenterPlayer("G:first");
    QuestManager::instance().gcID = "G:first";
    SharedManager::setSetting("UserLevels", json::array({1}));
    SharedManager::changeGameCenterPlayer("G:second");
    QuestManager::instance().gcID = "G:second";
    // The store is emptied for the second player. Neither the first player's levels nor the
    // device's progress is carried over, since the takeover is for the first player only.
    EXPECT_TRUE(stores->open("gameCenter").keys().empty());
    EXPECT_FALSE(SharedManager::getSetting("dataUser").has_value());
    EXPECT_EQ(SharedManager::getSettingOfflineData("playerGCID"), json("G:second"));
}

TEST_F(SharedManagerTest, TheSamePlayerAgainKeepsTheStore) {
    SharedManager::changeGameCenterPlayer("G:first");
    QuestManager::instance().gcID = "G:first";
    SharedManager::setSetting("UserLevels", json::array({7}));
    // The id matches the remembered one, so the store is neither emptied nor filled again.
    SharedManager::changeGameCenterPlayer("G:first");
    EXPECT_EQ(SharedManager::getSetting("UserLevels"), json::array({7}));
}

TEST_F(SharedManagerTest, AfterClearGCDataEveryKeyReadsAsNothing) {
    QuestManager::instance().gcID = "G:1";
    SharedManager::setSetting("UserLevels", json::array({1}));
    SharedManager::setSetting("lang", "ru");
    // The player id stays set, so the reads below still go to the emptied game-centre store.
    SharedManager::clearGCData();
    EXPECT_FALSE(SharedManager::getSetting("UserLevels").has_value());
    EXPECT_FALSE(SharedManager::getSetting("lang").has_value());
}

TEST_F(SharedManagerTest, ClearEmptiesEveryOpenStore) {
    // Each write below opens another store, as the routing inputs change in between; clear has to
    // reach all three, not just the routed one.
    SharedManager::setSettingOfflineData("music", true);
    QuestManager::instance().gcID = "G:1";
    SharedManager::setSetting("a", 1);
    KroSocApi::network = "vkm";
    SharedManager::setSetting("b", 2);
    SharedManager::clear();
    EXPECT_TRUE(stores->open("vintor").keys().empty());
    EXPECT_TRUE(stores->open("gameCenter").keys().empty());
    EXPECT_TRUE(stores->open("soc_vkm").keys().empty());
}

TEST_F(SharedManagerTest, SettingsSurviveARestart) {
    KroSocApi::network = "vkm";
    SharedManager::setSetting("dataUser", "p");
    SharedManager::setSettingOfflineData("SocApi_network", "vkm");
    // One flush covers the network store and the project store, which the reads after the restart
    // depend on.
    SharedManager::flush();
    restart();
    EXPECT_EQ(SharedManager::getSetting("dataUser"), json("p"));
    EXPECT_EQ(SharedManager::getSettingOfflineData("SocApi_network"), json("vkm"));
}

TEST_F(SharedManagerTest, ReadsAndWritesAreLoggedWithTheRoutingInputs) {
    Log::getInstanse().init();
    KroSocApi::network = "vkm";
    QuestManager::instance().gcID = "G:9";
    SharedManager::setSetting("lang", "ru");
    // Called only for the line it logs; the result isn't needed.
    SharedManager::getSetting("lang");
    const std::string log = Log::getInstanse().getLog();
    // After the marker come the player id, the network code and the key. The line ends there, so
    // the value itself isn't logged.
    EXPECT_NE(log.find("[SAVE]~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~ G:9 vkm lang \n"), std::string::npos) << log;
    EXPECT_NE(log.find("[LOAD]~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~ G:9 vkm lang \n"), std::string::npos) << log;
}

}  // namespace
}  // namespace nestora

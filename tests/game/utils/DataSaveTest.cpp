/*
 * Checks what DataSave::closeSave() leaves on disk. After the call a test opens a second
 * StoreDirectory on the same temporary folder, so the values it reads come from the files and not
 * from the memory of the first one. SharedManager is the state both sides share, and the map puts
 * its position there through the saveMapScale hook.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/events/VexelGlobalEventDispatcher.h"
#include "game/managers/QuestManager.h"
#include "game/net/socialapi/KroSocApi.h"
#include "game/utils/DataSave.h"
#include "game/utils/DeviceInfo.h"
#include "game/utils/Log.h"
#include "game/utils/SharedManager.h"
#include "tests/support/TempDir.h"
#include "vexel/runtime/TestReset.h"
#include "vexel/services/StoreDirectory.h"

namespace nestora {
namespace {

class DataSaveTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::getInstanse().init();
        SharedManager::useDirectory(&stores);
        SharedManager::init();
    }
    void TearDown() override {
        DataSave::saveMapScale = nullptr;
        vexel::resetEverything();  // now, while the hooks that capture the fixture are valid
    }
    // Members are built in the order they are declared, so dir must stand before stores, which
    // takes its path from it and is destroyed first.
    test::TempDir dir;
    vexel::StoreDirectory stores{dir.path()};
};

TEST_F(DataSaveTest, ClosingSavesTheDeviceFlagAndTheMapThenWritesTheStores) {
    std::vector<std::string> order;
    DataSave::saveMapScale = [&] {
        order.push_back("map");
        SharedManager::setSettingOfflineData(SharedManager::MAP_SCALE, {{"x", 1}, {"scaleX", 0.5}});
    };
    DataSave::closeSave();
    EXPECT_EQ(order, (std::vector<std::string>{"map"}));
    EXPECT_NE(Log::getInstanse().getLog().find("DataSave::save local progress!!! \n"), std::string::npos);
    vexel::StoreDirectory later(dir.path());
    auto& project = later.open("vintor");
    EXPECT_EQ(project.get("lowDevice"), nlohmann::json(false));
    EXPECT_EQ(project.get("mapScale"), (nlohmann::json{{"x", 1}, {"scaleX", 0.5}}));
}

TEST_F(DataSaveTest, WithoutAMapTheRestIsStillSaved) {
    // The network name is part of the store's name: with vkm the user record is found in soc_vkm.
    KroSocApi::network = "vkm";
    SharedManager::setSetting("dataUser", "record");
    DataSave::closeSave();
    vexel::StoreDirectory later(dir.path());
    EXPECT_EQ(later.open("soc_vkm").get("dataUser"), nlohmann::json("record"));
}

}  // namespace
}  // namespace nestora

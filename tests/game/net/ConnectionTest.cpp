/*
 * Follows a player's progress through the local stores: a first offline start, changes, a save, a
 * simulated restart and a second start that must bring everything back. Connection::connectLocal()
 * loads the profile and saveAllLocalProgress() writes it, while the player, boosters, amulets and
 * levels are shared static state that restart() replaces. The active network decides which store
 * receives a change, so tests set KroSocApi::network before they make one. The catalogues must be
 * in place before anything is loaded.
 */
#include <gtest/gtest.h>

#include "game/events/EngineEvents.h"
#include "game/net/Connection.h"
#include "tests/game/figures/ProfileFixture.h"

namespace nestora::test {
namespace {

class ConnectionTest : public ProfileFixture {
protected:
    void SetUp() override {
        ProfileFixture::SetUp();
        Config::isMobile = true;
        // These catalogues give the names and prices behind the ids used below, for example
        // booster "2" as "ball" and amulet 2 as "regeneration".
        objects["money"] =
            std::make_shared<nlohmann::json>(nlohmann::json::parse(R"([{"for":"add_moves","price":60}])"));
        objects["prices"] =
            std::make_shared<nlohmann::json>(nlohmann::json{{"start_game", 300}, {"count_step_add", 5}});
        objects["boosters"] = std::make_shared<nlohmann::json>(nlohmann::json::parse(
            R"({"1":{"id":"1","name":"pick","need":4},"2":{"id":"2","name":"ball","need":7}})"));
        objects["amuletes"] = std::make_shared<nlohmann::json>(nlohmann::json::parse(
            R"({"1":{"id":1,"name":"life","price":3000},"2":{"id":2,"name":"regeneration","price":2500}})"));
    }
};

TEST_F(ConnectionTest, OfflineStartRestoresTheWholeProfileFromTheProjectStore) {
    Connection::connectLocal();
    EXPECT_TRUE(Config::firstLoad);
    User& u = *Config::iam;
    // A new player starts with the amount of the start_game price.
    EXPECT_EQ(u.money(), 300);
    UserBoosters::addBooster("2", 4);
    UserAmuletes::addAmulete(2);
    Userlevels::addLevel(1, 1, 2500, 2);
    Userlevels::addLevel(1, 2, 3500, 3);
    u.setMoney(777);
    u.reservLife(1);  // a level is running when the application closes
    Connection::saveAllLocalProgress();

    restart();
    Config::isMobile = true;
    // Much shorter than the regeneration time of 1200, so the lost life can't have grown back when
    // it is checked.
    advanceSeconds(60);
    Connection::connectLocal();
    const User& back = *Config::iam;
    EXPECT_FALSE(Config::firstLoad);
    EXPECT_EQ(back.money(), 777);
    EXPECT_EQ(UserBoosters::getCountByName("ball"), 4);
    EXPECT_TRUE(UserAmuletes::isHasAmulet("regeneration"));
    EXPECT_EQ(back.baseTimeRegeneration(), 1200) << "amulets are loaded before the regeneration time";
    // The last argument of addLevel() is the stars: 2 + 3 = 5.
    EXPECT_EQ(Userlevels::total_stars, 5);
    // Levels 1 and 2 are finished, so the third is next.
    EXPECT_EQ(back.currentLvl(), 3);
    EXPECT_EQ(back.life(), Config::MAX_LIFE - 1) << "the interrupted level cost its life";
    EXPECT_EQ(back.my_time, 1200);

    const auto data = Connection::collectUserData();
    // Amulets are sent as a map from id to the text "1", not as a list.
    EXPECT_EQ(data["a"], (nlohmann::json{{"2", "1"}}));
    EXPECT_EQ(data["b"]["2"], 4);
    EXPECT_EQ(data["ts"], 5);
    EXPECT_EQ(data["c"], 777);
    EXPECT_EQ(data["lf_count_time"], 0);
    EXPECT_EQ(data["l"].size(), 2u);
}

TEST_F(ConnectionTest, WithoutAnAmuletCatalogueThePlayerRecordIsStillLoaded) {
    Connection::connectLocal();
    Config::iam->setMoney(555);
    restart();
    Config::isMobile = true;
    objects.erase("amuletes");  // the regeneration question cannot be answered
    Connection::connectLocal();
    ASSERT_TRUE(Config::iam);
    // 1800 is the time without the amulet, against 1200 with it. The missing catalogue leads to
    // this default and does not stop the loading of the player.
    EXPECT_EQ(Config::iam->baseTimeRegeneration(), 1800);
    EXPECT_EQ(Config::iam->money(), 555);
    EXPECT_FALSE(Config::isMenuBocksLostShow);
}

}  // namespace
}  // namespace nestora::test

namespace nestora::test {
namespace {

TEST_F(ConnectionTest, ProgressOfANetworkPlayerGoesToThatNetworksStoreAndTheReserveStaysOnTheDevice) {
    Connection::connectLocal();
    KroSocApi::network = "vkm";
    Userlevels::addLevel(1, 1, 900, 1);
    Config::iam->setMoney(42);
    Config::iam->reservLife(1);
    // Only the changes had to be made with the network active; the stores are read directly from
    // here on.
    KroSocApi::network.clear();
    // The store is named "soc_" plus the network.
    auto& network = stores->open("soc_vkm");
    EXPECT_TRUE(network.get("UserLevels").has_value());
    EXPECT_TRUE(network.get("dataUser").has_value());
    // The reserved life was set while "vkm" was active and still went to the device's store.
    EXPECT_EQ(vintor().get("reservLife"), nlohmann::json(1));
    EXPECT_FALSE(network.get("reservLife").has_value());
    EXPECT_EQ(vintor().get("UserLevels"), nlohmann::json::array())
        << "the device's own progress is untouched";
}

}  // namespace
}  // namespace nestora::test

/*
 * Follows catalogue data from json to the static registries that hold it, such as prices in
 * BalanceData, limits in Config and the shop list. The fixture's objects map stands for the loaded
 * content, so give() or giveShipped() must fill it before initBalanceData() or JSONLoader::load()
 * reads it. Server replies come in one key at a time through applyReplyKey(), with rules of their
 * own for zero and unknown entries. Because the registries are static, a second load in a test
 * acts on what the first one left.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "game/config/PriceBuyEgg.h"
#include "game/gui/dialogs/DailyBonusObject.h"
#include "tests/game/figures/ProfileFixture.h"

namespace nestora::test {
namespace {

class CataloguesTest : public ProfileFixture {
protected:
    void give(const std::string& name, const char* json) {
        objects[name] = std::make_shared<nlohmann::json>(nlohmann::json::parse(json));
    }
    /// The shipped data object of that name.
    void giveShipped(const std::string& name) {
        // An ASSERT in a helper returns from the helper only, so after a missing file the test is
        // marked failed but its body runs on.
        std::ifstream in(std::string(NESTORA_SOURCE_DIR) + "/content/data/figures/" + name + ".json");
        ASSERT_TRUE(in) << name;
        std::stringstream ss;
        ss << in.rdbuf();
        objects[name] = std::make_shared<nlohmann::json>(nlohmann::json::parse(ss.str()));
    }
};

TEST_F(CataloguesTest, MissingMoneyEntryReplacesTheDefaultWithZero) {
    // The first entry of a repeated key wins, so thnx is 70 and not 1. buyBird has no entry and
    // falls to 0 instead of keeping its default.
    give("money", R"([{"for":"thnx","price":70},{"for":"thnx","price":1}])");
    BalanceData::initBalanceData();
    EXPECT_EQ(BalanceData::buyBird, 0);
    EXPECT_EQ(BalanceData::thnx, 70);
    objects.clear();
    BalanceData::reset();
    BalanceData::initBalanceData();
    EXPECT_EQ(BalanceData::firstConnectBonus, 0);
}

TEST_F(CataloguesTest, PricesObjectSetsTheRegistryButAZeroLocationCountKeepsIt) {
    give("money", "[]");
    // The request time comes in hours and is kept in seconds, 24 * 3600 = 86400. A max_location of
    // 0 leaves the limit at 13, but a missing field is not kept: the second object below has only
    // max_location, and bonus_quest ends at 0 although this one gave 500.
    give(
        "prices",
        R"({"bonus_quest":500,"start_game":300,"count_step_add":5,"time_live_request":24,"max_location":0})");
    BalanceData::initBalanceData();
    EXPECT_EQ(Config::MAX_NUM_LOCATION(), 13u);
    EXPECT_EQ(BalanceData::start_game, 300);
    EXPECT_EQ(Config::buy_steps_count, 5);
    EXPECT_EQ(Config::time_live_request, 24 * 3600);
    EXPECT_EQ(newPlayer().money(), 300) << "a new player starts with the start eggs";
    give("prices", R"({"max_location":9})");
    BalanceData::initBalanceData();
    EXPECT_EQ(Config::MAX_NUM_LOCATION(), 9u);
    EXPECT_EQ(BalanceData::bonus_quest, 0);
}

TEST_F(CataloguesTest, ServerPriceListSetsOnlyExistingNonZeroFields) {
    // Three entries, three cases: 7 is stored in for_wheel, "nothing" names no field and is passed
    // over, and the 0 for bestResult is stored and then makes the field refuse the 900 sent next.
    BalanceData::applyReplyKey(
        "money",
        nlohmann::json::parse(
            R"([{"for":"wheel","price":7},{"for":"nothing","price":3},{"for":"bestResult","price":0}])"));
    EXPECT_EQ(BalanceData::for_wheel, 7);
    EXPECT_EQ(BalanceData::for_bestResult, 0);
    BalanceData::applyReplyKey("money", nlohmann::json::parse(R"([{"for":"bestResult","price":900}])"));
    EXPECT_EQ(BalanceData::for_bestResult, 0) << "once 0, later lists leave it";
}

TEST_F(CataloguesTest, ZeroMovesPriceBecomesThreeOnlyOffline) {
    BalanceData::applyReplyKey("var4", 0);
    EXPECT_EQ(BalanceData::moves_price, 3);
    Config::setIsOnline(true);
    // Online, a 0 stays 0, here given as text; offline, the same 0 became 3.
    BalanceData::applyReplyKey("var4", "0");
    EXPECT_EQ(BalanceData::moves_price, 0);
    EXPECT_FALSE(BalanceData::applyReplyKey("unknown", 1));
}

TEST_F(CataloguesTest, DailyBonusOfADayWithoutAnEntryIsAllZeros) {
    BalanceData::applyReplyKey("dailyBonuses",
                               nlohmann::json::parse(R"({"2":{"money":40,"bonusId":3,"bonusId2":"4"}})"));
    const DailyBonusObject day2 = BalanceData::getBonus(2);
    EXPECT_EQ(day2.money, 40);
    EXPECT_EQ(day2.bonusId2, 4);
    const DailyBonusObject day5 = BalanceData::getBonus(5);
    EXPECT_EQ(day5.money + day5.bonusId + day5.bonusId2, 0);
}

TEST_F(CataloguesTest, ShippedCataloguesReachTheirOwners) {
    for (const char* name :
         {"money", "prices", "boosters", "amuletes", "bestShop", "freeBooster", "cointPrice"})
        giveShipped(name);
    Config::isMobile = true;
    BalanceData::initBalanceData();
    JSONLoader::load();
    EXPECT_FALSE(Config::priceUserBuyEgg) << "the table is made by the player's set-up, not here";
    EXPECT_GT(BalanceData::moves_price, 0);
    EXPECT_GT(UserBoosters::countTypeBooster, 0);
    EXPECT_EQ(UserBoosters::getBoosterNameById("1"), "pick");
    EXPECT_GT(UserAmuletes::getAmountAmulets(), 0);
    EXPECT_TRUE(Config::bestShop.is_object());
    EXPECT_EQ(Config::freeBooster, objects["freeBooster"]->at("booster"));
    // The table made before the content changed is refilled from it at the next load.
    Config::priceUserBuyEgg = std::make_shared<PriceBuyEgg>();
    // load() refills a table that exists but makes none, hence the null check above. The single
    // pack put here must be gone after the next load.
    Config::priceUserBuyEgg->setPrice({{"data", nlohmann::json::array({{{"egg", 1}}})}});
    JSONLoader::load();
    EXPECT_EQ(Config::priceUserBuyEgg->getPrice(), objects["cointPrice"]->at("data"));
    (*objects["cointPrice"]).erase("data");
    // load() has to come through this source without an error, although setPrice() throws when the
    // list is absent.
    JSONLoader::load();
    EXPECT_EQ(Config::priceUserBuyEgg->getPrice().size(), 6u) << "a source without its list keeps the table";
}

TEST_F(CataloguesTest, ShopListIsSortedByUnlockLevelAndAnswersLookups) {
    auto& shop = ShopListItems::getInstance();
    shop.initList(nlohmann::json::parse(R"({
        "a": {"id":"3","name":"nippers","need":12,"type":"in_game","price":90},
        "b": {"id":"1","name":"pick","need":4,"type":"booster","price":150},
        "c": {"id":"101","name":"food_apple","need":0,"type":"food"}})"));
    ASSERT_EQ(shop.getListItems().size(), 3u);
    // The order is ascending by need: 0, 4, 12, the reverse of the input. The game boosters are
    // the in_game and booster items, so food is left out of their count.
    EXPECT_EQ(shop.getListItems()[0].name, "food_apple");
    EXPECT_EQ(shop.getListGameBooster().size(), 2u);
    EXPECT_EQ(shop.getBoosterCost("3"), "90");
    EXPECT_EQ(shop.getBoosterCost("9"), "0");
    EXPECT_EQ(shop.getBoosterByLevel(4)->name, "pick");
    EXPECT_EQ(shop.getBoosterByName("x"), nullptr);
}

}  // namespace
}  // namespace nestora::test

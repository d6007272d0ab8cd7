/*
 * Checks how UserBoosters counts, spends, stores and looks up boosters, all through static calls
 * on shared state. The set-up installs a catalogue, a hook that collects the ids reported to the
 * server, and a recorder for count events. The tests change counts and then compare three places:
 * the count in memory, the "UserBoosters" entry in the store and what was sent out. Catalogue
 * entries and owned records are separate, and several tests rest on one existing without the
 * other.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "game/events/EngineEvents.h"
#include "game/gui/dialogs/DataBooster.h"
#include "tests/game/figures/ProfileFixture.h"

namespace nestora::test {
namespace {

class UserBoostersTest : public ProfileFixture {
protected:
    void SetUp() override {
        ProfileFixture::SetUp();
        newPlayer().user_id = "p1";
        // "101" is in the catalogue but outside the ids a player can own, so it shows that the
        // range is checked and not just the presence of an entry.
        UserBoosters::setDataBoosters(nlohmann::json::parse(R"({
            "1": {"id": "1", "name": "pick", "need": 4, "price": 150, "type": "booster",
                  "pack_2": {"count": 6, "price": 270, "sale": 10}},
            "2": {"id": "2", "name": "ball", "need": 7, "type": "booster"},
            "3": {"id": "3", "name": "nippers", "need": 7, "type": "in_game"},
            "101": {"id": "101", "name": "food_apple", "need": 0, "type": "food"}})"));
        // Set after the base set-up, which resets UserBoosters. The hook captures this fixture, so
        // it must not outlive it; TearDown resets it in time.
        UserBoosters::decreaseOnServer = [this](const std::string& id) { decreases.push_back(id); };
        record({EngineEvents::CHANGE_BOOSTER_COUNT});
    }
    std::vector<std::string> decreases;
};

TEST_F(UserBoostersTest, IdsOutsideOneToHundredAreIgnoredWithoutAWord) {
    const std::pair<std::string, int32_t> cases[] = {{"0", 0}, {"101", 0}, {"-3", 0}, {"1", 2}};
    for (const auto& [id, count] : cases) {
        UserBoosters::addBooster(id, 2);
        EXPECT_EQ(UserBoosters::getCountById(id), count) << id;
    }
    // Only id "1" was accepted, so the three ignored ids sent no event either.
    EXPECT_EQ(sent(EngineEvents::CHANGE_BOOSTER_COUNT).size(), 1u);
    // With false the count is replaced, not added to: 2 becomes 5, not 7. The event carries the
    // new total.
    UserBoosters::addBooster("1", 5, false);
    EXPECT_EQ(UserBoosters::getCountById("1"), 5);
    EXPECT_EQ(sent(EngineEvents::CHANGE_BOOSTER_COUNT).back(),
              (nlohmann::json{{"type", "pick"}, {"count", 5}}));
}

TEST_F(UserBoostersTest, AddingAnIdTheCatalogueLacksKeepsTheStoredCountThenThrows) {
    EXPECT_THROW(UserBoosters::addBooster("50", 3), std::runtime_error);
    // The throw comes after the count has been kept in memory and written to the store, so a
    // caller that catches it must not assume that nothing changed.
    EXPECT_EQ(UserBoosters::getCountById("50"), 3);
    EXPECT_NE(vintor().get("UserBoosters")->dump().find("\"50\""), std::string::npos);
}

TEST_F(UserBoostersTest, UsingMoreThanOwnedLeavesZeroAndTellsTheServerOnce) {
    UserBoosters::addBooster("2", 2);
    UserBoosters::deleteBooster("2", 5);
    EXPECT_EQ(UserBoosters::getCountById("2"), 0);
    // The server is told once per call, not once per unit: asking for 5 with 2 owned gives a
    // single entry.
    EXPECT_EQ(decreases, std::vector<std::string>{"2"});
    UserBoosters::deleteBoosterByName("ball", 1, false);
    EXPECT_EQ(decreases.size(), 1u);
    EXPECT_EQ(UserBoosters::getCountByName("ball"), 0);
    UserBoosters::removeBoosterByName("ball");
    EXPECT_EQ(UserBoosters::getCountById("2"), 0);
}

TEST_F(UserBoostersTest, ServerListWithAZeroOrMissingCountKeepsTheOwnedCount) {
    UserBoosters::addBooster("3", 4);
    // A zero or missing count changes nothing, "6" is read as a number, and id "0" is out of
    // range. The total is therefore 4 + 6 = 10; counting id "0" would make it 19.
    UserBoosters::setList(nlohmann::json::parse(
        R"([{"booster_id":"3","count":0},{"booster_id":"1"},{"booster_id":"2","count":"6"},{"booster_id":"0","count":9}])"));
    EXPECT_EQ(UserBoosters::getCountById("3"), 4);
    EXPECT_EQ(UserBoosters::getCountById("1"), 0);
    EXPECT_EQ(UserBoosters::getCountById("2"), 6);
    EXPECT_EQ(UserBoosters::countAllBooster(), 10);
}

TEST_F(UserBoostersTest, UnlockGiftIsAnsweredOnceAndOnlyForOwnedRecords) {
    EXPECT_EQ(UserBoosters::getUnlockedBooster(1, 4), std::nullopt) << "no owned record for pick yet";
    // Called for its side effect: asking for the record creates it with a count of 0, and the gift
    // needs such a record.
    UserBoosters::getUserBoosterById("1");
    EXPECT_EQ(UserBoosters::getUnlockedBooster(1, 4), "pick");
    EXPECT_EQ(UserBoosters::getUnlockedBooster(1, 4), std::nullopt);
}

TEST_F(UserBoostersTest, UnknownNamesAndIdsThrowWithTheirMessages) {
    try {
        UserBoosters::getBoosterIdByName("hammer");
        FAIL();
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "No have booster with name - hammer in _listBoostersInfoByName. ");
    }
    try {
        UserBoosters::getBoosterNameById("77");
        FAIL();
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "No have booster with id - 77 in _listBoostersInfoById. ");
    }
    EXPECT_NE(Log::getInstanse().getLog().find("[ERROR] UsersBooster. {No have booster with name - hammer"),
              std::string::npos);
}

TEST_F(UserBoostersTest, CatalogueAnswers) {
    // The count covers the whole catalogue, food included, while the count by type below finds
    // only pick and ball.
    EXPECT_EQ(UserBoosters::countTypeBooster, 4);
    EXPECT_EQ(UserBoosters::getBoosterIdByName("nippers"), 3);
    EXPECT_EQ(UserBoosters::getNeedLevelBoosterByName("ball"), 7);
    EXPECT_EQ(UserBoosters::getCountBoosterByType("booster"), 2);
    // The second argument selects the "pack_2" entry of the booster. A number with no pack gives
    // an empty DataBooster instead of a throw.
    const DataBooster pack = UserBoosters::getSaleBoosterById("1", 2);
    EXPECT_EQ(pack.type, "pack_2");
    EXPECT_EQ(pack.cout, 6);
    EXPECT_EQ(pack.price, 270);
    EXPECT_EQ(pack.sale, 10);
    EXPECT_EQ(UserBoosters::getSaleBoosterById("1", -1).name, "");
}

TEST_F(UserBoostersTest, OwnedBoostersRoundTripThroughTheStore) {
    UserBoosters::addBooster("1", 3);
    UserBoosters::addBooster("2", 1);
    UserBoosters::getUnlockedBooster(1, 4);
    UserBoosters::saveLocalProgress();
    restart();
    UserBoosters::loadLocalProgress();
    EXPECT_EQ(UserBoosters::getCountById("1"), 3);
    EXPECT_EQ(UserBoosters::getCountById("2"), 1);
    // hasFree records that the unlock gift was given; if it were not stored, the gift would be
    // offered again after a restart.
    EXPECT_TRUE(UserBoosters::getUserBoosterById("1").hasFree);
    // No player is made after the restart, so "p1" can only come from the stored record.
    EXPECT_EQ(UserBoosters::getUserBoosterById("1").user_id, "p1");
}

TEST_F(UserBoostersTest, EmptyOrDamagedStoreIsReplacedByAnEmptyList) {
    // An object stands where a list is expected; loading drops it and writes an empty list in its
    // place.
    vintor().set("UserBoosters", nlohmann::json{{"not", "a list"}});
    UserBoosters::loadLocalProgress();
    EXPECT_EQ(vintor().get("UserBoosters"), nlohmann::json::array());
    EXPECT_EQ(UserBoosters::countAllBooster(), 0);
}

}  // namespace
}  // namespace nestora::test

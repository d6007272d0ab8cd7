/*
 * Checks ownership, catalogue lookups and storage of amulets, which UserAmuletes keeps in static
 * state. The set-up installs a player and a catalogue of six; the tests then add amulets and read
 * back the owned records or the catalogue's answers. An owned record pairs an amulet with a pet,
 * so one amulet may appear more than once.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "tests/game/figures/ProfileFixture.h"

namespace nestora::test {
namespace {

class UserAmuletesTest : public ProfileFixture {
protected:
    void SetUp() override {
        ProfileFixture::SetUp();
        newPlayer().user_id = "me";
        // Id 2 is given as a string and the others as numbers, so lookups must accept both. Only
        // id 6 is a pet amulet; "need" is the level that the level lookups match.
        UserAmuletes::setDataAmulet(nlohmann::json::parse(R"({
            "a": {"id": 1, "name": "life", "price": 3000, "title": "Life", "need": 16},
            "b": {"id": "2", "name": "regeneration", "price": 2500, "title": "Regen", "need": 8},
            "c": {"id": 3, "name": "prosperity", "price": 4000, "title": "P", "need": 31},
            "d": {"id": 4, "name": "visibility", "price": 2000, "title": "V", "need": 20},
            "e": {"id": 5, "name": "strengthening", "price": 3500, "title": "S", "need": 46},
            "f": {"id": 6, "name": "veseliya", "price": 1500, "title": "Joy", "need": 1, "is_pet": 1}})"));
    }
};

TEST_F(UserAmuletesTest, OnePetAmuletOnTwoPetsGivesTwoRecordsAndCountsAsOwned) {
    UserAmuletes::addAmulete(6, 11);
    UserAmuletes::addAmulete(6, 12);
    // The same amulet on the same pet again adds nothing, hence two records and not three.
    UserAmuletes::addAmulete(6, 12);
    EXPECT_EQ(UserAmuletes::getUserAmuletsArray().size(), 2u);
    EXPECT_TRUE(UserAmuletes::isHasAmulet("veseliya"));
    EXPECT_TRUE(UserAmuletes::isPetAmulet(6));
    EXPECT_FALSE(UserAmuletes::isPetAmulet(1));
    EXPECT_FALSE(UserAmuletes::isPetAmulet(99));
    UserAmuletes::addAmulete(6);
    EXPECT_EQ(UserAmuletes::getUserAmuletsArray().size(), 2u) << "pet -1 matches any pet";
    UserAmuletes::addAmulete(1);
    EXPECT_EQ(UserAmuletes::getUserAmuletsArray().back()["pet_id"], 0);
    EXPECT_TRUE(UserAmuletes::thereIsAmulByName("life"));
    // The answer is the amulet of the earliest record, not the 1 added last.
    EXPECT_EQ(UserAmuletes::getAmuletByIdUser("me"), 6);
}

TEST_F(UserAmuletesTest, UnknownNameThrowsWhileUnknownIdGivesAnEmptyName) {
    EXPECT_EQ(UserAmuletes::getAmuletNameById(42), "");
    EXPECT_EQ(UserAmuletes::getAmuletNameById(2), "regeneration");
    EXPECT_THROW(UserAmuletes::isHasAmulet("luck"), std::runtime_error);
    try {
        UserAmuletes::getPriceAmulByName("luck");
        FAIL();
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "No price's amulet in amulet with name - luck, or no amulet with this name !");
    }
    // Unknown ids differ by question: the name is empty and the stars are 0, but the needed level
    // throws.
    EXPECT_EQ(UserAmuletes::getStarsNeedById(42), 0);
    EXPECT_THROW(UserAmuletes::getNeedLevelAmulById(42), std::runtime_error);
    EXPECT_EQ(UserAmuletes::getAmulNameByLvl(20), "visibility");
    // The level must match exactly: 20 finds "visibility", while 21 is not rounded down to it.
    EXPECT_THROW(UserAmuletes::getAmulNameByLvl(21), std::runtime_error);
    EXPECT_TRUE(UserAmuletes::isUnlocked(46));
    EXPECT_FALSE(UserAmuletes::isUnlocked(1)) << "only ids 1 to 5 unlock by level";
}

TEST_F(UserAmuletesTest, OwnedAmuletsRoundTripAndAnEmptyListIsWrittenAgain) {
    UserAmuletes::addAmulete(2);
    UserAmuletes::addAmulete(6, 3);
    UserAmuletes::saveLocalProgress();
    // restart() does not run SetUp again, so the records come back without this test setting the
    // player or the catalogue anew.
    restart();
    UserAmuletes::loadLocalProgress();
    ASSERT_EQ(UserAmuletes::getUserAmuletsArray().size(), 2u);
    EXPECT_EQ(UserAmuletes::getUserAmuletsArray()[1]["pet_id"], 3);
    vintor().set("UserAmuletes", nlohmann::json::array());
    // Loading replaces the list in memory, so the two records from before are gone.
    UserAmuletes::loadLocalProgress();
    EXPECT_TRUE(UserAmuletes::getUserAmuletsArray().empty());
    EXPECT_EQ(vintor().get("UserAmuletes"), nlohmann::json::array());
}

}  // namespace
}  // namespace nestora::test

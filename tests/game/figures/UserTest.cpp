/*
 * Checks the player's profile: the "dataUser" record it is saved in, the level arithmetic, updates
 * from a server object, friends' results and the limits put on damaged data. Most storage tests
 * write with one User, make a second with newPlayer() and load into it with getMobileLocalData(),
 * so that what is read comes from the store and not from memory. Making a player does not load the
 * record; the explicit call does. Loading also has effects outside the player, such as putting the
 * difficulty in force and counting idle days.
 */
#include <gtest/gtest.h>

#include <ctime>

#include "game/config/PriceBuyEgg.h"
#include "game/events/EngineEvents.h"
#include "game/figures/JsonValue.h"
#include "tests/game/figures/ProfileFixture.h"
#include "vexel/codec/Json.h"
#include "vexel/services/StoreValue.h"

namespace nestora::test {
namespace {

class UserTest : public ProfileFixture {
protected:
    /// The stored "dataUser" decoded, names in their stored order.
    std::vector<std::string> storedNames() {
        // The record is stored as bytes that hold JSON text. EXPECT is used because ASSERT does
        // not compile in a function that returns a value.
        auto stored = vintor().get("dataUser");
        EXPECT_TRUE(stored.has_value());
        auto bytes = vexel::StoreValue::asBytes(*stored);
        EXPECT_TRUE(bytes.has_value());
        // ordered_json keeps the names as written; plain nlohmann::json would sort them and hide a
        // wrong order.
        auto map = nlohmann::ordered_json::parse(std::string(bytes->begin(), bytes->end()));
        std::vector<std::string> names;
        for (const auto& [k, v] : map.items()) names.push_back(k);
        return names;
    }
};

TEST_F(UserTest, RecordHoldsTheSixteenNamesInOrderAndSurvivesARestart) {
    User& u = newPlayer();
    u.user_id = "u42";
    u.score = 7;
    u.setLoc(3);
    u.setLevel(9);
    u.oldLevel = 38;
    u.anotherLoc = 2;
    u.anotherLvl = 4;
    u.isLockedOnLocation = true;
    u.stat_cur_repeat = 5;
    u.currentSmart = 65;
    u.max_life = 12;
    // With fewer lives than the cap, an old life_time would let the catch-up add lives on loading,
    // and the 11 would not come back as 11.
    u.life_time = nowSeconds();
    u.setLife(11);
    u.setMoney(1234);  // writes the record
    u.payGold(34);     // counts one purchase
    EXPECT_EQ(storedNames(), User::DATA_USER_NAMES());
    u.getMobileLocalData();  // stamps the last activity date
    // The purchase and the activity date came after the first write, so the record is written
    // again before the restart.
    u.setMobileLocalData();

    restart();
    User& back = newPlayer();
    back.getMobileLocalData();
    EXPECT_EQ(back.user_id, "u42");
    EXPECT_EQ(back.score, 7);
    // 1234 less the 34 paid.
    EXPECT_EQ(back.money(), 1200);
    EXPECT_EQ(back.life(), 11);
    EXPECT_EQ(back.max_life, 12);
    EXPECT_EQ(back.loc(), 3);
    EXPECT_EQ(back.level(), 9);
    EXPECT_EQ(back.oldLevel, 38);
    EXPECT_EQ(back.anotherLoc, 2);
    EXPECT_EQ(back.anotherLvl, 4);
    EXPECT_TRUE(back.isLockedOnLocation);
    EXPECT_EQ(back.stat_cur_repeat, 5);
    EXPECT_EQ(back.countBuy(), 1);
    // The purchase moved the value away from 65, so it is compared with the one that loading put
    // in force.
    EXPECT_EQ(back.currentSmart, Config::UNIQUE_BLOCK_CHANCE);
    ASSERT_TRUE(back.lastActivityDateMs().has_value());
}

TEST_F(UserTest, LoadPutsTheStoredDifficultyInForceAndAnnouncesIt) {
    User& u = newPlayer();
    u.currentSmart = 70;
    u.setMobileLocalData();
    // Recording starts after the first player has saved, so the single event belongs to the load.
    record({EngineEvents::CHANGE_MY_LEVEL_SMART});
    // newPlayer() replaces the player held by Config, so u must not be used from here on. The same
    // holds wherever a test makes a second player.
    User& back = newPlayer();
    back.getMobileLocalData();
    EXPECT_EQ(Config::UNIQUE_BLOCK_CHANCE, 70);
    EXPECT_EQ(sent(EngineEvents::CHANGE_MY_LEVEL_SMART).size(), 1u);
}

TEST_F(UserTest, DamagedRecordIsRefusedAndReplacedByTheDefaults) {
    const std::string junk = "{not json";
    vintor().set("dataUser", vexel::StoreValue::bytes(std::vector<uint8_t>(junk.begin(), junk.end())));
    User& u = newPlayer();
    u.getMobileLocalData();
    EXPECT_EQ(u.life(), Config::MAX_LIFE);
    // The refused record has been overwritten, so the next load finds a complete one.
    EXPECT_EQ(storedNames(), User::DATA_USER_NAMES());
    // Here the kind of value is wrong, not its content: a string where bytes are expected.
    vintor().set("dataUser", "plain text");
    User& again = newPlayer();
    again.getMobileLocalData();
    EXPECT_EQ(again.loc(), 1);
}

TEST_F(UserTest, StoredLocationBeyondTheLastIsReadAsTheLastLevelOfTheLast) {
    // The numbers below rest on 13 locations of 15 levels, so a different count stops the test
    // here.
    ASSERT_EQ(Config::MAX_NUM_LOCATION(), 13u);
    User& u = newPlayer();
    u.setLoc(14);
    u.setLevel(3);
    EXPECT_EQ(u.loc(), 13);
    EXPECT_EQ(u.level(), 15);
    // (13 - 1) * 15 + 15 = 195, the last level of the game.
    EXPECT_EQ(u.currentLvl(), 195);
    EXPECT_EQ(u.currentLvl(), u.totalLevels());
    u.setLoc(13);
    // The limit is applied on reading: the level 3 set earlier was kept and shows again once the
    // location is valid.
    EXPECT_EQ(u.level(), 3);
}

TEST_F(UserTest, FullLevelNumbersConvertBothWays) {
    // The full level is (loc - 1) * 15 + level. The rows sit on the edges: 30 is still level 15 of
    // location 2, as 15 + 15 = 30, and 31 opens location 3.
    struct Case {
        int32_t full, loc, level;
    } cases[] = {{1, 1, 1}, {15, 1, 15}, {16, 2, 1}, {30, 2, 15}, {31, 3, 1}, {195, 13, 15}};
    for (const auto& c : cases) {
        EXPECT_EQ(User::getLocByFullLevel(c.full), c.loc) << c.full;
        EXPECT_EQ(User::getLevelByFullLevel(c.full), c.level) << c.full;
        EXPECT_EQ(User::getFullLevelByLoc(c.loc, c.level), c.full) << c.full;
    }
}

TEST_F(UserTest, LastOpenedLevelDefaultsToTheCurrentOneOnFirstRead) {
    User& u = newPlayer();
    u.setLoc(2);
    u.setLevel(6);
    EXPECT_EQ(u.lastLevl(), 6);
    EXPECT_EQ(u.lastLocaton(), 2);
    u.setLevel(7);
    // The first read fixed the value at 6, so moving the current level on no longer changes it.
    EXPECT_EQ(u.lastLevl(), 6);
}

TEST_F(UserTest, TestGroupLetter) {
    User& u = newPlayer();
    // Groups count from 1, so 1 is "A" and 3 is "C"; zero and negative numbers mean no group.
    const std::pair<int32_t, std::optional<std::string>> cases[] = {
        {0, std::nullopt}, {-2, std::nullopt}, {1, "A"}, {3, "C"}};
    for (const auto& [group, letter] : cases) {
        u.ab_group = group;
        EXPECT_EQ(u.ab_group_letter(), letter) << group;
    }
}

TEST_F(UserTest, FirstOfflineRunWritesTheDefaultsOnceAndLaterRunsLeaveTheFlag) {
    // Must be set before the player is made, as the first-run work happens while the User is
    // constructed.
    Config::isMobile = true;
    newPlayer();
    EXPECT_TRUE(Config::firstLoad);
    // The flag in memory says that this run is the first, while the stored one already says false
    // for the next run.
    EXPECT_EQ(vintor().get("firstLoad"), nlohmann::json(false));
    EXPECT_TRUE(vintor().get("dataUser").has_value());
    // Cleared by hand to stand for a later run; a constructor that took this for a first run would
    // set it again.
    Config::firstLoad = false;
    const User& second = newPlayer();
    EXPECT_FALSE(Config::firstLoad);
    EXPECT_EQ(second.life_time, 0);
}

TEST_F(UserTest, ShowFlagAskedWithNothingStoredWritesFalseUnderItsOwnKeyOnly) {
    User& u = newPlayer();
    // Asking is not a pure read: with nothing stored it writes the false it returns.
    EXPECT_FALSE(u.getInfoPetShow());
    EXPECT_EQ(vintor().get("PetLostShow"), nlohmann::json(false));
    EXPECT_FALSE(vintor().get("BlocLostShow").has_value());
    u.setShowBlock();
    EXPECT_TRUE(u.getInfoBlockShow());
}

TEST_F(UserTest, IdleDaysCountLocalCalendarDaysAcrossAMonthEnd) {
    // Idle days are counted by local date, so the zone is fixed; elsewhere 21:00 UTC could already
    // be the 29th.
    TimeZoneScope utc("UTC");
    std::tm last{};
    last.tm_year = 2026 - 1900;
    last.tm_mon = 0;  // January has 31 days
    last.tm_mday = 28;
    last.tm_hour = 21;
    const int64_t lastMs = static_cast<int64_t>(timegm(&last)) * 1000;
    User& u = newPlayer();
    clock->setEpochMs(lastMs);
    u.getMobileLocalData();  // no record yet: written, no date
    u.getMobileLocalData();  // stamps the 28th
    u.setMobileLocalData();
    clock->setEpochMs(lastMs + (4 * 24 + 11) * 3600 * 1000LL);  // the 2nd of February, 08:00
    User& back = newPlayer();
    back.getMobileLocalData();
    // 107 hours are only four full days, but the date moves from the 28th to the 2nd, which is
    // five. Subtracting the day numbers alone would give 2 - 28.
    EXPECT_EQ(back.numAfkDays, 5);
    clock->setEpochMs(lastMs + 2 * 3600 * 1000LL);  // same evening
    back.setMobileLocalData();
    User& same = newPlayer();
    same.getMobileLocalData();
    EXPECT_EQ(same.numAfkDays, 0);
}

TEST_F(UserTest, ServerObjectSetsPublicMembersByNameThroughTheirSetters) {
    User& u = newPlayer();
    record({EngineEvents::CHANGE_MONEY, EngineEvents::CHANGE_LIFES_COUNT});
    // The object mixes numbers and numeric strings, and both are converted to the member's type.
    // "_money" names no public member, so it is skipped like the unknown name and the balance
    // stays at 250.
    u.updateFromObject({{"user_id", 991},
                        {"money", "250"},
                        {"life", 3},
                        {"loc", 4},
                        {"level", "7"},
                        {"isNewLoc", 1},
                        {"friendsQuest", "a,b"},
                        {"_money", 999999},
                        {"no_such_member", 5},
                        {"friend_levels", {{{"level", 3}, {"loc", 2}, {"user_id", "f1"}}}}});
    EXPECT_EQ(u.user_id, "991");
    EXPECT_EQ(u.money(), 250);
    EXPECT_EQ(u.life(), 3);
    // (4 - 1) * 15 + 7 = 52, which shows that location and level were both taken over.
    EXPECT_EQ(u.currentLvl(), 52);
    EXPECT_TRUE(u.isNewLoc);
    EXPECT_EQ(u.friendsQuest, "a,b");
    ASSERT_EQ(u.friend_levels().size(), 1u);
    EXPECT_EQ(u.getLevelByFriend("f1")->location, 2);
    EXPECT_EQ(sent(EngineEvents::CHANGE_MONEY).size(), 1u);
    EXPECT_EQ(sent(EngineEvents::CHANGE_LIFES_COUNT).size(), 1u);
    // A null object changes nothing.
    u.updateFromObject(nullptr);
    EXPECT_EQ(u.money(), 250);
}

TEST_F(UserTest, FriendsOnALevelAndTheBestResult) {
    User& u = newPlayer();
    // Numbers and strings are mixed on purpose, so places and scores must be compared as numbers.
    // Friend "c" has the highest score but on level 3, and must not appear.
    u.friend_score = {{{"user_id", "a"}, {"loc", "1"}, {"level", 2}, {"score", "900"}},
                      {{"user_id", "b"}, {"loc", 1}, {"level", "2"}, {"score", 1500}},
                      {{"user_id", "c"}, {"loc", 1}, {"level", 3}, {"score", 5000}}};
    Userlevels::addLevel(1, 2, 1200, 2);
    const auto withMine = u.getFriendsByLevel(1, 2, true);
    // Friends "a" and "b" plus the player's own result, highest score first: 1500, 1200, 900.
    ASSERT_EQ(withMine.size(), 3u);
    EXPECT_EQ(JsonValue::intAt(withMine[0], "score"), 1500);
    EXPECT_EQ(JsonValue::intAt(withMine[1], "score"), 1200);
    u.setLastLocaton(1);
    u.setLastLevl(2);
    // The best result is looked up for the last opened level, not the current one, and comes back
    // as text. A level nobody has played gives "0".
    EXPECT_EQ(u.getBestResultForLevel(), "1500");
    u.setLastLevl(9);
    EXPECT_EQ(u.getBestResultForLevel(), "0");
}

TEST_F(UserTest, LockedAtTheEndOfALocationOnlyWhenItsLastLevelIsWon) {
    User& u = newPlayer();
    u.setLoc(2);
    u.setLevel(15);
    // Standing on level 15 is not enough; the lock needs a won record for it.
    EXPECT_FALSE(u.isLockedOnThisLocation(2));
    Userlevels::addLevel(2, 15, 100, 1);
    EXPECT_TRUE(u.isLockedOnThisLocation(2));
    u.setLoc(13);
    Userlevels::addLevel(13, 15, 100, 1);
    // Location 13 is the last, so there is no next location to be locked out of.
    EXPECT_FALSE(u.isLockedOnThisLocation(13));
}

TEST_F(UserTest, TheEggTableIsMadeOnceFromTheContent) {
    objects["cointPrice"] = std::make_shared<nlohmann::json>(
        nlohmann::json{{"data", nlohmann::json::array({{{"egg", 500}}, {{"egg", 50}}})}});
    User& u = newPlayer();
    u.initPrice();
    const auto first = Config::priceUserBuyEgg;
    ASSERT_TRUE(first);
    EXPECT_EQ(first->getEggCountOnNumber(1), "50");
    // Emptying the table marks it: a second build from the content would bring the two entries
    // back.
    first->setPrice({{"data", nlohmann::json::array()}});
    u.initPrice();
    EXPECT_EQ(Config::priceUserBuyEgg, first) << "a later call keeps the table";
    EXPECT_TRUE(Config::priceUserBuyEgg->getPrice().empty());
}

}  // namespace
}  // namespace nestora::test

namespace nestora::test {
namespace {

TEST_F(UserTest, StoredLivesCapOutsideItsRangeIsRefused) {
    User& u = newPlayer();
    // Fifty hours back with no lives left, so the catch-up has lives to give and only the cap
    // limits them. With the stored cap in use, life would not stop at MAX_LIFE.
    u.life_time = nowSeconds() - 100 * 1800;
    u.setLife(0);
    auto record = u.dataUserRecord();
    record["max_life"] = 2000000000;
    const std::string text = record.dump();
    // Written as bytes, because a plain string would be refused before the cap was looked at.
    vintor().set("dataUser", vexel::StoreValue::bytes(std::vector<uint8_t>(text.begin(), text.end())));
    User& back = newPlayer();
    back.getMobileLocalData();
    EXPECT_EQ(back.max_life, Config::MAX_LIFE);
    EXPECT_EQ(back.life(), Config::MAX_LIFE);
}

}  // namespace
}  // namespace nestora::test

namespace nestora::test {
namespace {

TEST_F(UserTest, StoredValuesOfTheWrongKindKeepTheDefaults) {
    // Values that cannot be converted keep their defaults, but convertible ones are taken: "40" is
    // read as 40 and true as one purchase. The level reads 15 although it is null, because a
    // location past the last reads as the last level of the last.
    const std::string text = R"({"user_id":{"x":1},"_money":"lots","_life":[3],"_loc":1e30,"_level":null,
        "_lastActivityDate":5,"currentSmart":"40","_countBuy":true})";
    vintor().set("dataUser", vexel::StoreValue::bytes(std::vector<uint8_t>(text.begin(), text.end())));
    User& u = newPlayer();
    u.getMobileLocalData();
    EXPECT_EQ(u.money(), 0);
    EXPECT_EQ(u.life(), Config::MAX_LIFE);
    EXPECT_EQ(u.loc(), 13) << "a huge location reads as the last one";
    EXPECT_EQ(u.level(), 15);
    EXPECT_EQ(u.currentSmart, 40);
    EXPECT_EQ(u.countBuy(), 1);
    EXPECT_EQ(u.numAfkDays, 0);
}

}  // namespace
}  // namespace nestora::test

namespace nestora::test {
namespace {

// A damaged or edited store must not show or spend coins below zero, nor lives outside 0..cap.
TEST_F(UserTest, StoredCoinsAndLivesOutsideWhatPlayMakesAreBroughtIntoRange) {
    struct Case {
        nlohmann::json money, life;
        int32_t wantMoney, wantLife;
    };
    // The limit must be applied before narrowing to 32 bits: -999999999999 cut to int32_t would be
    // 727379969, a large positive balance. MAX_LIFE + 1 tests the edge, and the zero row shows
    // that a real 0 is not replaced by a default.
    const Case cases[] = {
        {-5, 3, 0, 3},
        {-999999999999LL, 3, 0, 3},
        {120, 2000000000, 120, Config::MAX_LIFE},
        {120, Config::MAX_LIFE + 1, 120, Config::MAX_LIFE},
        {120, -4, 120, 0},
        {0, 0, 0, 0},
        {2000000, Config::MAX_LIFE, 2000000, Config::MAX_LIFE},
    };
    for (const Case& c : cases) {
        User& u = newPlayer();
        auto record = u.dataUserRecord();
        record["_money"] = c.money;
        record["_life"] = c.life;
        record["life_time"] = nowSeconds();  // no lives owed by the catch-up
        const std::string text = record.dump();
        vintor().set("dataUser", vexel::StoreValue::bytes(std::vector<uint8_t>(text.begin(), text.end())));
        User& back = newPlayer();
        back.getMobileLocalData();
        EXPECT_EQ(back.money(), c.wantMoney) << text;
        EXPECT_EQ(back.life(), c.wantLife) << text;
    }
}

TEST_F(UserTest, ADamagedLifeReserveTakesNoMoreThanEveryLife) {
    User& u = newPlayer();
    u.setLife(3);
    vintor().set("reservLife", 2000000000);
    u.checkReservLife();
    EXPECT_EQ(u.life(), 0);
    // The reserve is cleared completely; the part that found no life to take is not kept for
    // later.
    EXPECT_EQ(vintor().get("reservLife"), nlohmann::json(0));
}

}  // namespace
}  // namespace nestora::test

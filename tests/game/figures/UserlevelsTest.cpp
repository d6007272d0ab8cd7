/*
 * Checks how won levels are recorded, merged, saved and turned into a player position, and how
 * level definitions and booster unlocks are looked up. The tests drive static calls of Userlevels:
 * addLevel, setLevels or keepOwnWins changes the list of wins, and the totals, the stored
 * "UserLevels" entry and Config::iam are read back afterwards. A level is named either by location
 * and level or by one running number with 15 levels to a location, so location 2, level 3 is
 * number 18.
 */
#include <gtest/gtest.h>

#include <limits>
#include <stdexcept>

#include "game/events/EngineEvents.h"
#include "game/figures/JsonValue.h"
#include "tests/game/figures/ProfileFixture.h"

namespace nestora::test {
namespace {

// The win list and Config::iam are shared static state, so a new player is made before each test's
// own steps.
class UserlevelsTest : public ProfileFixture {
protected:
    void SetUp() override {
        ProfileFixture::SetUp();
        newPlayer();
    }
    // Builds wins for running numbers 1 to count, without gaps and with equal scores. The number
    // is split by the code's own helpers, so records(20) ends at location 2, level 5. A test that
    // needs one odd record changes it afterwards by index, where index n - 1 holds running number
    // n.
    static nlohmann::json records(int32_t count, int32_t stars = 3) {
        nlohmann::json list = nlohmann::json::array();
        for (int32_t n = 1; n <= count; ++n)
            list.push_back({{"loc", User::getLocByFullLevel(n)},
                            {"level", User::getLevelByFullLevel(n)},
                            {"score", 100},
                            {"star", stars},
                            {"smart", 50},
                            {"repeat", 0}});
        return list;
    }
};

// Two wins of one level must merge into one record field by field. Score rises from 1000 to 5000
// and the 3 stars survive a later 1, while savepets stays 2 although the second win brings 7.
TEST_F(UserlevelsTest, RewinningKeepsTheBestOfEachAndTheFirstRecordedHistory) {
    // addLevel takes no difficulty arguments: it reads currentSmart and stat_cur_repeat from
    // Config::iam, so they must be set before the call. The second pair, 90 and 0, must not
    // replace 55 and 2.
    Config::iam->currentSmart = 55;
    Config::iam->stat_cur_repeat = 2;
    Userlevels::addLevel(1, 4, 1000, 3, 2);
    Config::iam->currentSmart = 90;
    Config::iam->stat_cur_repeat = 0;
    Userlevels::addLevel(1, 4, 5000, 1, 7);
    ASSERT_EQ(Userlevels::list().size(), 1u);
    const auto& r = *Userlevels::getLevelById(1, 4);
    EXPECT_EQ(JsonValue::intAt(r, "score"), 5000);
    EXPECT_EQ(JsonValue::intAt(r, "star"), 3);
    EXPECT_EQ(JsonValue::intAt(r, "savepets"), 2);
    EXPECT_EQ(JsonValue::intAt(r, "smart"), 55);
    EXPECT_EQ(JsonValue::intAt(r, "repeat"), 2);
    // The store must match the list in memory after addLevel alone, with no separate save call.
    EXPECT_EQ(vintor().get("UserLevels"), nlohmann::json(Userlevels::list()));
    // Three stars are already recorded for level 4, so winning three again earns no money. Level 5
    // has no record, so even one star does.
    EXPECT_FALSE(Userlevels::isGetMoneyByLevel(1, 4, 3));
    EXPECT_TRUE(Userlevels::isGetMoneyByLevel(1, 5, 1));
}

// Merging the player's own wins into a server list must add what is missing and keep the better
// record. The return value counts the records that were changed or added, so a reply that already
// agrees gives 0.
TEST_F(UserlevelsTest, OwnWinsComeBackOverAnOlderListAndNothingWorseReplacesBetter) {
    struct Case {
        const char* what;
        nlohmann::json server;  // the list a reply brought
        int32_t changed;
        size_t size;
        int32_t score2;  // level 2's score afterwards
        int32_t star2;
    };
    // Own wins are levels 1 and 2 with two stars each, level 2 scoring 900. The better list beats
    // level 2 in score and in stars, so neither field may fall back to the own value.
    nlohmann::json own = records(2, 2);
    own[1]["score"] = 900;
    nlohmann::json better = records(2, 3);
    better[1]["score"] = 5000;
    const std::vector<Case> cases = {
        {"the server lacks level 2", records(1, 2), 1, 2, 900, 2},
        {"the server knows both alike", own, 0, 2, 900, 2},
        {"the server knows better", better, 0, 2, 5000, 3},
        {"the server lacks both", nlohmann::json::array(), 2, 2, 900, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // setLevels replaces the whole list, which keeps one case from leaking into the next.
        Userlevels::setLevels(c.server);
        EXPECT_EQ(Userlevels::keepOwnWins(own), c.changed);
        ASSERT_EQ(Userlevels::list().size(), c.size);
        const auto* level2 = Userlevels::getLevelById(1, 2);
        // The lookup gives a pointer that may be null, and the two checks below dereference it, so
        // the test has to stop here on a missing record.
        ASSERT_TRUE(level2);
        EXPECT_EQ(JsonValue::intAt(*level2, "score"), c.score2);
        EXPECT_EQ(JsonValue::intAt(*level2, "star"), c.star2);
    }
    EXPECT_EQ(vintor().get("UserLevels"), nlohmann::json(Userlevels::list())) << "saved";
    // These checks see the state left by the last case: two wins restored into an empty list put
    // the player on level 3.
    EXPECT_EQ(Config::iam->level(), 3) << "the position follows the kept wins";
    // Anything other than an array is treated as nothing to merge and reports no change.
    EXPECT_EQ(Userlevels::keepOwnWins(nlohmann::json("not a list")), 0);
}

// One level below three stars takes its whole location out of the count: 15 levels of 3 stars give
// 45 stars and one top location, while a single 2 gives 44 stars, 14 top levels and no top
// location.
TEST_F(UserlevelsTest, OnlyFullLocationsOfThreeStarsCountAsTopLocations) {
    Userlevels::setLevels(records(15));
    EXPECT_EQ(Userlevels::top_levels, 15);
    EXPECT_EQ(Userlevels::top_locations, 1);
    EXPECT_EQ(Userlevels::total_stars, 45);
    auto list = records(15);
    // Index 7 is level 8. The text "2" must still be added as a number, otherwise the total would
    // not be 44.
    list[7]["star"] = "2";  // values may come as text
    Userlevels::setLevels(list);
    EXPECT_EQ(Userlevels::top_levels, 14);
    EXPECT_EQ(Userlevels::top_locations, 0);
    EXPECT_EQ(Userlevels::total_stars, 44);
}

// The history begins with a fixed seed of smart 50 and repeat 0, followed by at most the requested
// number of wins, taken from the end of the list. With no wins the seed stands alone.
TEST_F(UserlevelsTest, DifficultyHistoryStartsWithTheSeedAndGivesTheNewestFirst) {
    EXPECT_EQ(Userlevels::getSmartData(2), nlohmann::json::parse(R"([{"smart":50,"repeat":0}])"));
    Userlevels::setLevels(nlohmann::json::parse(
        R"([{"loc":1,"level":1,"smart":15,"repeat":3},{"loc":1,"level":2,"smart":20,"repeat":1}])"));
    // Asking for one entry returns the seed and level 2, the later win; level 1 is left out.
    EXPECT_EQ(Userlevels::getSmartData(1),
              nlohmann::json::parse(R"([{"smart":50,"repeat":0},{"smart":20,"repeat":1}])"));
    Userlevels::setLevels(records(1));
    // Two entries are requested but one win exists, so the result is the seed plus that win, with
    // no padding.
    EXPECT_EQ(Userlevels::getSmartData(2).size(), 2u);
}

// The position is derived from the wins and overrides what Config::iam held before. Thirty wins
// fill two locations and lead to location 3, level 1; twenty lead to running number 21, which is
// location 2, level 6.
TEST_F(UserlevelsTest, StoredWinsMoveThePlayerToTheLevelAfterThem) {
    vintor().set("UserLevels", records(30));
    Config::iam->setLoc(1);
    Config::iam->setLevel(4);
    Userlevels::loadLocalProgress();
    EXPECT_EQ(Config::iam->loc(), 3);
    EXPECT_EQ(Config::iam->level(), 1);
    Userlevels::setLevels(records(20));
    // Here setLevels is followed by setUsersLevel to move the player, whereas loadLocalProgress
    // above does both the reading and the moving.
    Userlevels::setUsersLevel();
    EXPECT_EQ(Config::iam->loc(), 2);
    EXPECT_EQ(Config::iam->level(), 6);
}

// An absent entry and one of the wrong kind end the same way: an empty list, and an empty array
// written back to the store so that the next load finds a proper list.
TEST_F(UserlevelsTest, MissingOrDamagedStoreStartsAnEmptyWrittenList) {
    for (const nlohmann::json& stored : {nlohmann::json(), nlohmann::json("garbage")}) {
        // A null in the table stands for an entry that does not exist, so the key is removed
        // instead of being set to null.
        if (stored.is_null())
            vintor().remove("UserLevels");
        else
            vintor().set("UserLevels", stored);
        Userlevels::loadLocalProgress();
        EXPECT_TRUE(Userlevels::list().empty());
        EXPECT_EQ(vintor().get("UserLevels"), nlohmann::json::array());
    }
}

// addLevel and getLevelById take location first, but myScoreInLevel takes level first. Swapping
// them does not fail loudly: the score lookup answers 0 and the record lookup null.
TEST_F(UserlevelsTest, ScoreAndRecordLookupsTakeTheirArgumentsInDifferentOrders) {
    Userlevels::addLevel(2, 5, 777, 1);
    EXPECT_EQ(Userlevels::myScoreInLevel(5, 2), 777);
    EXPECT_EQ(Userlevels::myScoreInLevel(2, 5), 0);
    EXPECT_NE(Userlevels::getLevelById(2, 5), nullptr);
    EXPECT_EQ(Userlevels::getLevelById(5, 2), nullptr);
}

// Opening a level rebuilds the wins as if each level before it had been won with three stars. For
// location 2, level 3 that is 17 wins and 51 stars, with the player on number 18.
TEST_F(UserlevelsTest, DebugOpeningOfTheFirstLevelLeavesNoWins) {
    int shown = 0;
    Userlevels::showMapAfresh = [&shown] { ++shown; };
    Userlevels::addLevel(1, 1, 10, 1);
    Userlevels::debugOpenLevels(1, 1);
    EXPECT_TRUE(Userlevels::list().empty());
    // There is no level before the very first one, so the last played position wraps to location
    // 0, level 15.
    EXPECT_EQ(Config::iam->rawLastLocation(), 0);
    EXPECT_EQ(Config::iam->rawLastLevel(), 15);
    Userlevels::debugOpenLevels(2, 3);
    EXPECT_EQ(Userlevels::list().size(), 17u);
    EXPECT_EQ(Userlevels::total_stars, 51);
    EXPECT_EQ(Config::iam->currentLvl(), 18);
    EXPECT_EQ(Config::iam->rawLastLevel(), 2);
    EXPECT_EQ(Config::iam->currentSmart, 100);
    EXPECT_EQ(Config::iam->stat_cur_repeat, 4);
    // The map is redrawn once for each call, including the one that leaves no wins.
    EXPECT_EQ(shown, 2);
    // Location 40 would begin at number 586, so the request is clamped: the player ends at 195,
    // which is 13 locations of 15 levels.
    Userlevels::debugOpenLevels(40, 1);
    EXPECT_EQ(Config::iam->currentLvl(), 195);
}

// Definitions move from the shared object library into Userlevels when their location is loaded.
// The search counts up from level 1 and ends at the first gap, so level 4 stays behind because
// level 3 is absent.
TEST_F(UserlevelsTest, DefinitionsComeFromTheLoadedLocationAndAreHandedOutStamped) {
    Config::isMobile = true;
    objects["location-2-level-1"] =
        std::make_shared<nlohmann::json>(nlohmann::json::parse(R"({"type":"blue","boosters":["pick"]})"));
    objects["location-2-level-2"] = std::make_shared<nlohmann::json>(
        nlohmann::json::parse(R"({"type":"green","boosters":["ball","pick"]})"));
    objects["location-2-level-4"] =
        std::make_shared<nlohmann::json>(nlohmann::json::parse(R"({"type":"pink"})"));
    Userlevels::loadLevelsForLocation(2);
    EXPECT_EQ(objects.count("location-2-level-1"), 0u) << "taken out of the library";
    EXPECT_EQ(objects.count("location-2-level-4"), 1u) << "level 3 is missing: the search stops there";
    auto def = Userlevels::getLevelInfo(2, 2);
    ASSERT_TRUE(def);
    // The source records carry no loc or level; both are stamped on from the numbers asked for.
    EXPECT_EQ((*def)["loc"], 2);
    EXPECT_EQ((*def)["level"], 2);
    EXPECT_EQ(Userlevels::getLevelInfo(2, 2), def) << "the same object each time";
    EXPECT_EQ(Userlevels::getLevelColor(2, 1), "blue");
    EXPECT_EQ(Userlevels::getBoostersByLevel(2, 2), nlohmann::json::parse(R"(["ball","pick"])"));
    // A level without a definition cannot answer with an empty booster list, so this lookup
    // throws.
    EXPECT_THROW(Userlevels::getBoostersByLevel(2, 3), std::runtime_error);
}

// The same miss has three outcomes: null with a log entry normally, an exception in debug mode,
// and the object stored for location 0, level 0 once TEST_LEVEL_REQUEST is set, even with debug
// mode still on.
TEST_F(UserlevelsTest, MissingDefinitionIsLoggedOrThrownInDebugBuilds) {
    EXPECT_EQ(Userlevels::getLevelInfo(9, 9), nullptr);
    EXPECT_NE(Log::getInstanse().getLog().find("[ERROR] Userslevel. {No have info for level - 9, level - 9}"),
              std::string::npos);
    Config::DEBUG_MODE = true;
    EXPECT_THROW(Userlevels::getLevelInfo(9, 9), std::runtime_error);
    Config::TEST_LEVEL_REQUEST = true;
    objects["location-0-level-0"] = std::make_shared<nlohmann::json>(nlohmann::json{{"type", "blue"}});
    EXPECT_EQ(Userlevels::getLevelInfo(9, 9), objects["location-0-level-0"]);
}

// The answer is a running number, not the level within its location: "ball" first appears at
// location 2, level 2, so 15 + 2 gives 17. "pick" appears twice and the earlier 3 wins. An unknown
// booster gives the largest int32_t, so a comparison with the player's level never reaches it in
// practice.
TEST_F(UserlevelsTest, FirstLevelOfABoosterCountsEveryLevelOfTheLoadedLocations) {
    Userlevels::setRoadPoint(nlohmann::json::parse(R"([
        {"location":1,"level":3,"boosters":["pick"]},
        {"location":2,"level":2,"boosters":["pick","ball"]}])"));
    Userlevels::loadRoadPoint();
    EXPECT_EQ(Userlevels::getBoosterMinLevel("pick"), 3);
    EXPECT_EQ(Userlevels::getBoosterMinLevel("ball"), 17);
    EXPECT_EQ(Userlevels::getBoosterMinLevel("rainbow"), std::numeric_limits<int32_t>::max());
}

}  // namespace
}  // namespace nestora::test

namespace nestora::test {
namespace {

// Location and level keys must be numeric and each definition must be an object. Of the three
// entries under "3" just "1" qualifies: 7 is not a record and "x" is not a number.
TEST_F(UserlevelsTest, ServerDefinitionsThatAreNotRecordsAreRefused) {
    Userlevels::setDataLevels(
        nlohmann::json::parse(R"({"3":{"1":{"type":"blue"},"2":7,"x":{"type":"pink"}},"y":{"1":{}}})"));
    EXPECT_TRUE(Userlevels::getLevelInfo(3, 1));
    EXPECT_FALSE(Userlevels::getLevelInfo(3, 2));
    EXPECT_EQ(Userlevels::getLevelsByLocation(3)->size(), 1u);
}

}  // namespace
}  // namespace nestora::test

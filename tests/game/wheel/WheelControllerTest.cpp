// The wheel's prizes: the spin record, the prepared list, the scripted and weighted winners, the
// amulet replacements, the booking and the presents.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>

#include "game/events/EngineEvents.h"
#include "game/events/VexelGlobalEventDispatcher.h"
#include "game/utils/Log.h"
#include "tests/game/wheel/WheelFixture.h"

namespace nestora::test {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

// Builds the controller from a small configuration, a spin count, a seed and whether today's free
// spin is used, then lets getWheelData() prepare the sectors and choose winTarget. The spin count
// is the zero-based position in "first": while a record stands there the spin is scripted, beyond
// it the chances decide. Expected positions come from shuffledOrder(), which repeats the shuffle
// with the same seed. The controller is one shared instance that wheel() and shuffledOrder() both
// reset, so the expected order is taken first and references into a list are used up before the
// next build.
class WheelControllerTest : public WheelFixture {};

TEST_F(WheelControllerTest, SpinRecordsAddUpAndEachRecordOfTodayAnnouncesTheUsedFreeSpin) {
    struct Case {
        const char* name;
        nlohmann::json records;
        int spins;
        bool spunToday;
        int announcements;
    };
    // The counts come both as strings and as numbers, and the records as an array or as an object.
    // In the second case 2 + 1 gives 3 spins, but only the first record carries today's date, so
    // one announcement is due.
    const Case cases[] = {
        {"none today", nlohmann::json::parse(R"([{"user_wheel": "4", "last_date": "2026-12-20"}])"), 4, false,
         0},
        {"one today",
         nlohmann::json::parse(
             R"([{"user_wheel": 2, "last_date": "2026-12-28"}, {"user_wheel": 1, "last_date": "x"}])"),
         3, true, 1},
        {"two today, as an object",
         nlohmann::json::parse(
             R"({"a": {"user_wheel": 2, "last_date": "2026-12-28"}, "b": {"user_wheel": 5, "last_date": "2026-12-28"}})"),
         7, true, 2},
    };
    for (const auto& c : cases) {
        WheelController::resetForTests();
        int heard = 0;
        // Registered before setConfig(), because the announcements are made during that call and
        // counted right after it.
        auto sub = VexelGlobalEventDispatcher::instance().addEventListener(
            EngineEvents::CHANGE_MOVE_TYPE, [&](const GameEvent& e) {
                // The default is true, so an event without a "free" field fails here instead of
                // passing as false.
                EXPECT_EQ(e.data.data->value("free", true), false);
                ++heard;
            });
        auto& w = WheelController::getInstance();
        w.setConfig(c.records, "2026-12-28");
        EXPECT_EQ(w.cout_user_wheel, c.spins) << c.name;
        EXPECT_EQ(w.money, c.spunToday) << c.name;
        EXPECT_EQ(w.free, !c.spunToday) << c.name;
        EXPECT_EQ(heard, c.announcements) << c.name;
    }
}

TEST_F(WheelControllerTest, MalformedServerDataIsRefusedAndTheStateKept) {
    auto& w = WheelController::getInstance();
    // A valid configuration goes in first, so that there is a state the refused calls could
    // damage.
    w.setData(config());
    nlohmann::json seven = config();
    // Seven sectors instead of eight are enough for setData() to throw.
    seven["prizes"].erase(0);
    EXPECT_ANY_THROW(w.setData(seven));
    EXPECT_ANY_THROW(w.setData("wheel"));
    EXPECT_EQ(w.configWheel, config());
    EXPECT_ANY_THROW(w.setConfig(3, "2026-12-28"));
    EXPECT_EQ(w.cout_user_wheel, 0);
}

TEST_F(WheelControllerTest, WithoutAConfigurationNothingIsPreparedAndTheLogSaysSoOnce) {
    auto& w = WheelController::getInstance();
    EXPECT_EQ(w.getWheelData(), nullptr);
    EXPECT_FALSE(w.checkConfiguration());
    EXPECT_FALSE(w.checkConfiguration());
    const std::string log = Log::getInstanse().getLog();
    const auto first = log.find("[wheel] no configuration");
    ASSERT_NE(first, std::string::npos);
    // Searching from one past the first match finds a second entry, which the repeated checks must
    // not write.
    EXPECT_EQ(log.find("[wheel] no configuration", first + 1), std::string::npos);
}

TEST_F(WheelControllerTest, TheListIsKeptAcrossReadingsAndPreparedAgainAfterABookedSpin) {
    // Five spins lie past the three scripted records, so the chances choose this winner.
    auto& w = wheel(config(), 5, 11);
    // A copy, not a reference: the later comparisons need the list as it was at the first reading.
    const nlohmann::json first = *w.getWheelData();
    const int32_t target = w.winTarget;
    EXPECT_EQ(*w.getWheelData(), first);
    w.setData(config());  // the same configuration again keeps it
    EXPECT_EQ(*w.getWheelData(), first);
    EXPECT_EQ(w.winTarget, target);
    EXPECT_EQ(first[static_cast<size_t>(target)]["money"], 0);
    EXPECT_THAT(Log::getInstanse().getLog(), HasSubstr("WIN = (type)="));

    // Booking sends the command, uses up the free spin and sets needUpdateData, which makes the
    // next getWheelData() prepare a new list and clear the flag.
    const auto sent = commandsOf([&] { w.setWinTargetUser(); });
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0]["act"], "winInWeel");
    EXPECT_EQ(sent[0]["win"], 1);
    EXPECT_EQ(sent[0]["type"], first[static_cast<size_t>(target)]["type"]);
    EXPECT_TRUE(w.money);
    EXPECT_FALSE(w.free);
    EXPECT_EQ(w.objecWin["add"], first[static_cast<size_t>(target)]["add"]);
    EXPECT_TRUE(w.needUpdateData);
    // The further spin: every sector is eligible and the winner carries "money" 1.
    w.getWheelData();
    EXPECT_FALSE(w.needUpdateData);
    EXPECT_EQ((*w.wheelGame())[static_cast<size_t>(w.winTarget)]["money"], 1);
}

TEST_F(WheelControllerTest, ThreeFirstRecordsScriptTheThirdSpinAndTheFourthIsDrawn) {
    int scripted = 0;
    for (uint64_t seed = 1; seed <= 40; ++seed) {
        // Spin count 2 selects the third record of "first". No prize is a rocket, so finding one
        // in the list shows that the script put it there; with count 3 no record is left and no
        // rocket may appear.
        auto& w = wheel(config(), 2, seed);
        const auto& list = *w.getWheelData();
        EXPECT_EQ(list[static_cast<size_t>(w.winTarget)]["add"], "rocket") << seed;
        scripted += indexOf(list, "booster", "rocket") >= 0;
        auto& drawn = wheel(config(), 3, seed);
        EXPECT_EQ(indexOf(*drawn.getWheelData(), "booster", "rocket"), -1) << seed;
    }
    EXPECT_EQ(scripted, 40);
}

// The placing sector: the one after the last jackpot, 0 when that is the last sector or beyond.
int placingAfter(int jackpot) {
    // A jackpot at 4 gives 5 and one at 5 gives 6, while 6 and 7 both give 0, so sector 7 is never
    // the placing one.
    return jackpot + 1 >= 7 ? 0 : jackpot + 1;
}

TEST_F(WheelControllerTest, AnEvenScriptedSpinPutsAnAbsentRecordAfterTheJackpot) {
    std::set<int> jackpots;
    for (uint64_t seed = 1; seed <= 300; ++seed) {
        const int jackpot = indexOf(shuffledOrder(config(), seed), "jackpot");
        auto& w = wheel(config(), 1, seed);  // the second spin
        const auto& list = *w.getWheelData();
        EXPECT_EQ(w.winTarget, placingAfter(jackpot)) << seed;
        EXPECT_EQ(list[static_cast<size_t>(w.winTarget)]["add"], "rocket") << seed;
        EXPECT_EQ(indexOf(list, "jackpot"), jackpot) << seed;
        jackpots.insert(jackpot);
    }
    // Position 4 is the plain case, 6 and 7 are the two that wrap to 0. Without this check the
    // loop could pass although no seed had reached the wrap.
    for (int j : {4, 6, 7}) EXPECT_TRUE(jackpots.count(j)) << "no seed put the jackpot at " << j;
}

TEST_F(WheelControllerTest, AnEvenScriptedSpinSwapsAPresentRecordOntoThePlacingSector) {
    nlohmann::json cfg = config();
    // Unlike the rocket, "pick" already stands among the prizes, so the record is moved, not
    // written over a sector. Two records are needed for the second spin to be scripted.
    cfg["first"] =
        nlohmann::json::parse(R"([{"type": "booster", "add": "pick"}, {"type": "booster", "add": "pick"}])");
    bool sawTwoAndFour = false;
    for (uint64_t seed = 1; seed <= 3000; ++seed) {
        const nlohmann::json before = shuffledOrder(cfg, seed);
        const int jackpot = indexOf(before, "jackpot");
        const int pick = indexOf(before, "booster", "pick");
        const int placing = placingAfter(jackpot);
        auto& w = wheel(cfg, 1, seed);
        const auto& list = *w.getWheelData();
        ASSERT_EQ(w.winTarget, placing) << seed;
        EXPECT_EQ(list[static_cast<size_t>(placing)]["add"], "pick") << seed;
        // When the shuffle has already put the pick on the placing sector there is nothing to
        // exchange.
        if (pick != placing) {
            EXPECT_EQ(list[static_cast<size_t>(placing)].value("win", false), true) << seed;
            // The displaced sector takes the pick's old place. Only "add" is compared, since
            // shuffledOrder() renames the amulet's type; "life" stays as it is because the player
            // owns no amulet here.
            EXPECT_EQ(list[static_cast<size_t>(pick)]["add"], before[static_cast<size_t>(placing)]["add"]);
        }
        // With the jackpot at 4 the placing sector is 5, so the pick moves from 2 to 5 and the
        // former sector 5 lands at 2.
        if (pick == 2 && jackpot == 4) {
            sawTwoAndFour = true;
            EXPECT_EQ(w.winTarget, 5);
        }
        // At least 201 seeds are tried; after that the loop ends once the arrangement above has
        // occurred, with 3000 as the limit.
        if (sawTwoAndFour && seed > 200) break;
    }
    EXPECT_TRUE(sawTwoAndFour);
}

TEST_F(WheelControllerTest, AnOddScriptedSpinWithAPresentRecordKeepsItsSector) {
    nlohmann::json cfg = config();
    cfg["first"] = nlohmann::json::parse(R"([{"type": "money", "add": 40}])");
    for (uint64_t seed = 1; seed <= 30; ++seed) {
        // The amount is a number in the configuration; indexOf() compares its dumped form, hence
        // "40" as text.
        const int forty = indexOf(shuffledOrder(cfg, seed), "money", "40");
        auto& w = wheel(cfg, 0, seed);
        w.getWheelData();
        EXPECT_EQ(w.winTarget, forty) << seed;
    }
}

TEST_F(WheelControllerTest, TheFreeSpinNeverDrawsABarredSectorAndAFurtherSpinCan) {
    nlohmann::json cfg = config();
    // The other seven sectors weigh 35 together. The free spin still has to pass the jackpot over,
    // because "buy" bars it along with the "life" amulet.
    cfg["prizes"][7]["chance"] = 100000;  // the jackpot outweighs everything
    for (uint64_t seed = 1; seed <= 60; ++seed) {
        auto& free = wheel(cfg, 5, seed);
        const auto& list = *free.getWheelData();
        const auto& won = list[static_cast<size_t>(free.winTarget)];
        EXPECT_NE(won["type"], "jackpot") << seed;
        EXPECT_NE(won.value("add", nlohmann::json()), "life") << seed;
        EXPECT_EQ(won["win"], true);
        auto& paid = wheel(cfg, 5, seed, true);
        EXPECT_EQ((*paid.getWheelData())[static_cast<size_t>(paid.winTarget)]["type"], "jackpot") << seed;
    }
}

TEST_F(WheelControllerTest, WithEveryChanceZeroTheFirstEligibleSectorWins) {
    nlohmann::json cfg = config();
    for (auto& p : cfg["prizes"]) p["chance"] = 0;
    for (uint64_t seed = 1; seed <= 30; ++seed) {
        const nlohmann::json order = shuffledOrder(cfg, seed);
        int firstEligible = 0;
        // Skips the two barred sectors, the amulet under the name shuffledOrder() gives it. An
        // order of jackpot, amulet, money gives 2; a further spin bars nothing and takes sector 0.
        while (order[static_cast<size_t>(firstEligible)]["type"] == "jackpot" ||
               order[static_cast<size_t>(firstEligible)]["type"] == "amulet_kept")
            ++firstEligible;
        auto& w = wheel(cfg, 5, seed);
        w.getWheelData();
        EXPECT_EQ(w.winTarget, firstEligible) << seed;
        auto& paid = wheel(cfg, 5, seed, true);
        paid.getWheelData();
        EXPECT_EQ(paid.winTarget, 0) << seed;
    }
}

TEST_F(WheelControllerTest, AmuletSectorsAreDrawnAgainstWhatThePlayerOwns) {
    struct Case {
        const char* name;
        std::vector<int> owned;
        std::set<std::string> expected;  // what the "life" sector may become
    };
    // Ids 1, 3 and 5 are life, prosperity and visibility. An owned "life" gives way to an amulet
    // of "randomAmulets" not yet owned, and when none is left to "moneyAmulet" with its 300.
    const Case cases[] = {
        {"life not owned", {}, {"life"}},
        {"life owned", {1}, {"visibility", "prosperity"}},
        {"life and visibility owned", {1, 5}, {"prosperity"}},
        {"every amulet owned", {1, 3, 5}, {"300"}},
    };
    for (const auto& c : cases) {
        nlohmann::json owned = nlohmann::json::array();
        for (int id : c.owned) owned.push_back({{"amulete_id", id}, {"pet_id", -1}});
        UserAmuletes::setList(owned);
        // The replacement changes "add", so the sector is located beforehand in the order that the
        // amulet check leaves alone.
        const int at = indexOf(shuffledOrder(config(), 3), "amulet_kept");
        auto& w = wheel(config(), 5, 3, true);
        const auto& add = (*w.getWheelData())[static_cast<size_t>(at)]["add"];
        EXPECT_TRUE(c.expected.count(add.is_string() ? add.get<std::string>() : add.dump()))
            << c.name << " " << add;
    }
}

TEST_F(WheelControllerTest, ARandomAmuletSectorIsMarkedAndAJackpotsElementsAreCheckedWhenItWins) {
    nlohmann::json cfg = config();
    cfg["prizes"][6]["add"] = "random_calculate";
    // Makes the jackpot win this seeded draw, as its elements are resolved for a winning jackpot.
    cfg["prizes"][7]["chance"] = 100000;
    auto& w = wheel(cfg, 5, 8, true);
    const auto& list = *w.getWheelData();
    bool randomFound = false;
    for (const auto& r : list) {
        if (r.value("random", false)) {
            randomFound = true;
            EXPECT_THAT(std::string(r["add"]), ::testing::AnyOf("visibility", "prosperity"));
        }
        // Looks at the sectors' own "add" only; the jackpot's nested amulet is checked separately
        // below.
        EXPECT_NE(r.value("add", nlohmann::json()), "random_calculate");
    }
    EXPECT_TRUE(randomFound);
    const auto& jackpot = list[static_cast<size_t>(w.winTarget)];
    ASSERT_EQ(jackpot["type"], "jackpot");
    EXPECT_EQ(jackpot["elements"][1]["random"], true);
    EXPECT_THAT(std::string(jackpot["elements"][1]["add"]), ::testing::AnyOf("visibility", "prosperity"));
}

TEST_F(WheelControllerTest, APresentGoesToTheFriendUnlessTheCatalogueLacksIt) {
    auto& w = wheel(config(), 5, 1);
    auto sent = commandsOf([&] { w.setWinTargetFriends("77"); });
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0]["act"], "sendBoosterFiren");
    EXPECT_EQ(sent[0]["id"], "77");
    EXPECT_EQ(sent[0]["add"], "pick");
    EXPECT_EQ(w.userId, "77");

    nlohmann::json cfg = config();
    // The catalogue has no "anvil", so no command may leave at all.
    cfg["randomFriendBooster"] = nlohmann::json::parse(R"([{"type": "booster", "add": "anvil"}])");
    auto& other = wheel(cfg, 5, 1);
    EXPECT_TRUE(commandsOf([&] { other.setWinTargetFriends("77"); }).empty());
}

}  // namespace
}  // namespace nestora::test

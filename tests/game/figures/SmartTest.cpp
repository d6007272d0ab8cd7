/*
 * Checks how the difficulty value currentSmart moves at a level start, after a win, after a
 * purchase and after idle days. The tests place a player with at(), set the value and the repeat
 * count by hand, then call Smart or User::payGold and read the outcome from the return value, the
 * player or Config::UNIQUE_BLOCK_CHANCE. Smart keeps a minimum between calls and the purchase
 * count lives on the player, so the order of statements inside a test matters.
 */
#include <gtest/gtest.h>

#include "game/events/EngineEvents.h"
#include "tests/game/figures/ProfileFixture.h"

namespace nestora::test {
namespace {

class SmartTest : public ProfileFixture {
protected:
    void SetUp() override {
        ProfileFixture::SetUp();
        // The player is made after the base set-up, which resets Config, where the player is held,
        // and opens the stores.
        newPlayer();
    }
    User& u() { return *Config::iam; }
    void at(int32_t fullLevel) {
        u().setLoc(User::getLocByFullLevel(fullLevel));
        u().setLevel(User::getLevelByFullLevel(fullLevel));
    }
    // Starts a level without moving the player, so start(21) after at(20) is a start away from the
    // current level. A null record means no override for that level.
    int32_t start(int32_t fullLevel, const nlohmann::json& record = nullptr) {
        return Smart::instance().calcUserSmart(User::getLocByFullLevel(fullLevel),
                                               User::getLevelByFullLevel(fullLevel), record);
    }
    void buy(int times) {
        // A price of 0 still counts as a purchase, which gives the level start something to reset.
        for (int i = 0; i < times; ++i) u().payGold(0);
    }
};

// The value alone does not tell the paths apart: at level 18 both hard mode and the normal step
// turn 50 into 55, but only the normal step clears the purchase count.
TEST_F(SmartTest, LevelStartCases) {
    struct Case {
        const char* what;
        int32_t current, value, repeat;
        const char* history;  // won-level records {smart, repeat}, oldest first
        int32_t expected;
        bool purchasesReset;
    } cases[] = {
        {"a new player on the first levels keeps 0", 7, 0, 0, "[]", 0, false},
        {"level 16, value 30: hard mode fails, 35 lifted to the minimum", 16, 30, 0, "[]", 50, true},
        {"level 18, value 50, history all 50: hard mode passes", 18, 50, 0,
         R"([{"smart":50,"repeat":0},{"smart":50,"repeat":1}])", 55, false},
        {"level 18, an older record at 30: normal step", 18, 50, 0,
         R"([{"smart":30,"repeat":0},{"smart":50,"repeat":1}])", 55, true},
        {"level 20, value 70, fifth start: one step down", 20, 70, 4, "[]", 65, true},
        {"level 20, value 70, repeat 3: unchanged", 20, 70, 3, "[]", 70, false},
        {"repeat 8 at the minimum: no step down", 20, 50, 8, "[]", 50, false},
        {"a repeat of 4 in the history blocks hard mode", 18, 50, 0,
         R"([{"smart":50,"repeat":4},{"smart":50,"repeat":0}])", 55, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A minimum raised in one case would otherwise carry over into the next.
        Smart::resetForTests();
        at(c.current);
        u().currentSmart = c.value;
        u().stat_cur_repeat = c.repeat;
        nlohmann::json list = nlohmann::json::array();
        int n = 1;
        for (auto r : nlohmann::json::parse(c.history)) {
            // The history rows leave out the place, so the records become levels 1, 2 and so on of
            // location 1.
            r["loc"] = 1;
            r["level"] = n++;
            list.push_back(r);
        }
        Userlevels::setLevels(list);
        buy(2);
        // payGold changes the value, so the case's value is put back before the start.
        u().currentSmart = c.value;
        EXPECT_EQ(start(c.current), c.expected);
        EXPECT_EQ(u().countBuy() == 0, c.purchasesReset);
    }
}

TEST_F(SmartTest, LevelRecordsSetTheMinimumOrAFixedValue) {
    at(20);
    u().currentSmart = 55;
    u().stat_cur_repeat = 1;
    EXPECT_EQ(start(21, {{"min_smart", 60}}), 60) << "a replay lifted to the new minimum";
    EXPECT_EQ(Smart::instance().minimum(), 60);
    u().currentSmart = 40;
    EXPECT_EQ(start(22), 60) << "the minimum stays for later levels";
    // A fixed value wins over the minimum: 40 is returned although the minimum is 60.
    EXPECT_EQ(start(22, {{"static_smart", 40}}), 40);
    u().currentSmart = 70;
    EXPECT_EQ(start(22, {{"static_smart", 0}}), 70) << "static 0 is ignored";
    Config::DISABLE_AUTOMATIC_SMART = true;
    u().currentSmart = 30;
    // With the switch on, neither the fixed 90 nor the minimum of 60 touches the 30.
    EXPECT_EQ(start(20, {{"static_smart", 90}}), 30);
}

TEST_F(SmartTest, WinningTheLevelBeforeTheCurrentOneResetsTheRepeats) {
    struct Case {
        int32_t current, won, expected;
    } cases[] = {{21, 20, 50}, {7, 6, 20}, {11, 10, 25}, {2, 1, 15}};
    record({EngineEvents::CHANGE_MY_LEVEL_SMART});
    for (const auto& c : cases) {
        at(c.current);
        u().currentSmart = 77;
        u().stat_cur_repeat = 3;
        Smart::instance().updateSmartRepeat(User::getLocByFullLevel(c.won), User::getLevelByFullLevel(c.won));
        EXPECT_EQ(u().currentSmart, c.expected) << c.current;
        EXPECT_EQ(u().stat_cur_repeat, 0);
        EXPECT_EQ(Config::UNIQUE_BLOCK_CHANCE, c.expected);
    }
    at(21);
    u().currentSmart = 77;
    Smart::instance().updateSmartRepeat(2, 6);  // the current level itself
    EXPECT_EQ(u().currentSmart, 77);
    // Five rounds give five events, though the last one leaves the value at 77.
    EXPECT_EQ(sent(EngineEvents::CHANGE_MY_LEVEL_SMART).size(), 5u);
}

TEST_F(SmartTest, PurchasesAndIdleDaysLowerTheValueInForce) {
    struct Case {
        const char* what;
        int32_t value, purchases, idleDays, expected;
    } cases[] = {{"first purchase", 80, 1, 0, 60},      {"second purchase", 60, 2, 0, 58},
                 {"first purchase, low", 20, 1, 0, 50}, {"four idle days", 80, 0, 4, 65},
                 {"two idle days", 80, 0, 2, -1},       {"four idle days, low", 30, 0, 4, 50}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh player starts with no purchases, and the count decides the step: the first takes
        // 80 to 60, the second only 60 to 58.
        newPlayer();
        // -1 marks that no value was put in force; two idle days leave it standing.
        Config::UNIQUE_BLOCK_CHANCE = -1;
        for (int i = 0; i < c.purchases; ++i) {
            u().currentSmart = c.value;  // each purchase steps from the value given
            u().payGold(10);
        }
        u().numAfkDays = c.idleDays;
        u().currentSmart = c.purchases ? u().currentSmart : c.value;
        if (c.idleDays) Smart::instance().checkAfkMode();
        EXPECT_EQ(Config::UNIQUE_BLOCK_CHANCE, c.expected);
    }
}

TEST_F(SmartTest, SwitchedOffLevelStartsStillLetPurchasesIdleDaysAndResetsAct) {
    Config::DISABLE_AUTOMATIC_SMART = true;
    at(20);
    u().currentSmart = 80;
    EXPECT_EQ(start(20), 80);
    u().payGold(1);
    EXPECT_EQ(u().currentSmart, 60);
    u().numAfkDays = 3;
    Smart::instance().checkAfkMode();
    // 60 comes down to the minimum of 50 and no lower; three idle days are already enough.
    EXPECT_EQ(u().currentSmart, 50);
    u().currentSmart = 90;
    Smart::instance().updateSmartRepeat(2, 4);
    EXPECT_EQ(u().currentSmart, 50);
}

}  // namespace
}  // namespace nestora::test

/*
 * Traces how lives come back over time in three situations: catching up when a profile loads,
 * catching up after a sleep, and the one-second ticker while the game runs. life_time holds when
 * the current period began and my_time the seconds left in it; a period is 1800 seconds unless an
 * amulet or a pet changes it, and regeneration stops at 8 lives. TimerLife runs the ticker and
 * writes to the labels given to initTimerText(). The tests move the clock with advanceSeconds()
 * and the ticker with seconds().
 */
#include <gtest/gtest.h>

#include <fstream>

#include "game/events/EngineEvents.h"
#include "game/tamagotchi/TamagotchiConfig.h"
#include "game/tamagotchi/TamagotchiModel.h"
#include "tests/game/figures/ProfileFixture.h"
#include "vexel/display/TextLabel.h"

namespace nestora::test {
namespace {

/// A label of a lives panel.
class Label : public LifeText {
public:
    // Counts calls as well as keeping the text, so a test can tell an untouched label from one
    // rewritten with the same words.
    void setText(const std::string& t) override {
        text = t;
        ++writes;
    }
    std::string text;
    int writes = 0;
};

class LivesTest : public ProfileFixture {
protected:
    User& playerWithLives(int32_t lives, int32_t periodBeganSecondsAgo) {
        User& u = newPlayer();
        u.life_time = nowSeconds() - periodBeganSecondsAgo;
        u.setLife(lives);
        return u;
    }
    void seconds(int n) { vexel::FrameLoop::instance().advance(n * 1000LL); }
};

TEST_F(LivesTest, LoadCatchUpAddsALifeOnlyOnceTheCountdownPassesBelowZero) {
    struct Case {
        // With 1800 seconds gone the countdown is exactly 0 and no life is given yet; at 1801 it
        // is -1, which gives the life and leaves 1800 - 1 = 1799. After 3601 seconds two periods
        // have passed, but the cap of 8 allows one life.
        int32_t ago, lives, countdown;
    } cases[] = {{1800, 7, 0}, {1801, 8, 1799}, {3601, 8, 1799}, {100, 7, 1700}};
    for (const auto& c : cases) {
        User& u = playerWithLives(7, c.ago);
        u.lifeTimeCalc();
        EXPECT_EQ(u.life(), c.lives) << c.ago;
        if (c.lives < 8) {
            EXPECT_EQ(u.my_time, c.countdown) << c.ago;
        }
        const int32_t before = u.life();
        u.lifeTimeCalc();  // once per player object
        EXPECT_EQ(u.life(), before);
    }
}

TEST_F(LivesTest, CountdownOfZeroGivesTheLifeAtTheFirstTick) {
    User& u = playerWithLives(7, 1800);
    u.lifeTimeCalc();
    ASSERT_EQ(u.my_time, 0);
    auto lives = std::make_shared<Label>();
    // Registering a label ticks at once: 0 goes below zero, the eighth life is given and, as that
    // is the cap, the ticker is already stopped when the call returns.
    TimerLife::initTimerText(lives, nullptr);
    EXPECT_EQ(u.life(), 8);
    EXPECT_EQ(lives->text, "8");
    EXPECT_FALSE(TimerLife::tickerRunning());
}

TEST_F(LivesTest, LivesRegenerateAcrossARestart) {
    User& u = playerWithLives(5, 0);
    u.setMobileLocalData();
    restart();
    advanceSeconds(2 * 1800 + 1);
    User& back = newPlayer();
    back.initTimeRegeneration();
    back.getMobileLocalData();
    EXPECT_EQ(back.life(), 7);
    EXPECT_EQ(back.my_time, 1799);
}

TEST_F(LivesTest, LivesGivenAtOneStartAreNotGivenAgainAtTheNext) {
    // Each row: the seconds that pass before a start, and the lives and countdown then.
    struct Start {
        int64_t after;
        int32_t lives, countdown;
    } starts[] = {{2 * 1800 + 1, 5, 1799}, {0, 5, 1799}, {1000, 5, 799}, {800, 6, 1799}, {0, 6, 1799}};
    User& u = playerWithLives(3, 0);
    u.setMobileLocalData();
    // The test saves once, before the loop, so each start must itself store the lives it gave and
    // the new period. Row by row: 3 + 2 = 5, no change, 1799 - 1000 = 799, then 799 - 800 = -1
    // gives the sixth life, and no change again.
    for (const auto& s : starts) {
        restart();
        advanceSeconds(s.after);
        User& back = newPlayer();
        back.initTimeRegeneration();
        back.getMobileLocalData();
        EXPECT_EQ(back.life(), s.lives) << s.after;
        EXPECT_EQ(back.my_time, s.countdown) << s.after;
    }
}

TEST_F(LivesTest, LivesGivenAfterASleepAreNotGivenAgainAtTheNextStart) {
    User& u = playerWithLives(5, 1700);  // 100 s left of the countdown
    u.my_time = 100;
    Config::timeDeactivation = nowSeconds();
    advanceSeconds(250);
    // Sleeping 250 seconds with 100 left gives 100 - 250 = -150, so one life and 1800 - 150 =
    // 1650. The test saves nothing before the restart, so this call has to store the result.
    TimerLife::updateAfetSleep();
    ASSERT_EQ(u.life(), 6);
    ASSERT_EQ(u.my_time, 1650);
    restart();
    User& back = newPlayer();
    back.initTimeRegeneration();
    back.getMobileLocalData();
    EXPECT_EQ(back.life(), 6);
    EXPECT_EQ(back.my_time, 1650);
}

TEST_F(LivesTest, SleepCatchUpCountsAnExactZeroAsAGainedLife) {
    struct Case {
        // Unlike the catch-up at load, reaching 0 exactly already gives the life here and starts a
        // full 1800. The last row is 100 - 1905 = -1805, then -5 after one life and 1795 after the
        // second.
        int32_t asleep, lives, countdown;
    } cases[] = {{250, 6, 1650}, {100, 6, 1800}, {99, 5, 1}, {100 + 1800 + 5, 7, 1795}};
    for (const auto& c : cases) {
        User& u = newPlayer();
        u.setLife(5);
        u.my_time = 100;
        Config::timeDeactivation = nowSeconds();
        advanceSeconds(c.asleep);
        TimerLife::updateAfetSleep();
        EXPECT_EQ(u.life(), c.lives) << c.asleep;
        EXPECT_EQ(u.my_time, c.countdown) << c.asleep;
    }
}

TEST_F(LivesTest, FirstPanelShowsTheImmediateTickAndASecondOneAddsNoTick) {
    User& u = newPlayer();
    u.setLife(3);
    u.my_time = 100;
    auto lives = std::make_shared<Label>();
    auto time = std::make_shared<Label>();
    TimerLife::initTimerText(lives, time);
    EXPECT_EQ(time->text, "01:39");
    EXPECT_EQ(lives->text, "3");
    auto time2 = std::make_shared<Label>();
    // The ticker already runs, so the second label is only filled in; another immediate tick would
    // take the countdown to 98, and opening panels would speed up regeneration.
    TimerLife::initTimerText(nullptr, time2);
    EXPECT_EQ(time2->text, "01:39");
    EXPECT_EQ(u.my_time, 99);
    seconds(2);
    EXPECT_EQ(time->text, "01:37");
    EXPECT_EQ(time2->text, "01:37");
}

TEST_F(LivesTest, TickerAddsTheLifeWritesTheRecordAndStopsAtTheCap) {
    User& u = newPlayer();
    u.setLife(7);
    u.my_time = 1;
    auto lives = std::make_shared<Label>();
    auto time = std::make_shared<Label>();
    TimerLife::initTimerText(lives, time);  // 0 left
    seconds(1);                             // below 0: the life
    EXPECT_EQ(u.life(), 8);
    EXPECT_EQ(lives->text, "8");
    EXPECT_EQ(u.life_time, nowSeconds()) << "offline, the period restarts with the gained life";
    EXPECT_FALSE(TimerLife::tickerRunning());
    const std::string shown = time->text;
    seconds(3);
    EXPECT_EQ(time->text, shown) << "countdown texts keep their last content at full lives";
    u.setLife(7);  // a lost level: the ticker starts again
    EXPECT_TRUE(TimerLife::tickerRunning());
}

TEST_F(LivesTest, LivesAtOrAboveTheCapLeaveTheTickerStoppedAndTheCountdownUntouched) {
    User& u = newPlayer();
    // Above the cap of 8 not even the immediate tick takes place: 50 would otherwise become 49 and
    // the label would be written.
    u.setLife(10);
    u.my_time = 50;
    auto time = std::make_shared<Label>();
    time->text = "before";
    TimerLife::initTimerText(nullptr, time);
    EXPECT_FALSE(TimerLife::tickerRunning());
    EXPECT_EQ(time->text, "before");
    EXPECT_EQ(u.my_time, 50);
}

TEST_F(LivesTest, LabelOfAGonePanelIsDroppedAndAWithdrawnCountdownIsNotWritten) {
    User& u = newPlayer();
    u.setLife(2);
    u.my_time = 500;
    auto lives = std::make_shared<Label>();
    auto time = std::make_shared<Label>();
    TimerLife::initTimerText(lives, time);
    std::weak_ptr<Label> gone = lives;
    lives.reset();  // the panel is destroyed
    // Expiry here proves that TimerLife keeps no owning reference, so a registered label dies with
    // its panel.
    EXPECT_TRUE(gone.expired());
    TimerLife::deleteTimeText(time);
    auto other = std::make_shared<Label>();
    TimerLife::initTimerText(other, nullptr);
    TimerLife::deleteLifeText(other);
    const int writes = time->writes;
    const int otherWrites = other->writes;
    seconds(2);
    EXPECT_EQ(time->writes, writes);
    u.setLife(3);
    EXPECT_EQ(other->writes, otherWrites);
    // One tick at registration and two from the loop make 497: the countdown goes on with no label
    // to show it.
    EXPECT_EQ(u.my_time, 497);
}

TEST_F(LivesTest, DisplayLabelsOfThePanelsAreWrittenDirectly) {
    User& u = newPlayer();
    u.setLife(4);
    u.my_time = 61;
    auto lives = std::make_shared<vexel::TextLabel>(60, 30);
    auto time = std::make_shared<vexel::TextLabel>(90, 30);
    TimerLife::initTimerText(lives, time);
    EXPECT_EQ(lives->text(), "4");
    EXPECT_EQ(time->text(), "01:00");
    TimerLife::initTimerText(lives, time);  // the same labels again are one registration
    // Had the repeated call made a second registration, one would be left after this removal and
    // the label would read 00:59.
    TimerLife::deleteTimeText(time);
    seconds(1);
    EXPECT_EQ(time->text(), "01:00");
}

TEST_F(LivesTest, LeftOverReserveAtFullLivesStartsAFullCountdownAndCostsALife) {
    User& u = newPlayer();
    u.reservLife(Config::NUM_OF_RESERV_LIFE);
    EXPECT_EQ(vintor().get("reservLife"), nlohmann::json(1));
    restart();
    record({EngineEvents::CHANGE_LIFES_COUNT});
    User& back = newPlayer();
    // The reserve left in the store costs one life here, and since lives were full a new countdown
    // begins. The reserve is set to 0 as well, so the second call below takes nothing.
    back.checkReservLife();
    EXPECT_EQ(back.life(), Config::MAX_LIFE - 1);
    EXPECT_EQ(back.my_time, Config::LIFE_REGENERATION);
    EXPECT_EQ(back.life_time, nowSeconds());
    EXPECT_EQ(vintor().get("reservLife"), nlohmann::json(0));
    EXPECT_EQ(sent(EngineEvents::CHANGE_LIFES_COUNT).size(), 1u);
    back.checkReservLife();
    EXPECT_EQ(back.life(), Config::MAX_LIFE - 1);
}

TEST_F(LivesTest, RegenerationTimeFollowsTheAmuletAndThePet) {
    UserAmuletes::setDataAmulet({{"2", {{"id", 2}, {"name", "regeneration"}, {"price", 10}}}});
    User& u = newPlayer();
    u.initTimeRegeneration();
    EXPECT_EQ(u.time_regeneration(), 1800);
    UserAmuletes::addAmulete(2);
    // The set-up runs again to take in the amulet, 1800 to 1200. The pet's 60 needs no new set-up:
    // it is added to the time as read, 1200 + 60 = 1260.
    u.initTimeRegeneration();
    EXPECT_EQ(u.time_regeneration(), 1200);
    u.tamagotchiModel().setAbilityRegeneration(60);
    EXPECT_EQ(u.time_regeneration(), 1260);
    EXPECT_FALSE(u.hasTamagotchi());
}

TEST_F(LivesTest, AWellPetShortensTheTimePerLifeUntilTheSwitchFindsItHungry) {
    std::ifstream shipped(std::string(NESTORA_SOURCE_DIR) + "/content/data/figures/tamagotchiConfig.json");
    TamagotchiConfig::setData(nlohmann::json::parse(shipped));
    struct Case {
        const char* species;
        int32_t seconds;
    } cases[] = {{"OWL", 1500}, {"PAVLIN", 1680}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.species);
        User& u = newPlayer();
        u.initTimeRegeneration();
        TamagotchiModel& pet = u.tamagotchiModel();
        pet.initPet({{{"pet_id", 3}, {"pet_species", c.species}}});
        EXPECT_TRUE(u.hasTamagotchi());
        EXPECT_EQ(u.time_regeneration(), c.seconds);
        pet.setHunger(20);
        EXPECT_EQ(u.time_regeneration(), c.seconds) << "the switch as last set";
        // Hunger alone does not end the bonus: the ability switch is evaluated anew after this
        // call, and the time returns from 1500 or 1680 to 1800.
        pet.invalidateAbilities();
        EXPECT_EQ(u.time_regeneration(), 1800);
    }
}

}  // namespace
}  // namespace nestora::test

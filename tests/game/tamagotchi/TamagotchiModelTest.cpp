// The pet model on the virtual clock: the needs' decay, freezes, server times, amulets, the
// ability switch, items, views and events.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "game/tamagotchi/IPetAmulet.h"
#include "game/tamagotchi/PetAmulet.h"
#include "game/tamagotchi/PetStates.h"
#include "game/tamagotchi/TamagotchiEvent.h"
#include "game/tamagotchi/items/PetFood.h"
#include "game/tamagotchi/items/PetHome.h"
#include "game/tamagotchi/items/PetToy.h"
#include "tests/game/tamagotchi/PetFixture.h"

namespace nestora::test {
namespace {

using ::testing::ElementsAre;

class TamagotchiModelTest : public PetFixture {};

/// An amulet of fixed percents.
class FixedAmulet : public IPetAmulet {
public:
    // Takes happiness first and hunger second, the same order as the pairs in the table of cases
    // below.
    FixedAmulet(int32_t happiness, int32_t hunger) : happiness_(happiness), hunger_(hunger) {}
    int32_t happinessSpeedPercentsDelta() const override { return happiness_; }
    int32_t hungerSpeedPercentsDelta() const override { return hunger_; }
    void update() override {}

private:
    int32_t happiness_, hunger_;
};

TEST_F(TamagotchiModelTest, AFreshModelIsFullAndIdleAndDeclinesWithoutAPet) {
    // A model counts its needs from its own creation, at 100 each, and needs no server record for
    // that.
    TamagotchiModel pet;
    EXPECT_EQ(pet.petID(), 0);
    EXPECT_EQ(pet.petSpecies, "");
    EXPECT_EQ(pet.state(), PetStates::IDLE);
    EXPECT_DOUBLE_EQ(pet.hunger(), 100);
    EXPECT_DOUBLE_EQ(pet.happiness(), 100);
    EXPECT_TRUE(pet.abilitiesEnabled());
    EXPECT_EQ(pet.abilityRegeneration(), 0);
    EXPECT_DOUBLE_EQ(pet.abilityTuchaFactor(), 1);
    // The base rates are 4.16 points an hour for hunger and 2.08 for happiness; later expectations
    // are built on these two.
    advanceHours(1);
    EXPECT_NEAR(pet.hunger(), 100 - 4.16, 1e-9);
    EXPECT_NEAR(pet.happiness(), 100 - 2.08, 1e-9);
}

TEST_F(TamagotchiModelTest, FromFullTheNeedsFallBelowThirtyAndToZeroAtTheirRates) {
    // The pairs of times surround each crossing. Hunger reaches 30 after 70 / 4.16 = 16.827 hours
    // and 0 after 100 / 4.16 = 24.038; happiness takes twice as long, 33.654 and 48.077 hours. At
    // 16.82 hours hunger is still 30.03, at 16.83 it is 29.99.
    struct Case {
        double hours;
        bool hungry, starved, sad, miserable;
    } cases[] = {
        {16.82, false, false, false, false}, {16.83, true, false, false, false},
        {24.03, true, false, false, false},  {24.04, true, true, false, false},
        {33.65, true, true, false, false},   {33.66, true, true, true, false},
        {48.07, true, true, true, false},    {48.08, true, true, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.hours);
        // The clock is not set back between cases, so each one needs a new model whose decline
        // starts now.
        TamagotchiModel pet;
        advanceHours(c.hours);
        EXPECT_EQ(pet.isHungry(), c.hungry);
        // Compares with exactly 0: a need stops there and does not go negative.
        EXPECT_EQ(pet.hunger() == 0, c.starved);
        EXPECT_EQ(pet.isSad(), c.sad);
        EXPECT_EQ(pet.happiness() == 0, c.miserable);
    }
}

TEST_F(TamagotchiModelTest, FoodIsCappedAtFullAndItsFreezeStillStarts) {
    TamagotchiModel pet;
    pet.setHunger(90);
    // 90 + 20 = 110 is cut to 100, yet the 2400 seconds of freeze count in full.
    pet.addHungerWithFood(*std::make_shared<PetFood>("food_apple"));
    EXPECT_DOUBLE_EQ(pet.hunger(), 100);
    advanceMinutes(40);
    EXPECT_DOUBLE_EQ(pet.hunger(), 100) << "held for the apple's 40 minutes";
    advanceHours(1);
    EXPECT_NEAR(pet.hunger(), 100 - 4.16, 1e-9);
}

TEST_F(TamagotchiModelTest, AnItemHoldsItsNeedUntilTheFreezeEndsAndThenItFalls) {
    TamagotchiModel pet;
    pet.setHunger(25);
    pet.addHungerWithFood(*std::make_shared<PetFood>("food_apple"));
    EXPECT_DOUBLE_EQ(pet.hunger(), 45);
    advanceMinutes(39);
    EXPECT_DOUBLE_EQ(pet.hunger(), 45);
    advanceMinutes(1);
    EXPECT_DOUBLE_EQ(pet.hunger(), 45);
    // The hour is counted from the end of the freeze, not from the meal, so one hour's decline is
    // missing from 45 and not 1 hour 40 minutes' worth.
    advanceHours(1);
    EXPECT_NEAR(pet.hunger(), 45 - 4.16, 1e-9);

    // Toys do the same for happiness.
    pet.setHappiness(50);
    // Setting the value just before restarts the decline from 50, so the time spent on hunger
    // above does not count; the bubbles add 10 points and hold them for 1200 seconds.
    pet.addHappinessWithToy(*std::make_shared<PetToy>("toy_bubbles"));
    EXPECT_DOUBLE_EQ(pet.happiness(), 60);
    advanceMinutes(20);
    EXPECT_DOUBLE_EQ(pet.happiness(), 60);
    advanceHours(1);
    EXPECT_NEAR(pet.happiness(), 60 - 2.08, 1e-9);
}

TEST_F(TamagotchiModelTest, AShorterSecondFreezeLeavesTheRunningOne) {
    TamagotchiModel pet;
    pet.setHunger(10);
    pet.addHungerWithFood(*std::make_shared<PetFood>("food_cake"));  // 90, held 4 hours
    advanceHours(1);
    // The cake holds until hour 4 and the apple alone would end at 1:40. The later end wins, and
    // the points are still added: 90 + 20, cut to 100.
    pet.addHungerWithFood(*std::make_shared<PetFood>("food_apple"));  // 100, its 40 minutes end earlier
    advanceHours(2.9);
    EXPECT_DOUBLE_EQ(pet.hunger(), 100) << "still inside the cake's freeze";
    // Now at hour 5, one hour past the cake's end. Had the apple's end replaced it, more than
    // three hours of decline would show.
    advanceHours(0.1 + 1);
    EXPECT_NEAR(pet.hunger(), 100 - 4.16, 1e-6) << "falling from the cake's end";
}

TEST_F(TamagotchiModelTest, ServerTimesBecomeMomentsOfTheGamesClock) {
    // The record is fetched at server second 1,000,000, and that second is matched to the moment
    // of loading. An unfreeze time of 1,000,600 thus lies 600 seconds ahead, and an update 36,000
    // seconds earlier costs 10 x 4.16 = 41.6 points at once.
    struct Case {
        const char* name;
        nlohmann::json fields;
        double hoursAfterLoading;
        double hunger;
    } cases[] = {
        {"unfreeze 600 s after the record: no decay until then",
         {{"hunger", 50}, {"hunger_unfreezeTime", 1'000'600}},
         600.0 / 3600,
         50},
        {"then decay from the freeze's end",
         {{"hunger", 50}, {"hunger_unfreezeTime", 1'000'600}},
         1 + 600.0 / 3600,
         50 - 4.16},
        {"update time equal to the record's: decay from loading", {{"hunger", 50}}, 1, 50 - 4.16},
        {"update time ten hours before the record: before start-up",
         {{"hunger", 100}, {"hunger_updTime", 1'000'000 - 36'000}},
         0,
         100 - 41.6},
        {"a need sent as text", {{"hunger", "70"}}, 0, 70},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TamagotchiModel pet;
        pet.initPet(record(c.fields));
        advanceHours(c.hoursAfterLoading);
        EXPECT_NEAR(pet.hunger(), c.hunger, 1e-6);
    }
}

TEST_F(TamagotchiModelTest, LoadingTakesTheRecordAndSetsAnIdleStateOnly) {
    TamagotchiModel pet;
    // A state other than the idle ones belongs to something the pet is doing, so loading must not
    // replace it even though hunger is 20.
    pet.setState(PetStates::WALKING);
    pet.initPet(record({{"hunger", 20}}));
    EXPECT_EQ(pet.state(), PetStates::WALKING) << "a walk goes on";
    EXPECT_EQ(pet.petID(), 9);
    EXPECT_EQ(pet.petSpecies, "OWL");
    EXPECT_EQ(pet.petName(), "Kesha");
    // Both values are the shipped configuration's entries for the species OWL.
    EXPECT_EQ(pet.abilityRegeneration(), -300);
    EXPECT_DOUBLE_EQ(pet.abilityTuchaFactor(), 1.2);

    pet.setState(PetStates::IDLE);
    std::vector<std::string> states;
    // The listener asks the model for its state, so the new state must be in place before the
    // event goes out.
    auto heard = pet.addEventListener(TamagotchiEvent::CHANGE_STATE,
                                      [&](const GameEvent&) { states.push_back(pet.state()); });
    pet.initPet(record({{"hunger", 20}, {"name", ""}}));
    EXPECT_THAT(states, ElementsAre(PetStates::IDLE_HUNGRY));
    EXPECT_EQ(pet.petName(), "Kesha") << "an empty name keeps the old one";

    // Both needs are below 30 here, and hunger is looked at first. The name arrives
    // percent-encoded as UTF-8 and is stored decoded.
    pet.initPet(record({{"hunger", 25}, {"happiness", 20}, {"name", "%D0%A1%D0%BE%D0%B2%D0%B0"}}));
    EXPECT_EQ(pet.state(), PetStates::IDLE_HUNGRY) << "hunger wins over sadness";
    EXPECT_EQ(pet.petName(), "Сова");
    pet.initPet(record({{"hunger", 60}, {"happiness", 20}}));
    EXPECT_EQ(pet.state(), PetStates::IDLE_SAD);
}

TEST_F(TamagotchiModelTest, NoRecordForgetsOnlyTheSpeciesAndIdAndAnEmptyListNothing) {
    // Passing a record to the constructor loads it as initPet does.
    TamagotchiModel pet(record({{"hunger", 40}}));
    pet.addAmuletById(7);
    // Null, false and 0 each mean that the user has no pet. The record is loaded again in each
    // round, so there is a species and an id to forget.
    for (const nlohmann::json& none : {nlohmann::json(), nlohmann::json(false), nlohmann::json(0)}) {
        SCOPED_TRACE(none.dump());
        pet.initPet(record({{"hunger", 40}}));
        pet.initPet(none);
        EXPECT_EQ(pet.petID(), 0);
        EXPECT_EQ(pet.petSpecies, "");
        EXPECT_EQ(pet.petName(), "Kesha");
        EXPECT_DOUBLE_EQ(pet.hunger(), 40);
        EXPECT_EQ(pet.amulets().size(), 1u);
    }
    pet.initPet(record());
    // A list without a usable record, whether empty or holding a text, is not the same as no pet:
    // the loaded one stays.
    pet.initPet(nlohmann::json::array());
    EXPECT_EQ(pet.petID(), 9);
    pet.initPet(nlohmann::json::array({"no record"}));
    EXPECT_EQ(pet.petID(), 9);
}

TEST_F(TamagotchiModelTest, AmuletsAreThoseBoundToThisPetAndKeptWithoutAPet) {
    TamagotchiModel pet;
    // Two rows belong to pet 9, one with the id as text and one as a number; the others belong to
    // pet 8 and to none.
    const nlohmann::json owned = nlohmann::json::parse(R"([
        {"amulete_id": 7, "user_id": "1", "pet_id": "9"},
        {"amulete_id": 6, "user_id": "1", "pet_id": 8},
        {"amulete_id": 7, "user_id": "1", "pet_id": 9},
        {"amulete_id": 1, "user_id": "1", "pet_id": 0}])");
    pet.amuletsSet(owned);
    // The last row's pet_id of 0 equals the id of a model without a pet, but must not count as a
    // match.
    EXPECT_TRUE(pet.amulets().empty()) << "no pet, no amulets";
    EXPECT_FALSE(pet.hungerAmuletPercent());

    pet.initPet(record());
    pet.amuletsSet(owned);
    ASSERT_EQ(pet.amulets().size(), 2u) << "the id sent as text matches; another pet's is skipped";
    EXPECT_EQ(std::static_pointer_cast<PetAmulet>(pet.amulets()[0])->type(), "sitosti");
    // Two satiety amulets of 25 percent add up to 50. Happiness gives 0 and not an empty value,
    // because amulets are present but none of them acts on it.
    EXPECT_DOUBLE_EQ(*pet.hungerAmuletPercent(), 50);
    EXPECT_DOUBLE_EQ(*pet.happinessAmuletPercent(), 0);

    pet.initPet(nullptr);
    // Without a pet the call is ignored, so even an empty list does not clear the amulets held.
    pet.amuletsSet(nlohmann::json::array());
    EXPECT_EQ(pet.amulets().size(), 2u) << "the previous amulets stay while there is no pet";
}

TEST_F(TamagotchiModelTest, AmuletsSlowTheDeclineBackToTheUpdateTime) {
    // The percents add up and cut the rate: 25 gives 4.16 x 0.75 = 3.12 and 2.08 x 0.75 = 1.56.
    // The sum is held between 0 and 99, so 120 still leaves 4.16 x 0.01 = 0.0416 an hour, and -10
    // does not speed the decline up.
    struct Case {
        const char* name;
        std::vector<std::pair<int32_t, int32_t>> amulets;  // happiness and hunger percents
        double hungerPerHour, happinessPerHour;
    } cases[] = {
        {"one satiety amulet", {{0, 25}}, 3.12, 2.08},
        {"one happiness amulet", {{25, 0}}, 4.16, 1.56},
        {"120 % is capped at 99 %", {{0, 60}, {0, 60}}, 0.0416, 2.08},
        {"a sum below 0 leaves the rate", {{-10, -10}}, 4.16, 2.08},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TamagotchiModel pet(record());
        // The hour passes before the amulets arrive. A need is worked out from its last update
        // time at the present rate, so a new amulet also changes the time already gone.
        advanceHours(1);
        for (const auto& [happiness, hunger] : c.amulets)
            pet.addAmulet(std::make_shared<FixedAmulet>(happiness, hunger));
        EXPECT_NEAR(pet.hunger(), 100 - c.hungerPerHour, 1e-9) << "the whole hour at the new rate";
        EXPECT_NEAR(pet.happiness(), 100 - c.happinessPerHour, 1e-9);
    }

    // The configured percent, reread when the configuration changes.
    TamagotchiModel pet(record());
    pet.addAmuletById(7);
    advanceHours(1);
    EXPECT_NEAR(pet.hunger(), 100 - 3.12, 1e-9);
    // Replaces the whole configuration, and the refresh makes the amulet take the new percent:
    // 4.16 x 0.5 = 2.08 for the same hour.
    TamagotchiConfig::setData({{"amuletSatietySpeedPercentsDelta", 50}});
    pet.amuletsRefreshValues();
    EXPECT_NEAR(pet.hunger(), 100 - 2.08, 1e-9);
    // Without the amulet the same hour counts at the full rate again, so the value drops although
    // no time has passed.
    pet.removeAmulet(pet.amulets().front());
    EXPECT_NEAR(pet.hunger(), 100 - 4.16, 1e-9);
}

TEST_F(TamagotchiModelTest, TheAbilitySwitchMovesOnlyWhenReEvaluated) {
    TamagotchiModel pet(record({{"pet_species", "PAVLIN"}}));
    int changes = 0;
    auto heard =
        pet.addEventListener(TamagotchiEvent::CHANGE_ABILITIES, [&](const GameEvent&) { ++changes; });
    // Below the limit of 30, but the abilities read a stored switch and not the need itself, so
    // they stay until invalidateAbilities is called.
    pet.setHappiness(29.9);
    EXPECT_EQ(pet.abilityRegeneration(), -120) << "not yet re-evaluated";
    pet.invalidateAbilities();
    EXPECT_FALSE(pet.abilitiesEnabled());
    EXPECT_EQ(pet.abilityRegeneration(), 0);
    EXPECT_DOUBLE_EQ(pet.abilityTuchaFactor(), 1);
    EXPECT_EQ(changes, 1);
    pet.invalidateAbilities();
    EXPECT_EQ(changes, 1) << "no change, no event";

    // Both needs must reach 30, and 30 itself is enough: with hunger at 29.99 the switch stays
    // off, at 30 it goes on.
    pet.setHappiness(30);
    pet.setHunger(29.99);
    pet.invalidateAbilities();
    EXPECT_FALSE(pet.abilitiesEnabled()) << "hunger is still low";
    pet.setHunger(30);
    pet.invalidateAbilities();
    EXPECT_TRUE(pet.abilitiesEnabled());
    EXPECT_EQ(pet.abilityRegeneration(), -120);
    EXPECT_DOUBLE_EQ(pet.abilityTuchaFactor(), 1.5);
    // Four re-evaluations but two events, one for each real change.
    EXPECT_EQ(changes, 2);
}

TEST_F(TamagotchiModelTest, ItemsCountByNameOrNumericIdAndTheHomeNever) {
    TamagotchiModel pet;
    pet.addItem(std::make_shared<PetHome>());
    pet.addItem(std::make_shared<PetFood>("food_apple"));
    pet.addItem(std::make_shared<PetFood>("food_apple"));
    pet.addItem(std::make_shared<PetToy>("toy_ball"));
    // A null item is ignored, so the list holds the home, two apples and the ball.
    pet.addItem(nullptr);
    EXPECT_EQ(pet.items().size(), 4u);
    // A whole number is looked up as a catalogue id, so "11" counts apples. "07" and "11.0" are
    // not in that plain form and are taken as names nobody has. The empty key gives 0 although the
    // home's own type is empty, so the home stays out of the count.
    struct Case {
        const char* key;
        int32_t count;
    } cases[] = {{"food_apple", 2}, {"11", 2}, {"toy_ball", 1}, {"17", 1}, {"07", 0}, {"11.0", 0}, {"", 0}};
    for (const auto& c : cases) EXPECT_EQ(pet.getItemsCountById(c.key), c.count) << c.key;
    // Unlike an unknown name, which counts as 0, an unknown id has no name to count by and throws.
    EXPECT_THROW(pet.getItemsCountById("99"), std::runtime_error) << "an id the catalogue lacks";

    ASSERT_TRUE(pet.getPetHome());
    EXPECT_EQ(pet.getPetHome(), pet.items().front());
    pet.getPetHome()->setPosition(300, 700);
    EXPECT_EQ(pet.getPetHomeCoordinates(), (vexel::Point{300, 700}));
}

TEST_F(TamagotchiModelTest, AddingAndRemovingItemsAnnouncesTheItem) {
    TamagotchiModel pet;
    std::vector<std::string> heard;
    std::vector<vexel::Subscription> subs;
    for (const auto& type : {TamagotchiEvent::ITEM_ADDED, TamagotchiEvent::ITEM_REMOVED})
        subs.push_back(pet.addEventListener(type, [&heard, type](const GameEvent& e) {
            // The event carries a reference to the item under ITEM_REF; a "?" in the log would
            // mean it was missing.
            const auto* item = e.data.ref<TamagotchiModel::Item>(TamagotchiEvent::ITEM_REF);
            heard.push_back(type + " " +
                            (item ? std::dynamic_pointer_cast<PetItemBase>(*item)->boosterType() : "?"));
        }));
    auto apple = std::make_shared<PetFood>("food_apple");
    auto ball = std::make_shared<PetToy>("toy_ball");
    pet.addItem(apple);
    pet.addItem(ball);
    pet.removeItem(apple);
    // The apple has already left, so a second removal does nothing and sends no event.
    pet.removeItem(apple);
    EXPECT_THAT(heard,
                ElementsAre("ITEM_ADDED food_apple", "ITEM_ADDED toy_ball", "ITEM_REMOVED food_apple"));
    // The ball goes without an ITEM_REMOVED, so a listener that follows single events does not
    // learn of it this way.
    pet.removeAllItems();
    EXPECT_TRUE(pet.items().empty());
    EXPECT_EQ(heard.size(), 3u) << "emptied without events";
}

TEST_F(TamagotchiModelTest, ViewsHearEveryChangeBeforeTheEvent) {
    TamagotchiModel pet;
    std::vector<std::string> log;
    std::vector<vexel::Subscription> subs;
    for (const auto& type : {TamagotchiEvent::CHANGE_HUNGER, TamagotchiEvent::CHANGE_STATE,
                             TamagotchiEvent::CHANGE_POSITION, TamagotchiEvent::CHANGE_LOOK_DIRECTION})
        subs.push_back(
            pet.addEventListener(type, [&log, type](const GameEvent&) { log.push_back("event " + type); }));
    // Set before the view joins, to show that a new view is given the current values and not the
    // defaults.
    pet.setX(12);
    auto view = std::make_shared<RecordingPetView>(log);
    log.clear();
    pet.addView(view);
    // On joining, a view gets the position, the needs, the state and the abilities in this order;
    // the look direction is not part of it.
    EXPECT_THAT(log, ElementsAre("x 12", "y 0", "happiness 100", "hunger 100", "state idle", "abilities"));

    log.clear();
    // The value is cut to 100 before anyone hears of it. Each setter tells the views first and
    // sends its event second, so a listener finds the views already up to date.
    pet.setHunger(120);
    // The state was IDLE before; setting it again is still passed on, and it makes the last state
    // equal to the present one.
    pet.setState(PetStates::IDLE);
    pet.setY(5);
    pet.setLookDirection(-1);
    EXPECT_THAT(log, ElementsAre("hunger 100", "event CHANGE_HUNGER", "state idle", "event CHANGE_STATE",
                                 "y 5", "event CHANGE_POSITION", "look -1", "event CHANGE_LOOK_DIRECTION"));
    EXPECT_EQ(pet.lastState(), PetStates::IDLE);

    pet.removeView(view);
    log.clear();
    pet.setHunger(50);
    EXPECT_THAT(log, ElementsAre("event CHANGE_HUNGER"));
}

TEST_F(TamagotchiModelTest, TheConfigurationsLookupsAndTheirTwoDefaultRules) {
    // Covers two different defaults. A missing percent gives 25, while a percent present as null
    // gives 0. For the two ability tables, a missing or null entry gives 0 regeneration and a
    // factor of 1, which change nothing.
    struct Case {
        const char* name;
        nlohmann::json config;
        std::string species;
        int32_t regeneration;
        double factor;
        int32_t fun, satiety;
    } cases[] = {
        {"none stored", nullptr, "OWL", 0, 1, 25, 25},
        {"the species' own entries", shippedConfig(), "OWL", -300, 1.2, 25, 25},
        {"no entry for the species", shippedConfig(), "PARROT", 0, 1, 25, 25},
        {"no species", shippedConfig(), "", 0, 1, 25, 25},
        {"null tables, percents present",
         {{"abilityRegeneration", nullptr},
          {"abilityTuchaFactor", {{"OWL", nullptr}}},
          {"amuletFunSpeedPercentsDelta", 10},
          {"amuletSatietySpeedPercentsDelta", 40}},
         "OWL",
         0,
         1,
         10,
         40},
        {"a null percent is no missing key", {{"amuletFunSpeedPercentsDelta", nullptr}}, "OWL", 0, 1, 0, 25},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TamagotchiConfig::setData(c.config);
        EXPECT_EQ(TamagotchiConfig::getAbilityRegeneration(c.species), c.regeneration);
        EXPECT_DOUBLE_EQ(TamagotchiConfig::getAbilityTuchaFactor(c.species), c.factor);
        EXPECT_EQ(TamagotchiConfig::amuletFunSpeedPercentsDelta(), c.fun);
        EXPECT_EQ(TamagotchiConfig::amuletSatietySpeedPercentsDelta(), c.satiety);
        // The amulets are made after the configuration is set, so they show the percents of this
        // case.
        EXPECT_EQ(PetAmulet("veseliya").happinessSpeedPercentsDelta(), c.fun);
        EXPECT_EQ(PetAmulet("sitosti").hungerSpeedPercentsDelta(), c.satiety);
    }
    // Amulets of other types, even an empty one, slow neither need.
    EXPECT_EQ(PetAmulet("life").happinessSpeedPercentsDelta() + PetAmulet("").hungerSpeedPercentsDelta(), 0);
}

}  // namespace
}  // namespace nestora::test

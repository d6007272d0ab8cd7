// What the pet sends to the game server and what the headless pet commands do: an item used
// online and offline, the species choice and the first naming, and the pet's log line.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "game/mobile/PetCommands.h"
#include "game/tamagotchi/PetNameRule.h"
#include "game/tamagotchi/items/PetFood.h"
#include "game/tamagotchi/items/PetToy.h"
#include "game/tamagotchi/pet/PetController.h"
#include "tests/game/net/CommandsFixture.h"
#include "tests/game/tamagotchi/PetFixture.h"

namespace nestora::test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Runs pet actions against a scripted server and compares the commands they send with what they
// change in the player's own data. commandsOf executes a piece of code and hands back what it
// sent, so one test can look at the traffic and at the resulting stock, needs or name. A reply has
// to be scripted on http before the command that should receive it. The pet, the boosters and the
// online switch are shared state reached through Config and UserBoosters, and tests that drop
// Config::iam do so last because pet() reads through it.
class PetCommandsTest : public CommandsFixture {
protected:
    void SetUp() override {
        CommandsFixture::SetUp();
        // Using an item looks its name up in the catalogue and throws when the name is missing
        // there, so the catalogues are installed for every test. The stock added after them is
        // three of the apple, id 11, and one of the marker, id 16.
        PetFixture::installPetCatalogues();
        UserBoosters::addBooster("11", 3);
        UserBoosters::addBooster("16", 1);
    }
    TamagotchiModel& pet() { return Config::iam->tamagotchiModel(); }
    void givePet() {
        // Both needs start at 50, halfway, so that a rise from an item is visible and not cut off
        // at the top.
        pet().initPet({{{"pet_id", 9}, {"pet_species", "OWL"}, {"hunger", 50}, {"happiness", 50}}});
    }
    // The needs of 100 differ from the 50 that givePet sets, which keeps the server's pet distinct
    // from the local one. The name is put in as given, so a caller passes it percent-encoded when
    // it wants the decoding covered.
    static nlohmann::json petReply(const std::string& name) {
        return {
            {"tamagotchi",
             {{{"pet_id", 9}, {"pet_species", "OWL"}, {"name", name}, {"hunger", 100}, {"happiness", 100}}}},
            {"users_amuletes", nlohmann::json::array()}};
    }
    /// The last "[pet] " record of the game's log.
    static nlohmann::json loggedPet() {
        const std::string log = Log::getInstanse().getLog();
        // Searching for the brace as well skips plain messages with the same prefix, such as the
        // one about a chosen species. The search runs from the end, so a second logPet in one test
        // is read and not the first.
        const auto at = log.rfind("[pet] {");
        if (at == std::string::npos) return nullptr;
        const auto from = at + 6;
        // The six skipped characters are the prefix with its space, which leaves the brace as the
        // first character. A record without a line break runs to the end of the log, and broken
        // JSON gives a discarded value instead of an exception.
        return nlohmann::json::parse(log.substr(from, log.find('\n', from) - from), nullptr, false);
    }
};

TEST_F(PetCommandsTest, AnItemUsedOnlineTakesOneBoosterAndSendsItsCatalogueId) {
    givePet();
    PetController controller(Config::iam->sharedTamagotchiModel());
    const auto sent = commandsOf([&] {
        controller.useItem(std::make_shared<PetFood>("food_apple"));
        controller.useItem(std::make_shared<PetToy>("toy_marker"));
    });
    // The commands come in the order of use, and each carries the catalogue id as a string rather
    // than the item's name. The stock falls from 3 to 2 and from 1 to 0.
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0]["act"], "petGiveFood");
    EXPECT_EQ(ownFields(sent[0]), (nlohmann::json{{"petID", 9}, {"foodBoosterID", "11"}}));
    EXPECT_EQ(sent[1]["act"], "petGiveToy");
    EXPECT_EQ(ownFields(sent[1]), (nlohmann::json{{"petID", 9}, {"toyBoosterID", "16"}}));
    EXPECT_EQ(UserBoosters::getCountByName("food_apple"), 2);
    EXPECT_EQ(UserBoosters::getCountByName("toy_marker"), 0);
    EXPECT_EQ(pet().lastUsedItemType, TamagotchiModel::ITEM_TYPE_TOY);
}

TEST_F(PetCommandsTest, OfflineAnItemStillTakesItsBoosterAndRaisesTheNeed) {
    givePet();
    Config::setIsOnline(false);
    PetController controller(Config::iam->sharedTamagotchiModel());
    EXPECT_TRUE(commandsOf([&] { controller.useItem(std::make_shared<PetFood>("food_apple")); }).empty());
    EXPECT_EQ(UserBoosters::getCountByName("food_apple"), 2);
    // No step runs, so no decay is mixed in, and 50 plus the apple's 20 points is 70 almost
    // exactly.
    EXPECT_NEAR(pet().hunger(), 70, 1e-9);
}

TEST_F(PetCommandsTest, ChoosingSendsTheSpeciesAndAppliesTheReply) {
    http->respond(indexUrl(), okReply(petReply("")));
    EXPECT_THAT(PetCommands::choose("PARROT"), HasSubstr("no species"));
    // The comparison is case-sensitive: OWL is a species and owl is not.
    EXPECT_THAT(PetCommands::choose("owl"), HasSubstr("no species"));
    std::string answer;
    const auto sent = commandsOf([&] { answer = PetCommands::choose("OWL"); });
    EXPECT_EQ(answer, "");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0]["act"], "chooseBird");
    EXPECT_EQ(ownFields(sent[0]), (nlohmann::json{{"birdSpecies", "OWL"}}));
    // The id 9 exists only in the scripted reply, as no pet was given in this test, so finding it
    // shows that the reply was applied.
    EXPECT_EQ(pet().petID(), 9);
    EXPECT_THAT(Log::getInstanse().getLog(), HasSubstr("[pet] chose OWL"));

    Config::setIsOnline(false);
    EXPECT_TRUE(commandsOf([] { PetCommands::choose("PAVLIN"); }).empty()) << "offline nothing is sent";
    Config::iam.reset();
    EXPECT_EQ(PetCommands::choose("OWL"), "no player");
}

TEST_F(PetCommandsTest, NamingRefusesWhatTheNamingDialogRefusesAndSendsTheName) {
    // This name is acceptable in itself, so the answer shows that a missing pet is reported on its
    // own.
    EXPECT_EQ(PetCommands::name("Kesha"), "no pet");
    givePet();
    // The list covers a name that is too short, a space, a digit, the letter Ё, a hyphen, sixteen
    // letters where fifteen are the limit, and the dialog's default text.
    const std::vector<std::string> refusedNames = {
        "K", "Ke sha", "Kesha1", "Ёжик", "Kesha-Ke", std::string(16, 'k'), PetNameRule::DEFAULT_TEXT, ""};
    for (const std::string& refused : refusedNames)
        EXPECT_THAT(PetCommands::name(refused), HasSubstr("refuses")) << refused;
    EXPECT_EQ(pet().petName(), "");

    // The name travels percent-encoded in both directions: the command carries the encoded form,
    // and the model must hold the decoded one after the reply.
    http->respond(indexUrl(), okReply(petReply("%D0%A1%D0%BE%D0%B2%D0%B0")));
    const auto sent = commandsOf([] { EXPECT_EQ(PetCommands::name("Сова"), ""); });
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0]["act"], "setNamePet");
    EXPECT_EQ(ownFields(sent[0]),
              (nlohmann::json{{"pet_name", Connection::encodeMessage("Сова")}, {"petID", 9}}));
    EXPECT_EQ(pet().petName(), "Сова");
    EXPECT_TRUE(PetNameRule::accepts("Ke")) << "two letters are enough";
    EXPECT_TRUE(PetNameRule::accepts(std::string(15, 'k')));
}

TEST_F(PetCommandsTest, TheLogLineSaysWhatThePetIsAndGivesNow) {
    givePet();
    pet().setHunger(20);
    PetController controller(Config::iam->sharedTamagotchiModel());
    auto apple = std::make_shared<PetFood>("food_apple");
    pet().addItem(apple);
    Config::iam->initTimeRegeneration();
    EXPECT_EQ(PetCommands::logPet(""), "");
    nlohmann::json logged = loggedPet();
    EXPECT_EQ(logged["id"], 9);
    EXPECT_EQ(logged["species"], "OWL");
    EXPECT_TRUE(logged["name"].is_null());
    EXPECT_DOUBLE_EQ(logged["hunger"].get<double>(), 20);
    EXPECT_EQ(logged["state"], "idle") << "a need alone changes no state";
    // Hunger is down to 20, but the abilities switch is changed by the controller's step and not
    // by setHunger. Until a step runs, the regeneration bonus of -300 still counts, and a life
    // takes 1800 - 300 = 1500 seconds.
    EXPECT_EQ(logged["abilities"], true) << "the switch as last set";
    EXPECT_EQ(logged["regeneration"], -300);
    EXPECT_EQ(logged["lifeSeconds"], 1500);
    EXPECT_THAT(logged["items"], ElementsAre("food_apple"));

    // One step is enough for the controller to see the low need and turn the abilities off. The
    // bonus then goes to 0 and a life takes the full 1800 seconds.
    controller.step();
    PetCommands::logPet("");
    logged = loggedPet();
    EXPECT_EQ(logged["abilities"], false);
    EXPECT_EQ(logged["regeneration"], 0);
    EXPECT_DOUBLE_EQ(logged["cloudFactor"].get<double>(), 1);
    EXPECT_EQ(logged["lifeSeconds"], 1800);
    Config::iam.reset();
    EXPECT_EQ(PetCommands::logPet(""), "no player");
}

}  // namespace
}  // namespace nestora::test

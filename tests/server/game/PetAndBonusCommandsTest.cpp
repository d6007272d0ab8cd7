/*
 * Sends pet and bonus-task commands to a game server, once for each kind of store, and checks the
 * JSON replies. A login gives the player boosters and a fixed sum of coins, then each command's
 * effect is read from its own reply or from a later login. The tests share the fixture's clock and
 * network name: moving `now` runs the pet's needs down, and changing `network` makes the same ids
 * stand for other players. Commands build on one another, so the order inside a test matters: pet
 * ids, booster counts and balances carry over from step to step.
 */
#include <gtest/gtest.h>

#include "protocol/WireCodec.h"
#include "tests/server/support/GameServerFixture.h"

namespace nestora::server::test {
namespace {

using nlohmann::json;

class PetAndBonusCommandsTest : public GameServerOnEachStore {
public:
    // The base set-up runs first, and the prices are overridden before start(), so the server
    // comes up with them.
    void SetUp() override {
        GameServerOnEachStore::SetUp();
        // No daily coins, so that the sums below are the table prices alone.
        figureOverrides["dailyBonuses"] = {{"1", {{"money", 0}, {"bonusId", 0}, {"bonusId2", 0}}}};
        start();
    }
    // A first login bringing boosters (food 11 apple, 14 cake; toy 15 bubbles), then the coins
    // in the store (more than a first contact may bring).
    void login(const std::string& id, std::int64_t coins) {
        json progress = {{"c", 0}, {"b", {{"11", 3}, {"14", 1}, {"15", 1}}}};
        // loc_prog travels as JSON text inside the JSON request, hence dump(). The coins are set
        // after the login, so the balance a test starts from is exactly the one it asked for.
        send(id, "auth", {{"loc_prog", progress.dump()}});
        setCoins(id, coins);
    }
    // The reply is const, and nlohmann::json does not turn a missing key of a const object into
    // null. Call this on replies that carry the pet; a refusal may carry it too, as the failed
    // rename below does.
    json pet(const json& reply) { return reply["tamagotchi"][0]; }
};

// A booster missing from the list counts as 0, the same as one listed with none left.
std::int64_t boosterCount(const json& list, const std::string& id) {
    for (const auto& b : list) {
        if (b["booster_id"] == id) return b["count"].get<std::int64_t>();
    }
    return 0;
}

TEST_P(PetAndBonusCommandsTest, ThePetIsChosenFromTheSpeciesOfTheTableAndReset) {
    login("101", 0);
    // Cake 14 is in stock from the login, so the refusal comes from the missing pet and not from
    // the booster.
    EXPECT_EQ(send("101", "petGiveFood", {{"petID", 1}, {"foodBoosterID", 14}}).reply["error"], "no_pet");
    // The species must match the table exactly: lower case, a trailing space and an empty string
    // are each refused, and none of them leaves a pet behind, or the choice of OWL below would
    // fail.
    for (const char* species : {"owl", "PARROT", "", "OWL "})
        EXPECT_EQ(send("101", "chooseBird", {{"birdSpecies", species}}).reply["error"], "unknown_species")
            << species;

    json chosen = send("101", "chooseBird", {{"birdSpecies", "OWL"}}).reply;
    ASSERT_TRUE(chosen["tamagotchi"].is_array());
    EXPECT_EQ(pet(chosen)["pet_species"], "OWL");
    EXPECT_EQ(pet(chosen)["pet_id"], 1);
    EXPECT_EQ(pet(chosen)["hunger"], 100);
    EXPECT_EQ(pet(chosen)["fetch_data_time"], kStart);
    EXPECT_EQ(send("101", "chooseBird", {{"birdSpecies", "PAVLIN"}}).reply["error"], "already_has_pet");

    json auth = send("101", "auth", {}).reply;
    EXPECT_EQ(pet(auth)["pet_species"], "OWL");
    EXPECT_EQ(auth["tamagotchi_config"]["abilityRegeneration"]["OWL"], -300);
    json reset = send("101", "resetTamagotchi").reply;
    // This has to come before the [] below: on a non-const json, [] adds a missing key as null,
    // and the null check would then pass without the server having sent the key. The reset reply
    // sends an explicit null, while a later login leaves the key out.
    EXPECT_TRUE(reset.contains("tamagotchi"));
    EXPECT_TRUE(reset["tamagotchi"].is_null());
    EXPECT_FALSE(send("101", "auth", {}).reply.contains("tamagotchi"));
    // A new pet is a new pet: amulets bound to the old one stay with the old id.
    EXPECT_EQ(pet(send("101", "chooseBird", {{"birdSpecies", "PAVLIN"}}).reply)["pet_id"], 2);
}

TEST_P(PetAndBonusCommandsTest, TheFirstNameIsFreeAndARenameIsPaid) {
    // 60 coins pay for one rename at 50 but not for a second.
    login("101", 60);
    send("101", "chooseBird", {{"birdSpecies", "PAVLIN"}});
    struct Case {
        std::string name;
        const char* error;
    };
    // Too short, a space, a digit, one letter too long (16, while 15 passes below), Ё, which lies
    // outside the Unicode range А to я, and empty.
    const std::vector<Case> refused = {
        {"A", "malformed"},      {"Bo b", "malformed"},
        {"Kesha1", "malformed"}, {std::string(16, 'k'), "malformed"},
        {"Ёжик", "malformed"},   {"", "malformed"},
    };
    for (const auto& c : refused)
        EXPECT_EQ(send("101", "setNamePet", {{"pet_name", WireCodec::encodeMessage(c.name)}, {"petID", 1}})
                      .reply["error"],
                  c.error)
            << c.name;
    EXPECT_EQ(send("101", "setNamePet", {{"pet_name", "Kesha"}, {"petID", 2}}).reply["error"], "no_pet")
        << "another pet's id";

    // Cyrillic names go over the wire encoded and come back encoded, so the reply is decoded
    // before comparing. The plain Latin names below are sent and returned as they are.
    json named =
        send("101", "setNamePet", {{"pet_name", WireCodec::encodeMessage("Совушка")}, {"petID", 1}}).reply;
    EXPECT_FALSE(named.contains("error"));
    EXPECT_EQ(WireCodec::decodeMessage(pet(named)["name"].get<std::string>()), "Совушка");
    EXPECT_EQ(named["user"]["money"], 60) << "naming is free";
    EXPECT_EQ(send("101", "setNamePet", {{"pet_name", "Kesha"}, {"petID", 1}}).reply["error"],
              "already_named")
        << "the free naming cannot rename";

    json renamed = send("101", "validRenamePet", {{"pet_name", std::string(15, 'k')}, {"petID", 1}}).reply;
    EXPECT_FALSE(renamed.contains("error"));
    EXPECT_EQ(renamed["user"]["money"], 10) << "the rename costs the table's 50";
    // 10 coins are left against a price of 50. The refusal still carries the pet and the player,
    // which shows that neither the name nor the balance changed.
    json broke = send("101", "validRenamePet", {{"pet_name", "Kesha"}, {"petID", 1}}).reply;
    EXPECT_EQ(broke["error"], "not_enough_money");
    EXPECT_EQ(pet(broke)["name"], std::string(15, 'k'));
    EXPECT_EQ(broke["user"]["money"], 10);
}

TEST_P(PetAndBonusCommandsTest, NeedsRunDownWithTimeAndItemsRaiseThemFromNow) {
    login("101", 5000);
    send("101", "chooseBird", {{"birdSpecies", "OWL"}});
    EXPECT_EQ(send("101", "petGiveToy", {{"petID", 1}, {"toyBoosterID", 14}}).reply["error"], "unknown_item")
        << "food is no toy";
    EXPECT_EQ(send("101", "petGiveFood", {{"petID", 1}, {"foodBoosterID", 3}}).reply["error"], "unknown_item")
        << "a level booster is no food";

    now += 10 * 3600;  // hunger 100 - 41.6, happiness 100 - 20.8
    json fed = send("101", "petGiveFood", {{"petID", 1}, {"foodBoosterID", 11}}).reply;
    ASSERT_FALSE(fed.contains("error")) << fed["error"];
    // Ten hours at 4.16 an hour take 41.6 from 100, and the apple adds 20 to the 58.4 left: 78.4.
    EXPECT_NEAR(pet(fed)["hunger"].get<double>(), 58.4 + 20, 1e-6);
    EXPECT_EQ(pet(fed)["hunger_updTime"], now.load());
    EXPECT_EQ(pet(fed)["hunger_unfreezeTime"], now.load() + 2400);
    // Ten hours at 2.08 would leave 79.2, yet the reply shows 100: a need's loss is worked out
    // when an item raises that need, not when the other one is fed.
    EXPECT_EQ(pet(fed)["happiness"], 100) << "the other need is left as it was stored";
    EXPECT_EQ(boosterCount(fed["user_boosters"], "11"), 2);

    // Inside the freeze the need holds; a shorter freeze does not cut the running one.
    now += 1200;
    json again = send("101", "petGiveFood", {{"petID", 1}, {"foodBoosterID", 11}}).reply;
    // Twenty minutes lie inside the 2400 seconds of freeze, so nothing was lost: 78.4 + 20 = 98.4.
    // The freeze is counted anew from this feeding.
    EXPECT_NEAR(pet(again)["hunger"].get<double>(), 98.4, 1e-6);
    EXPECT_EQ(pet(again)["hunger_unfreezeTime"], now.load() + 2400);
    json cake = send("101", "petGiveFood", {{"petID", 1}, {"foodBoosterID", 14}}).reply;
    EXPECT_EQ(pet(cake)["hunger"], 100) << "never above full";
    EXPECT_EQ(pet(cake)["hunger_unfreezeTime"], now.load() + 14400);
    // The login brought a single cake, used just above.
    EXPECT_EQ(send("101", "petGiveFood", {{"petID", 1}, {"foodBoosterID", 14}}).reply["error"], "none_left");

    // The happiness amulet bound to the pet slows its need by a quarter.
    json amulet = send("101", "buy_amulet", {{"amulete_id", 6}, {"pet_id", 0}}).reply;
    ASSERT_FALSE(amulet.contains("error"));
    EXPECT_EQ(amulet["users_amuletes"][0]["pet_id"], 1) << "a pet amulet for no pet goes to the pet";
    now += 10 * 3600 - 1200;  // 20 hours after the choice: 100 - 20 * 2.08 * 0.75
    json toy = send("101", "petGiveToy", {{"petID", 1}, {"toyBoosterID", 15}}).reply;
    // Happiness has not been touched since the choice, so the whole 20 hours are counted now, at
    // the amulet's slower rate even for the hours before it was bought: 100 - 31.2 + 10 = 78.8.
    EXPECT_NEAR(pet(toy)["happiness"].get<double>(), 100 - 20 * 2.08 * 0.75 + 10, 1e-6);
}

TEST_P(PetAndBonusCommandsTest, BonusTaskRewardNeedsEveryTaskAndIsPaidOnce) {
    network = "okm";
    send("101", "auth", {});
    EXPECT_EQ(send("101", "complete_bonus_quest").reply["error"], "tasks_not_done");
    // Asks as player 101 with a fixed friends list; q1 and q3 are the client's own word on its
    // tasks. 203 is listed before it has logged in, so the list alone does not make a friend
    // count.
    auto check = [&](int q1, int q3) {
        return send("101", "check_bonus_quest",
                    {{"friends_list", "201,202,203"}, {"q1", q1}, {"q2", 1}, {"q3", q3}})
            .reply;
    };
    send("201", "auth", {{"id_inviter", "101"}});
    send("202", "auth", {{"id_inviter", "101"}});
    send("204", "auth", {});
    send("204", "auth", {{"id_inviter", "101"}});  // an inviter named after the first login does not count
    send("205", "auth", {{"id_inviter", "999"}});  // an inviter who does not play
    json two = check(1, 1);
    EXPECT_EQ(two["friendsQuest"], "201,202");
    // [] on this non-const reply gives null for a missing key as well, so this holds whether the
    // key is absent or null.
    EXPECT_EQ(two["user"]["bonusquests"], nullptr);
    send("203", "auth", {{"id_inviter", "101"}});
    EXPECT_FALSE(check(0, 1)["user"].contains("bonusquests")) << "the group task is not done";
    json done = check(1, 1);
    EXPECT_EQ(done["friendsQuest"], "201,202,203");
    // The value goes from absent to 1 when every task is done, and to 2 once the reward is paid.
    EXPECT_EQ(done["user"]["bonusquests"], 1);
    json paid = send("101", "complete_bonus_quest").reply;
    EXPECT_EQ(paid["user"]["money"], 800);
    EXPECT_EQ(paid["user"]["bonusquests"], 2);
    json again = send("101", "complete_bonus_quest").reply;
    EXPECT_EQ(again["error"], "already_rewarded");
    EXPECT_EQ(again["user"]["money"], 800);
    EXPECT_EQ(check(1, 1)["user"]["bonusquests"], 2) << "a later check does not open the reward again";

    // Where the like cannot be checked by the server, it is not taken on the client's word.
    network = "vkm";
    send("101", "auth", {});
    for (const char* id : {"301", "302", "303"}) send(id, "auth", {{"id_inviter", "101"}});
    const json liked = send("101", "check_like_quest").reply;
    EXPECT_EQ(liked["hasLiked"], 0);
    EXPECT_TRUE(liked["user"].is_object()) << "the client waits for the refreshed player";
    // Player 101 of the other network was already at 2; here the key is absent, so the two are
    // separate players.
    EXPECT_FALSE(check(1, 1)["user"].contains("bonusquests"));
    EXPECT_EQ(send("101", "complete_bonus_quest").reply["error"], "tasks_not_done");
}

TEST_P(PetAndBonusCommandsTest, RefererIsTheInviterOfTheFirstLogin) {
    send("101", "auth", {});
    send("102", "auth", {{"id_inviter", "101"}});
    EXPECT_EQ(send("102", "mbg_refferer").reply["mbg_refferer"], 101);
    // A player without an inviter gets the number 0, not a missing key.
    EXPECT_EQ(send("101", "mbg_refferer").reply["mbg_refferer"], 0);
    // The reply is the same empty object even when an entry of the list is not an id.
    EXPECT_EQ(send("101", "invite_friends", {{"friends", "501,502,../x"}}).reply, json::object());
}

// Runs every test above once for each store that eachStore() gives, with storeName naming the
// runs.
INSTANTIATE_TEST_SUITE_P(Stores, PetAndBonusCommandsTest, eachStore(), storeName);

}  // namespace
}  // namespace nestora::server::test

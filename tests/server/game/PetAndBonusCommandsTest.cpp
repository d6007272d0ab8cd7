#include <gtest/gtest.h>

#include "protocol/WireCodec.h"
#include "tests/server/support/GameServerFixture.h"

namespace nestora::server::test {
namespace {

using nlohmann::json;

class PetAndBonusCommandsTest : public GameServerFixture {
public:
    void SetUp() override {
        GameServerFixture::SetUp();
        start();
    }
};

std::int64_t boosterCount(const json& list, const std::string& id) {
    for (const auto& b : list) {
        if (b["booster_id"] == id) return b["count"].get<std::int64_t>();
    }
    return 0;
}

TEST_F(PetAndBonusCommandsTest, ThePetIsChosenNamedFedAndReset) {
    json progress = {{"c", 0}, {"b", {{"14", 1}, {"15", 1}}}};
    send("101", "auth", {{"loc_prog", progress.dump()}});
    EXPECT_EQ(send("101", "petGiveFood", {{"petID", 1}, {"foodBoosterID", 14}}).reply["error"], "no_pet");

    json chosen = send("101", "chooseBird", {{"birdSpecies", "owl"}}).reply;
    ASSERT_TRUE(chosen["tamagotchi"].is_array());
    EXPECT_EQ(chosen["tamagotchi"][0]["pet_species"], "owl");
    EXPECT_EQ(chosen["tamagotchi"][0]["pet_id"], 1);
    EXPECT_EQ(chosen["tamagotchi"][0]["fetch_data_time"], kStart);
    EXPECT_EQ(send("101", "chooseBird", {{"birdSpecies", "parrot"}}).reply["error"], "already_has_pet");

    json named = send("101", "setNamePet", {{"pet_name", WireCodec::encodeMessage("Сова Ли")}, {"petID", 1}}).reply;
    EXPECT_EQ(WireCodec::decodeMessage(named["tamagotchi"][0]["name"].get<std::string>()), "Сова Ли");

    json fed = send("101", "petGiveFood", {{"petID", 1}, {"foodBoosterID", 14}}).reply;
    EXPECT_FALSE(fed.contains("error"));
    EXPECT_EQ(boosterCount(fed["user_boosters"], "14"), 0);
    EXPECT_EQ(send("101", "petGiveFood", {{"petID", 1}, {"foodBoosterID", 14}}).reply["error"], "none_left");
    EXPECT_EQ(send("101", "petGiveToy", {{"petID", 1}, {"toyBoosterID", 14}}).reply["error"], "unknown_item")
        << "food is no toy";
    EXPECT_FALSE(send("101", "petGiveToy", {{"petID", 1}, {"toyBoosterID", 15}}).reply.contains("error"));

    EXPECT_EQ(send("101", "auth", {}).reply["tamagotchi"][0]["pet_species"], "owl");
    json reset = send("101", "resetTamagotchi").reply;
    EXPECT_TRUE(reset.contains("tamagotchi"));
    EXPECT_TRUE(reset["tamagotchi"].is_null());
    EXPECT_FALSE(send("101", "auth", {}).reply.contains("tamagotchi"));
}

TEST_F(PetAndBonusCommandsTest, BonusTaskRewardIsPaidOnce) {
    send("102", "auth", {});
    send("101", "auth", {{"friends_list", "102,103"}});
    json quest = send("101", "check_bonus_quest", {{"friends_list", "102,103"}, {"q1", 1}, {"q2", 1}, {"q3", 1}}).reply;
    EXPECT_EQ(quest["friendsQuest"], "102");
    EXPECT_EQ(send("101", "check_like_quest").reply["hasLiked"], 0);
    EXPECT_EQ(send("101", "complete_bonus_quest").reply["user"]["money"], 800);
    json again = send("101", "complete_bonus_quest").reply;
    EXPECT_EQ(again["error"], "already_rewarded");
    EXPECT_EQ(again["user"]["money"], 800);
}

}  // namespace
}  // namespace nestora::server::test

// What each command method puts on the wire, and when it sends nothing.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "game/gui/dialogs/DataBooster.h"
#include "game/net/socialapi/Data/GiftType.h"
#include "game/net/socialapi/Data/RequestType.h"
#include "tests/game/net/CommandsFixture.h"

namespace nestora::test {
namespace {

struct CommandCase {
    std::string name;
    std::function<void()> call;
    std::string act;
    nlohmann::json fields;
    bool needsNetwork = false;  // sent only while a social network is active
};

DataBooster ballPack() {
    DataBooster pack;
    pack.boosterId = "2";
    pack.name = "ball";
    pack.type = "pack_2";
    pack.cout = 5;
    pack.price = 100;
    return pack;
}

std::vector<CommandCase> everyCommand() {
    const auto none = nlohmann::json::object();
    return {
        {"newGame", [] { Connection::newGame(); }, "new_game", none, true},
        {"endGame",
         [] { Connection::endGame(1, 1, 1500, 2, 1); },
         "end_game",
         {{"loc", 1},
          {"level", 1},
          {"score", 1500},
          {"star", 2},
          {"success", 1},
          {"savepets", 0},
          {"friends_list", "11,12"}},
         true},
        {"levelTop",
         [] { Connection::levelTop(4, 2); },
         "level_top",
         {{"level", 4}, {"loc", 2}, {"friends_list", "11,12"}}},
        {"justOpenLocation", [] { Connection::justOpenLocation(); }, "just_unlock_location", none, true},
        {"timeOpenLocaton", [] { Connection::timeOpenLocaton(); }, "validOpenLoc", none},
        {"buyAmulet",
         [] { Connection::buyAmulet("life", 0, Connection::BUY_FROM_AMULET_SHOP); },
         "buy_amulet",
         {{"amulete_id", 1}, {"pet_id", 0}, {"price", 3000}},
         true},
        {"buyBooster",
         [] {
             Config::freeTutorialItem = true;
             Connection::buyBooster(ballPack(), Connection::BUY_FROM_BOOSTER_INGAMEPANEL);
         },
         "buy_booster",
         {{"booster_id", 2}, {"key", "pack_2"}, {"tutorialItem", 1}},
         true},
        {"buyLife", [] { Connection::buyLife(); }, "buy_life", none, true},
        {"buyMoves", [] { Connection::buyMoves(); }, "buy_moves", none, true},
        {"abortBuyMoves", [] { Connection::abortBuyMoves(); }, "abortMoves", none},
        {"buyBirds", [] { Connection::buyBirds(); }, "buy_pets", none, true},
        {"buyBest", [] { Connection::buyBest(0); }, "buyBest", {{"index", 0}}},
        {"openFreeBooster",
         [] { Connection::openFreeBooster("2"); },
         "add_free_booster",
         {{"booster_id", "2"}},
         true},
        {"setBonusBooster",
         [] { Connection::setBonusBooster("1", 2); },
         "buy_booster",
         {{"booster_id", "1"}, {"count", 2}}},
        {"updateUserInfo", [] { Connection::updateUserInfo(); }, "buy_booster", none, true},
        {"decreaseCountBooster",
         [] { Connection::decreaseCountBooster("2"); },
         "decrease_count_booster",
         {{"booster_id", "2"}},
         true},
        {"refreshMoney", [] { Connection::refreshMoney(); }, "refresh_money", none},
        {"recoverLife", [] { Connection::recoverLife(); }, "recover_life", none, true},
        {"addWheelWin",
         [] {
             Connection::addWheelWin(
                 {{"type", "booster"}, {"add", "ball"}, {"elements", {1, 2}}, {"win", 0}});
         },
         "winInWeel",
         {{"type", "booster"}, {"add", "ball"}, {"elements", "[1,2]"}, {"win", 1}}},
        {"addWheelWin without elements",
         [] {
             Connection::addWheelWin({{"type", "money"}, {"add", 50}});
         },
         "winInWeel",
         {{"type", "money"}, {"add", 50}, {"elements", "[]"}, {"win", 1}}},
        {"updateUser", [] { Connection::updateUser(); }, "updateInfoUser", none},
        {"checkCanBuyCheapEgss", [] { Connection::checkCanBuyCheapEgss([](bool) {}); },
         "check_can_buy_discount", none, true},
        {"checkBonusQuest",
         [] {
             Connection::checkBonusQuest({0, 1, 0, 1, 1});
         },
         "check_bonus_quest",
         {{"friends_list", "11,12"}, {"q1", 1}, {"q2", 0}, {"q3", 1}},
         true},
        {"checkBonusQuest with unset tasks",
         [] {
             Connection::checkBonusQuest({1, 1});
         },
         "check_bonus_quest",
         {{"friends_list", "11,12"}, {"q1", 1}, {"q2", 0}, {"q3", 0}},
         true},
        {"checkLikeQuest", [] { Connection::checkLikeQuest(); }, "check_like_quest", none, true},
        {"completeBonusQuest", [] { Connection::completeBonusQuest(); }, "complete_bonus_quest", none},
        {"friendRequest of a life to two friends",
         [] { Connection::friendRequest("21,22", RequestType::SEND_LIFE, GiftType::LIFE); },
         "request",
         {{"friend_id", "21,22"}, {"request_id", 3}, {"value", "life"}}},
        {"friendRequest with data",
         [] { Connection::friendRequest("21", RequestType::ASK_OPEN_LOCATION, GiftType::EPISODE, "4"); },
         "request",
         {{"friend_id", "21"}, {"request_id", 1}, {"value", "episode"}, {"request_data", "4"}}},
        {"acceptGift",
         [] { Connection::acceptGift(GiftType::HELP, "21", RequestType::ASK_LIFE); },
         "accept_gift",
         {{"request_id", 4}, {"friend_id", "21"}, {"value", "help"}}},
        {"acceptGift without a value",
         [] { Connection::acceptGift("", "21", RequestType::MESSAGE); },
         "accept_gift",
         {{"request_id", 5}, {"friend_id", "21"}}},
        {"sendNotification",
         [] { Connection::sendNotification("21,22", "Help me! Ж"); },
         "send_api_request",
         {{"users_id", "21,22"}, {"message", "Help%20me%21%20%D0%96"}}},
        {"sendFrindBooster",
         [] {
             Connection::sendFrindBooster("21", {{"type", "booster"}, {"add", "pick"}, {"id", 9}});
         },
         "sendBoosterFiren",
         {{"type", "booster"}, {"add", "pick"}, {"id", "21"}}},
        {"inviteFriends",
         [] {
             Connection::inviteFriends({"21", "22"});
         },
         "invite_friends",
         {{"friends", {"21", "22"}}}},
        {"getMbgRefferer", [] { Connection::getMbgRefferer(); }, "mbg_refferer", none},
        {"updateMsg", [] { Connection::updateMsg(); }, "updatemsg", none},
        {"setNamePet",
         [] { Connection::setNamePet("Ke ša", 5); },
         "setNamePet",
         {{"pet_name", "Ke%20%C5%A1a"}, {"petID", 5}}},
        {"renamePet",
         [] { Connection::renamePet("Bo Bo", 5, [](const std::string&) {}); },
         "validRenamePet",
         {{"pet_name", "Bo%20Bo"}, {"petID", 5}}},
        {"chooseBird", [] { Connection::chooseBird("owl", [] {}); }, "chooseBird", {{"birdSpecies", "owl"}}},
        {"petGiveFood",
         [] { Connection::petGiveFood(5, "40"); },
         "petGiveFood",
         {{"petID", 5}, {"foodBoosterID", "40"}}},
        {"petGiveToy",
         [] { Connection::petGiveToy(5, "41"); },
         "petGiveToy",
         {{"petID", 5}, {"toyBoosterID", "41"}}},
        {"resetTamagotchiProgress", [] { Connection::resetTamagotchiProgress(); }, "resetTamagotchi", none},
        {"debugOpenLevel",
         [] { Connection::debugOpenLevel(17); },
         "debug_open_level",
         {{"level", 2}, {"loc", 2}}},
        {"debugMoney", [] { Connection::debugMoney(); }, "debug_money", none},
        {"debugLife", [] { Connection::debugLife(); }, "debug_life", none},
        {"debugMoneySilver", [] { Connection::debugMoneySilver(); }, "debugMoneySilver", none},
        {"cheatBooster",
         [] { Connection::cheatBooster("3", "10"); },
         "cheatBoosters",
         {{"id", 3}, {"setVal", "10"}}},
        {"reset", [] { Connection::reset(); }, "reset", none},
        {"resetMemcache", [] { Connection::resetMemcache(); }, "reset_memcache", none},
    };
}

class CommandFieldsTest : public CommandsFixture {
protected:
    void SetUp() override {
        CommandsFixture::SetUp();
        Config::bestShop =
            nlohmann::json::parse(R"([{"type": "booster", "name": "pick", "count": 2, "price": 50}])");
    }
};

TEST_F(CommandFieldsTest, EachCommandSendsItsOwnFieldsInTheSignedEnvelope) {
    for (const auto& c : everyCommand()) {
        SCOPED_TRACE(c.name);
        const auto sent = commandsOf(c.call);
        ASSERT_EQ(sent.size(), 1u);
        const auto& command = sent.front();
        EXPECT_EQ(command["act"], c.act);
        EXPECT_EQ(command["user_id"], "555");
        EXPECT_EQ(command["social"], "vk");
        EXPECT_EQ(command["time"], 7);
        EXPECT_TRUE(WireCodec::verifyRequestSig(command, ""));
        EXPECT_EQ(ownFields(command), c.fields);
    }
}

TEST_F(CommandFieldsTest, OfflineNoCommandIsSent) {
    Config::setIsOnline(false);
    for (const auto& c : everyCommand()) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(commandsOf(c.call).empty());
    }
    advance(20000);
    EXPECT_TRUE(gameCommands().empty());
    EXPECT_TRUE(BadRequest::bedRequst().empty());
}

TEST_F(CommandFieldsTest, WithoutANetworkOnlyTheCommandsThatNeedNoneAreSent) {
    KroSocApi::network.clear();
    KroSocApi::network_user_id = "null";
    for (const auto& c : everyCommand()) {
        SCOPED_TRACE(c.name);
        const auto sent = commandsOf(c.call);
        if (c.needsNetwork) {
            EXPECT_TRUE(sent.empty());
        } else {
            ASSERT_EQ(sent.size(), 1u);
            EXPECT_EQ(sent.front()["act"], c.act);
            EXPECT_EQ(sent.front()["social"], nullptr);
        }
    }
}

TEST_F(CommandFieldsTest, TheFreeTutorialItemIsMarkedOnceAndSpentEvenOffline) {
    Config::freeTutorialItem = true;
    auto first = commandsOf([] { Connection::buyBooster(ballPack()); });
    auto second = commandsOf([] { Connection::buyBooster(ballPack()); });
    ASSERT_EQ(first.size(), 1u);
    ASSERT_EQ(second.size(), 1u);
    EXPECT_EQ(first.front()["tutorialItem"], 1);
    EXPECT_EQ(second.front()["tutorialItem"], 0);

    Config::freeTutorialItem = true;
    KroSocApi::network.clear();
    EXPECT_TRUE(commandsOf([] { Connection::buyBooster(ballPack()); }).empty());
    EXPECT_FALSE(Config::freeTutorialItem);
}

TEST_F(CommandFieldsTest, TheResetAlsoForgetsTheDeviceOnTheMobServer) {
    Connection::reset();
    advance(2000);
    std::vector<std::string> mobActs;
    for (const auto& sent : http->sent())
        if (sent.request.url == mobUrl()) mobActs.push_back(commandOf(sent.request).value("act", "?"));
    EXPECT_THAT(mobActs, ::testing::ElementsAre("clear_gc_data"));
}

}  // namespace
}  // namespace nestora::test

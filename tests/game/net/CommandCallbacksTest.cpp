// When the callbacks and events of the commands come: after the reply, after a failed
// exchange, at once offline, or never; and the friends' and pet's local changes.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "game/events/EngineEvents.h"
#include "game/net/socialapi/Data/GiftType.h"
#include "game/net/socialapi/Data/RequestType.h"
#include "game/net/socialapi/KroSocApi.h"
#include "game/net/socialapi/NetworkEvent.h"
#include "game/net/socialapi/Networks/TestSocNetwork.h"
#include "game/tamagotchi/TamagotchiModel.h"
#include "tests/game/net/CommandsFixture.h"

namespace nestora::test {
namespace {

using ::testing::ElementsAre;

class CommandCallbacksTest : public CommandsFixture {
protected:
    /// The game server answers every command with this reply from now on.
    void answer(const nlohmann::json& reply) { http->respond(indexUrl(), okReply(reply)); }
    /// The game server stops answering: each command ends in "error" after its 15-second clock.
    void goSilent() { http->forget(indexUrl()); }
};

TEST_F(CommandCallbacksTest, ReplyCallbacksRunOnceAfterTheReplyOrTheFailedExchange) {
    struct Case {
        std::string name;
        bool silent;  // the server never answers
        std::function<void(std::vector<std::string>& calls)> send;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"a chosen bird after the reply",
         false,
         [](auto& calls) { Connection::chooseBird("owl", [&calls] { calls.push_back("chosen"); }); },
         {"chosen"}},
        {"a chosen bird after a failed exchange",
         true,
         [](auto& calls) { Connection::chooseBird("owl", [&calls] { calls.push_back("chosen"); }); },
         {"chosen"}},
        {"a rename gets the reply's text",
         false,
         [](auto& calls) {
             Connection::renamePet("Bo", 5, [&calls](const std::string& t) { calls.push_back(t); });
         },
         {R"({"ok":1})"}},
        {"a rename gets the failure",
         true,
         [](auto& calls) {
             Connection::renamePet("Bo", 5, [&calls](const std::string& t) { calls.push_back(t); });
         },
         {"error"}},
        {"a used booster after the reply",
         false,
         [](auto& calls) { Connection::decreaseCountBooster("2", [&calls] { calls.push_back("counted"); }); },
         {"counted"}},
        {"the discount with a reply that does not allow it",
         false,
         [](auto& calls) {
             Connection::checkCanBuyCheapEgss([&calls](bool ok) { calls.push_back(ok ? "yes" : "no"); });
         },
         {"no"}},
        {"the discount after a failed exchange",
         true,
         [](auto& calls) {
             Connection::checkCanBuyCheapEgss([&calls](bool ok) { calls.push_back(ok ? "yes" : "no"); });
         },
         {"no"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts with no request in flight and an empty queue.
        ServerLoader::resetForTests();
        BadRequest::resetForTests();
        answer({{"ok", 1}});
        if (c.silent) goSilent();
        std::vector<std::string> calls;
        c.send(calls);
        EXPECT_TRUE(calls.empty()) << "nothing before the answer";
        advance(c.silent ? 16000 : 2000);
        EXPECT_EQ(calls, c.expected);
        // A failed head stays queued and goes again; its later outcome reaches no caller twice.
        answer({{"ok", 2}});
        advance(40000);
        EXPECT_EQ(calls, c.expected) << "once only";
    }
}

TEST_F(CommandCallbacksTest, TheDiscountIsDecidedByTheServersAnswer) {
    struct Case {
        nlohmann::json reply;
        bool allowed;
    };
    const Case cases[] = {
        {{{"can_buy_discount", "1"}}, true},
        {{{"can_buy_discount", 1}}, true},
        {{{"can_buy_discount", "0"}}, false},
        {nlohmann::json::object(), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reply.dump());
        answer(c.reply);
        std::optional<bool> answered;
        Connection::checkCanBuyCheapEgss([&](bool ok) { answered = ok; });
        advance(2000);
        EXPECT_EQ(answered, std::optional<bool>(c.allowed));
    }
}

TEST_F(CommandCallbacksTest, OfflineTheDiscountAndTheBirdAnswerAtOnceAndTheRenameNever) {
    Config::setIsOnline(false);
    std::vector<std::string> calls;
    Connection::checkCanBuyCheapEgss([&](bool ok) { calls.push_back(ok ? "discount" : "no discount"); });
    Connection::chooseBird("owl", [&] { calls.push_back("bird"); });
    Connection::renamePet("Bo", 5, [&](const std::string&) { calls.push_back("rename"); });
    EXPECT_THAT(calls, ElementsAre("discount", "bird"));
    advance(20000);
    EXPECT_THAT(calls, ElementsAre("discount", "bird"));
    EXPECT_TRUE(gameCommands().empty());
}

TEST_F(CommandCallbacksTest, OnlineWithoutANetworkTheDiscountIsNeitherAskedNorAnswered) {
    KroSocApi::network.clear();
    int calls = 0;
    Connection::checkCanBuyCheapEgss([&](bool) { ++calls; });
    advance(20000);
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(gameCommands().empty());
}

TEST_F(CommandCallbacksTest, EventsFollowTheReplyOfTheCheatAndTheMessagePoll) {
    record({EngineEvents::CHANGE_BOOSTER_COUNT, EngineEvents::UPDATE_STATUS_ONLINE});
    int statusConnect = 0;
    auto sub = KroSocApi::GLOBAL_DISPATCHER().addEventListener(NetworkEvent::STATUS_CONNECT,
                                                               [&](const GameEvent&) { ++statusConnect; });
    goSilent();
    Connection::cheatBooster("3", "1");
    Connection::updateMsg();
    EXPECT_EQ(statusConnect, 1) << "the map's icon shows activity before the poll goes";
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(heldActsOfIndex(), (std::vector<std::string>{"cheatBoosters", "updatemsg"}))
        << "the poll goes beside the queue";

    answer(nlohmann::json::object());
    for (const auto& held : http->held()) http->reply(held.id, okReply());
    advance(2000);
    EXPECT_EQ(sent(EngineEvents::CHANGE_BOOSTER_COUNT),
              (std::vector<nlohmann::json>{{{"type", ""}, {"count", 0}}}));
    EXPECT_EQ(sent(EngineEvents::UPDATE_STATUS_ONLINE).size(), 1u);
}

TEST_F(CommandCallbacksTest, ALifeLocksEachFriendBeforeAnythingIsSentEvenWithoutANetwork) {
    KroSocApi::network.clear();
    Config::setIsOnline(false);
    record({EngineEvents::FRIEND_BECAME_LOCKED});
    Connection::friendRequest("21,22", RequestType::SEND_LIFE, GiftType::LIFE);
    EXPECT_TRUE(FriendsLock::isLock("21", RequestType::SEND_LIFE));
    EXPECT_TRUE(FriendsLock::isLock("22", RequestType::SEND_LIFE));
    EXPECT_FALSE(FriendsLock::isLock("21", RequestType::ASK_LIFE));
    EXPECT_EQ(sent(EngineEvents::FRIEND_BECAME_LOCKED), (std::vector<nlohmann::json>{{{"uid", "21,22"}}}));
}

TEST_F(CommandCallbacksTest, OnlyALifeLocksAndAnEmptyGiftDoesNothingAtAll) {
    record({EngineEvents::FRIEND_BECAME_LOCKED});
    const auto asked =
        commandsOf([] { Connection::friendRequest("21", RequestType::ASK_LIFE, GiftType::HELP); });
    const auto empty = commandsOf([] { Connection::friendRequest("22", RequestType::SEND_LIFE, ""); });
    EXPECT_EQ(asked.size(), 1u);
    EXPECT_TRUE(empty.empty());
    EXPECT_TRUE(FriendsLock::list().empty());
    EXPECT_TRUE(events.empty());
}

TEST_F(CommandCallbacksTest, OnlyASingleFriendIsAskedForCoinsThroughTheNetwork) {
    struct Case {
        std::string name;
        nlohmann::json friends;
        std::vector<std::string> asked;
    };
    const Case cases[] = {
        {"one friend by network id", nlohmann::json::parse(R"([{"network_id": "31", "id": "x"}])"), {"31"}},
        {"one friend by id", nlohmann::json::parse(R"([{"id": 32}])"), {"32"}},
        {"two friends", nlohmann::json::parse(R"([{"network_id": "31"}, {"network_id": "33"}])"), {}},
        {"no friends", nlohmann::json::array(), {}},
        {"no list", nullptr, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto backEnd = std::make_shared<TestSocNetwork>("30");
        KroSocApi::api = backEnd;
        EXPECT_TRUE(commandsOf([&] { Connection::addFriends(c.friends); }).empty());
        std::vector<std::string> asked;
        for (const auto& sent : backEnd->requests) {
            asked.push_back(sent.ids);
            EXPECT_EQ(sent.text,
                      "wall_need_money");  // the key stands for its text while no language is loaded
        }
        EXPECT_EQ(asked, c.asked);
    }
}

TEST_F(CommandCallbacksTest, ThePetIsForgottenAtOnceOfflineAndByTheServerOnline) {
    TamagotchiModel& pet = Config::iam->tamagotchiModel();
    pet.initPet(nlohmann::json::parse(R"([{"pet_id": 9, "pet_species": "owl", "name": "Ke%20%C5%A1a"}])"));
    ASSERT_EQ(pet.petID(), 9);
    EXPECT_EQ(pet.petName(), "Ke ša");

    EXPECT_EQ(commandsOf([] { Connection::resetTamagotchiProgress(); }).size(), 1u);
    EXPECT_EQ(pet.petID(), 9) << "online the reply sets the pet";

    Config::setIsOnline(false);
    Connection::resetTamagotchiProgress();
    EXPECT_EQ(pet.petID(), 0);
    EXPECT_EQ(pet.petSpecies, "");
    EXPECT_FALSE(Config::iam->hasTamagotchi());
}

}  // namespace
}  // namespace nestora::test

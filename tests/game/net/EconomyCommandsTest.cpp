// Purchases, rewards and the booster used on a level, on the player and the local stores.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "game/events/EngineEvents.h"
#include "game/gui/dialogs/DataBooster.h"
#include "game/tamagotchi/PetAmulet.h"
#include "game/tamagotchi/TamagotchiModel.h"
#include "tests/game/net/CommandsFixture.h"

namespace nestora::test {
namespace {

using ::testing::HasSubstr;

// Exercises purchases, rewards and booster use against the real player object and the local
// booster and amulet stores. A test sets up eggs, lives and stores, makes a Connection call, and
// then compares three results: the commands that went out, the state left on the player and in the
// stores, and the log. Most calls run inside commandsOf, which hands back the commands they
// caused. The player, the stores, the frame queue, the log and the prices are static state, so the
// table tests rebuild what they depend on before they run a row.
class EconomyCommandsTest : public CommandsFixture {
protected:
    // Goes through Config::iam on each call, so a check that runs late reads the player that is
    // current then, not the one that existed when the table was built.
    User& user() { return *Config::iam; }

    // A command without an act is kept as "?", so it still counts when a test expects an empty
    // list or one exact act.
    std::vector<std::string> actsOf(const std::function<void()>& call) {
        std::vector<std::string> acts;
        for (const auto& command : commandsOf(call)) acts.push_back(command.value("act", "?"));
        return acts;
    }

    // The price covers the whole pack, not one piece: five balls at 120 take a player from 500
    // eggs to 380.
    static DataBooster pack(const std::string& id, const std::string& name, int32_t count, int32_t price) {
        DataBooster p;
        p.boosterId = id;
        p.name = name;
        p.type = "pack_1";
        p.cout = count;
        p.price = price;
        return p;
    }
};

// Pairs most purchases with a refused twin. A paid row must lower the eggs, grant the goods and
// send one command; a refused row must leave eggs and goods alone, send nothing and log how many
// eggs are missing.
TEST_F(EconomyCommandsTest, PurchasesPayAndGrantOrOnlyLogWhenEggsAreShort) {
    // Fixed prices make the expected numbers derivable: 50 eggs against a life cost of 90 leave 40
    // missing, 10 against 60 leave 50, and 299 against 300 leave 1. The abort row adds the same 60
    // back, so 10 becomes 70.
    BalanceData::life_cost = 90;
    BalanceData::moves_price = 60;
    BalanceData::buyBird = 300;
    struct Case {
        std::string name;
        int32_t money;
        std::function<void()> buy;
        std::string act;  // "" when nothing is sent
        int32_t moneyAfter;
        std::function<void()> check;
        std::string logLine;  // "" when none is expected
    };
    // The amulet prices are not set here but follow from the rows: the life amulet takes 5000 down
    // to 2000, so it costs 3000, and 2400 eggs being 100 short puts regeneration at 2500. The buy
    // and check functions are stored, not run, while the table is built.
    const Case cases[] = {
        {"a booster pack", 500, [] { Connection::buyBooster(pack("2", "ball", 5, 120)); }, "buy_booster", 380,
         [] { EXPECT_EQ(UserBoosters::getCountByName("ball"), 5); }, ""},
        {"a booster pack without the eggs", 100, [] { Connection::buyBooster(pack("2", "ball", 5, 120)); },
         "", 100, [] { EXPECT_EQ(UserBoosters::getCountByName("ball"), 0); },
         "Buy booster - not enough money. You need 20"},
        {"the lives", 100, [] { EXPECT_TRUE(Connection::buyLife()); }, "buy_life", 10,
         [this] { EXPECT_EQ(user().life(), user().max_life); }, ""},
        {"the lives without the eggs", 50, [] { EXPECT_FALSE(Connection::buyLife()); }, "", 50,
         [this] { EXPECT_EQ(user().life(), 2); }, "Buy life - not enough money. You need 40"},
        {"extra moves", 100, [] { Connection::buyMoves(); }, "buy_moves", 40, [] {}, ""},
        {"extra moves without the eggs", 10, [] { Connection::buyMoves(); }, "", 10, [] {},
         "Buy moves - not enough money. You need 50"},
        {"the moves given back", 10, [] { Connection::abortBuyMoves(); }, "abortMoves", 70, [] {}, ""},
        {"the lost birds", 1000, [] { Connection::buyBirds(); }, "buy_pets", 700,
         [] { EXPECT_EQ(EnterFramePlayer::queuedCount(), 1u); }, ""},
        {"the lost birds without the eggs", 299, [] { Connection::buyBirds(); }, "", 299,
         [] { EXPECT_EQ(EnterFramePlayer::queuedCount(), 0u); }, "Buy birds - not enough money. You need 1"},
        {"the life amulet", 5000, [] { Connection::buyAmulet("life", 0, Connection::BUY_FROM_AMULET_SHOP); },
         "buy_amulet", 2000,
         [this] {
             // The amulet raises the cap and also fills the lives up to it; the row starts with
             // two lives, so a raised cap alone would fail the next check.
             EXPECT_EQ(user().max_life, Config::MAX_LIFE_AMULET);
             EXPECT_EQ(user().life(), Config::MAX_LIFE_AMULET);
             EXPECT_TRUE(UserAmuletes::isHasAmulet("life"));
         },
         ""},
        {"an amulet without the eggs", 2400, [] { Connection::buyAmulet("regeneration", 0, "shop"); }, "",
         2400, [] { EXPECT_FALSE(UserAmuletes::isHasAmulet("regeneration")); },
         "Buy amulet - not enough money. You need 100"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Without these resets the five balls of the first row would still be there when the
        // second row expects none, and a queued bird return would be counted again.
        UserBoosters::resetForTests();
        // The purchase names its booster by id "2" while the checks count by the name "ball"; this
        // catalogue entry links the two.
        UserBoosters::setDataBoosters(
            nlohmann::json::parse(R"({"2": {"id": "2", "name": "ball", "type": "booster"}})"));
        UserAmuletes::setList(nlohmann::json::array());
        EnterFramePlayer::resetForTests();
        Log::resetForTests();
        // Eggs and lives are set after the new player is made, because they belong to that player.
        newPlayer().setMoney(c.money);
        // Two lives lie below the cap, so a refill is visible and a refused purchase can be seen
        // to leave them at two.
        user().setLife(2);

        // The purchase happens here, and the checks below rely on it having finished.
        const auto acts = actsOf(c.buy);

        EXPECT_EQ(user().money(), c.moneyAfter);
        c.check();
        if (c.act.empty()) {
            EXPECT_TRUE(acts.empty());
        } else {
            EXPECT_THAT(acts, ::testing::ElementsAre(c.act));
        }
        if (!c.logLine.empty()) {
            EXPECT_THAT(Log::getInstanse().getLog(), HasSubstr(c.logLine));
        }
    }
}

// Buying the amulet while a life is regenerating must change both the regeneration time and the
// countdown already running, which drops from 1000 to 400.
TEST_F(EconomyCommandsTest, TheRegenerationAmuletShortensTheRunningCountdown) {
    user().setLife(3);
    user().my_time = 1000;
    record({EngineEvents::CHANGE_LIFES_COUNT});
    std::vector<int32_t> countdownSeen;
    // The handler notes the countdown at the moment of the event. Reading it after the purchase
    // would not show whether listeners were told before or after it was shortened. The
    // subscription is held in a local because the handler writes to a local vector.
    auto sub = VexelGlobalEventDispatcher::instance().addEventListener(
        EngineEvents::CHANGE_LIFES_COUNT,
        [&](const GameEvent&) { countdownSeen.push_back(Config::iam->my_time); });
    Connection::buyAmulet("regeneration", 0, "shop");
    EXPECT_EQ(user().time_regeneration(), Config::LIFE_REGENERATION_AMULET);
    EXPECT_EQ(user().my_time, 400);
    // Stops the test when no event came, since back() on an empty vector is undefined.
    ASSERT_FALSE(countdownSeen.empty());
    EXPECT_EQ(countdownSeen.back(), 400) << "the last announcement carries the shortened countdown";
    // Saved at once: the amulet survives a restart of the stores.
    UserAmuletes::loadLocalProgress();
    // The reload reads the amulets from the local store again, so this holds because the purchase
    // wrote them there.
    EXPECT_TRUE(UserAmuletes::isHasAmulet("regeneration"));
}

TEST_F(EconomyCommandsTest, AnAmuletAlreadyOwnedCostsNothingAndSendsNothing) {
    // Id 3 and the name "prosperity" used below mean the same amulet, which is why the purchase
    // finds it already owned.
    UserAmuletes::addAmulete(3);
    const int32_t before = user().money();
    EXPECT_TRUE(actsOf([] { Connection::buyAmulet("prosperity", 0, "shop"); }).empty());
    EXPECT_EQ(user().money(), before);
}

// A pet id of 0 in the call is replaced by the id of the current pet, here 9. The replaced id must
// agree in three places: the command, the amulets worn by the pet and the amulet store.
TEST_F(EconomyCommandsTest, APetAmuletForPetZeroGoesToTheCurrentPet) {
    user().tamagotchiModel().initPet({{{"pet_id", 9}}});
    const auto sent =
        commandsOf([] { Connection::buyAmulet("petLuck", 0, Connection::BUY_FROM_AMULET_GAME_START); });
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent.front()["pet_id"], 9);
    const auto& worn = user().tamagotchiModel().amulets();
    ASSERT_EQ(worn.size(), 1u);
    // The model hands out its amulets through a base type, so a cast is needed to reach the type
    // name.
    EXPECT_EQ(std::dynamic_pointer_cast<PetAmulet>(worn.front())->type(), "petLuck");
    // The stored record must carry 9 as well; a 0 here would tie the saved amulet to no particular
    // pet.
    EXPECT_EQ(UserAmuletes::getUserAmuletsArray().back()["pet_id"], 9);
}

// The name is resolved before the eggs are touched, so the exception leaves the player's money as
// it was.
TEST_F(EconomyCommandsTest, AnUnknownAmuletFailsBeforeAnythingIsPaid) {
    const int32_t before = user().money();
    EXPECT_THROW(Connection::buyAmulet("nothing-like-it", 0, "shop"), std::runtime_error);
    EXPECT_EQ(user().money(), before);
    // The throwing call is made outside commandsOf, so the test itself lets time pass to give a
    // queued command the chance to go out.
    advance(2000);
    EXPECT_TRUE(gameCommands().empty());
}

// The purchase puts the return of the birds into the frame queue. The request event appears when
// onEnterFrame runs, so code that buys birds cannot count on it having fired when buyBirds
// returns.
TEST_F(EconomyCommandsTest, TheLostBirdsComeBackOnTheNextFrame) {
    BalanceData::buyBird = 300;
    record({EngineEvents::RETURN_LOST_PET_REQUEST});
    Connection::buyBirds();
    EXPECT_TRUE(sent(EngineEvents::RETURN_LOST_PET_REQUEST).empty());
    EnterFramePlayer::onEnterFrame();
    EXPECT_EQ(sent(EngineEvents::RETURN_LOST_PET_REQUEST).size(), 1u);
}

// The command goes out in all these rows, even for an offer that cannot be paid or an index
// without a row. Locally the row's price is taken first, and the goods are granted after that.
TEST_F(EconomyCommandsTest, ABestOfferIsSentFirstAndGrantedOnlyWhenPaid) {
    // Rows are addressed by position, from 0 to 5. The "bp" row has one price for its whole
    // content, so its inner rows need none. The "varan_sale" row is bought here through its
    // "or_buy" part: 400 eggs are taken, not 1.
    Config::bestShop = nlohmann::json::parse(R"([
        {"type": "booster", "name": "pick", "count": 3, "price": 100},
        {"type": "amulet", "name": "prosperity", "price": 200},
        {"type": "bp", "price": 300, "data": [
            {"type": "booster", "name": "rocket", "count": 2},
            {"type": "amulet", "name": "life"},
            {"type": "food", "name": "seeds", "count": 5}]},
        {"type": "varan_sale", "price": 1, "or_buy": {"type": "booster", "name": "ball", "count": 4, "price": 400}},
        {"type": "toy", "name": "bell", "price": 50},
        {"type": "booster", "name": "no-such-booster", "count": 1, "price": 10}])");
    struct Case {
        std::string name;
        int32_t index;
        int32_t money;
        int32_t moneyAfter;
        std::function<void()> check;
    };
    // Row 3 appears twice to show both sides of the price: 1000 eggs become 600 with four balls
    // granted, while 399 eggs are one short and stay 399.
    const Case cases[] = {
        {"a booster row", 0, 1000, 900, [] { EXPECT_EQ(UserBoosters::getCountByName("pick"), 3); }},
        {"an amulet row", 1, 1000, 800, [] { EXPECT_TRUE(UserAmuletes::isHasAmulet("prosperity")); }},
        {"a pack of rows", 2, 1000, 700,
         [] {
             EXPECT_EQ(UserBoosters::getCountByName("rocket"), 2);
             EXPECT_TRUE(UserAmuletes::isHasAmulet("life"));
         }},
        {"a sale row takes its full offer", 3, 1000, 600,
         [] { EXPECT_EQ(UserBoosters::getCountByName("ball"), 4); }},
        {"a pet item changes nothing here", 4, 1000, 950, [] {}},
        {"a row without the eggs", 3, 399, 399, [] { EXPECT_EQ(UserBoosters::getCountByName("ball"), 0); }},
        {"an index past the rows", 17, 1000, 1000, [] {}},
        {"a negative index", -1, 1000, 1000, [] {}},
        {"a row the catalogue does not know is paid and logged", 5, 1000, 990,
         [] { EXPECT_THAT(Log::getInstanse().getLog(), HasSubstr("[Connection.buyBest] cannot grant")); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        UserBoosters::resetForTests();
        // The catalogue leaves out "no-such-booster" on purpose. Offer 5 is therefore paid, 1000
        // down to 990, and then ends in a log line instead of a grant.
        UserBoosters::setDataBoosters(nlohmann::json::parse(R"({
            "1": {"id": "1", "name": "pick"}, "2": {"id": "2", "name": "ball"}, "3": {"id": "3", "name": "rocket"}})"));
        // With the amulet list emptied, an amulet found by a check was granted by the current row.
        UserAmuletes::setList(nlohmann::json::array());
        newPlayer().setMoney(c.money);
        const auto sent = commandsOf([&] { Connection::buyBest(c.index); });
        ASSERT_EQ(sent.size(), 1u);
        // The index is sent as given, even 17 or -1. Comparing the whole object also makes an
        // extra field fail.
        EXPECT_EQ(ownFields(sent.front()), (nlohmann::json{{"index", c.index}}));
        EXPECT_EQ(user().money(), c.moneyAfter);
        c.check();
    }
}

// deleteBooster lowers the count, saves it and reports it by itself, so together with the explicit
// report two commands are expected, in call order.
TEST_F(EconomyCommandsTest, AUsedBoosterIsCountedDownSavedAndReported) {
    UserBoosters::addBooster("2", 3);
    int replies = 0;
    const auto sent = commandsOf([&] {
        UserBoosters::deleteBooster("2");
        // The reply handler of the booster's own report runs after the reply.
        Connection::decreaseCountBooster("1", [&] { ++replies; });
        // Still inside the call no reply has arrived, so the handler must not have run; the single
        // run is checked after commandsOf returns.
        EXPECT_EQ(replies, 0);
    });
    EXPECT_EQ(UserBoosters::getCountByName("ball"), 2);
    // Loading replaces the counts in memory with the saved ones; 3 less 1 must still read 2
    // afterwards.
    UserBoosters::loadLocalProgress();
    EXPECT_EQ(UserBoosters::getCountByName("ball"), 2) << "the lowered count was saved";
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0]["act"], "decrease_count_booster");
    EXPECT_EQ(ownFields(sent[0]), (nlohmann::json{{"booster_id", "2"}}));
    EXPECT_EQ(ownFields(sent[1]), (nlohmann::json{{"booster_id", "1"}}));
    EXPECT_EQ(replies, 1);
}

// Offline, the booster is granted at once and a note is kept in the offline settings, so that
// collectUserData can hand the grant over later.
TEST_F(EconomyCommandsTest, AFreeBoosterTakenOfflineIsAddedAndRememberedForTheNextLogin) {
    Config::setIsOnline(false);
    Connection::openFreeBooster("2");
    Connection::openFreeBooster("3");
    EXPECT_EQ(UserBoosters::getCountByName("ball"), Config::NUM_FREE_BOOSTER);
    EXPECT_EQ(UserBoosters::getCountByName("rocket"), Config::NUM_FREE_BOOSTER);
    // The second booster is appended to the note of the first, not written over it. The literal
    // count of 3 ties this check to the value of NUM_FREE_BOOSTER.
    const auto remembered = SharedManager::getSettingOfflineData("free_add_booster");
    ASSERT_TRUE(remembered.has_value());
    EXPECT_EQ(*remembered,
              nlohmann::json::parse(R"([{"booster_id": "2", "count": 3}, {"booster_id": "3", "count": 3}])"));
    // The remembered list is passed on unchanged under "free_boost".
    EXPECT_EQ(Connection::collectUserData()["free_boost"], *remembered);
    advance(2000);
    EXPECT_TRUE(gameCommands().empty());
}

// Lives and boosters are checked before time moves on, so the grants cannot depend on a reply from
// the server.
TEST_F(EconomyCommandsTest, RewardsWithoutPaymentGrantLocallyFirst) {
    user().setLife(1);
    Connection::recoverLife();
    EXPECT_EQ(user().life(), user().max_life);
    Connection::setBonusBooster("1", 2);
    EXPECT_EQ(UserBoosters::getCountByName("pick"), 2);
    advance(2000);
    // The commands keep the order of the calls. A bonus booster goes out under the same act as a
    // bought one, "buy_booster".
    const auto commands = gameCommands();
    ASSERT_EQ(commands.size(), 2u);
    EXPECT_EQ(commands[0]["act"], "recover_life");
    EXPECT_EQ(commands[1]["act"], "buy_booster");
}

TEST_F(EconomyCommandsTest, TheDebugButtonsChangeThePlayerAndSave) {
    record({EngineEvents::SAVE_PROGRESS});
    user().setLife(1);
    // The player ends up the same in both modes; what differs is the number of save requests.
    for (const bool online : {true, false}) {
        SCOPED_TRACE(online ? "online" : "offline");
        Config::setIsOnline(online);
        user().setMoney(3);
        user().setLife(1);
        // Drops the events of the setup and of the previous round, so the count below covers just
        // the three debug calls.
        events.clear();
        Connection::debugMoney();
        Connection::debugLife();
        Connection::debugMoneySilver();
        EXPECT_EQ(user().money(), 5000000);
        EXPECT_EQ(user().life(), user().max_life);
        // Offline the three calls ask for three saves, online for two.
        EXPECT_EQ(sent(EngineEvents::SAVE_PROGRESS).size(), online ? 2u : 3u);
    }
}

}  // namespace
}  // namespace nestora::test

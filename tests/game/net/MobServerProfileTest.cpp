// The mob-server client and the offline start on the real profile stores.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "game/events/EngineEvents.h"
#include "game/net/Connection.h"
#include "game/net/mobserver/ConnectMobServer.h"
#include "game/net/socialapi/NetworkEvent.h"
#include "tests/game/figures/ProfileFixture.h"
#include "tests/game/net/NetFixture.h"
#include "vexel/runtime/TestReset.h"

namespace nestora::test {
namespace {

using ::testing::ElementsAre;

// Feeds server progress and the offline start through the real player and profile stores, with
// HTTP replaced by a scripted client. The progress tests hand a record to saveGCData and read the
// player and stores afterwards. The start tests call connectLocal and follow the order in which
// its callback and the AUTH_OK event are noted in one shared list. Replies arrive when the frame
// loop runs, so a test has to answer a held request and then advance the loop.
class MobServerProfileTest : public ProfileFixture {
protected:
    void SetUp() override {
        ProfileFixture::SetUp();
        // Comes before the setup below, since it resets the device info, the dispatcher and the
        // mob-server hooks and would undo what is set earlier.
        resetNetState();
        http = std::make_shared<vexel::FakeHttpClient>();
        vexel::setHttpClient(http);
        // Ties HTTP to the frame loop: a scripted reply is delivered when a frame polls the
        // client.
        pump = vexel::FrameLoop::instance().addPump([this] { http->poll(); });
        DeviceInfo::instance().udid = "0123456789abcdef0123456789abcdef";
        UserBoosters::setDataBoosters(nlohmann::json::parse(R"({
            "1": {"id": "1", "name": "pick", "need": 4, "type": "booster"},
            "2": {"id": "2", "name": "ball", "need": 7, "type": "booster"}})"));
        authOk = Connection::GLOBAL_DISPATCHER().addEventListener(
            NetworkEvent::AUTH_OK, [this](const GameEvent&) { steps.push_back("auth_ok"); });
    }
    void TearDown() override {
        // The listener and the pump both capture the fixture, so they are released before the
        // global state is taken down and before the base fixture ends.
        authOk.reset();
        pump.reset();
        resetNetState();
        vexel::resetEverything();  // now, while the hooks that capture the fixture are valid
        ProfileFixture::TearDown();
    }

    std::shared_ptr<vexel::FakeHttpClient> http;
    vexel::Subscription pump;
    vexel::Subscription authOk;
    // Written by the AUTH_OK listener and by the callbacks of the tests, so one comparison checks
    // both the order and the number of calls.
    std::vector<std::string> steps;
};

TEST_F(MobServerProfileTest, ServerProgressIsWrittenIntoThePlayerAndTheStores) {
    newPlayer();
    record({EngineEvents::SAVE_PROGRESS});
    // Set to true so that the false expected at the end must come from saveGCData.
    Config::firstLoad = true;
    const auto levels = nlohmann::json::array({{{"loc", 1}, {"level", 1}, {"score", 500}, {"star", 3}},
                                               {{"loc", 1}, {"level", 2}, {"score", 400}, {"star", 2}}});
    // The boosters map an id to a count, and the amulets are likewise keyed by id. The player's
    // position is not part of the record: it follows from the levels, where 1/2 as the last one
    // won puts the player at 1/3.
    ConnectMobServer::saveGCData({{"l", levels},
                                  {"b", {{"2", 3}}},
                                  {"a", {{"5", 1}}},
                                  {"lf", 4},
                                  {"lf_tm", 1773140000},
                                  {"max_lf", 8},
                                  {"c", 950},
                                  {"ts", 5}});
    const User& user = *Config::iam;
    EXPECT_EQ(user.life(), 4);
    EXPECT_EQ(user.life_time, 1773140000);
    EXPECT_EQ(user.max_life, 8);
    EXPECT_EQ(user.money(), 950);
    EXPECT_EQ(Userlevels::list().size(), 2u);
    EXPECT_EQ(user.loc(), 1);
    EXPECT_EQ(user.level(), 3);  // the level after the last one won
    EXPECT_EQ(UserBoosters::getCountById("2"), 3);
    ASSERT_EQ(UserAmuletes::getUserAmuletsArray().size(), 1u);
    // The key of the amulet map ends up as the string id of the stored record.
    EXPECT_EQ(UserAmuletes::getUserAmuletsArray()[0]["amulete_id"], "5");
    EXPECT_FALSE(Config::firstLoad);
    EXPECT_FALSE(sent(EngineEvents::SAVE_PROGRESS).empty());
}

// The mob server hands back what a device once sent it: a record outside what play makes is
// cut to it (a cap outside 1..12 is refused), never shown or spent as it stands.
TEST_F(MobServerProfileTest, ServerProgressOutsideWhatPlayMakesIsBroughtIntoRange) {
    struct Case {
        // Kept as JSON so that a row can hold a value no int32_t could, such as -1e15.
        nlohmann::json lives, cap, coins;
        int32_t wantLives, wantCap, wantCoins;
    };
    // The cap is settled first and the lives are then cut to it. A cap of -7 is refused and
    // becomes MAX_LIFE, so 11 lives shrink to MAX_LIFE as well, while with a cap of 12 the same 11
    // lives stay. Negative lives and coins become 0.
    const Case cases[] = {
        {4, 8, 950, 4, 8, 950},
        {11, 12, 0, 11, 12, 0},
        {2000000000, 8, 950, 8, 8, 950},
        {-3, 8, 950, 0, 8, 950},
        {4, 2000000000, 950, 4, Config::MAX_LIFE, 950},
        {4, 0, 950, 4, Config::MAX_LIFE, 950},
        {11, -7, 950, Config::MAX_LIFE, Config::MAX_LIFE, 950},
        {4, 8, -5, 4, 8, 0},
        {4, 8, -1e15, 4, 8, 0},
    };
    const auto levels = nlohmann::json::array({{{"loc", 1}, {"level", 1}, {"score", 500}, {"star", 3}}});
    for (const Case& c : cases) {
        // A new player for each record keeps an accepted cap or coin count from hiding a value
        // that was not written.
        newPlayer();
        const nlohmann::json progress{{"l", levels}, {"lf", c.lives}, {"max_lf", c.cap}, {"c", c.coins}};
        ConnectMobServer::saveGCData(progress);
        const User& user = *Config::iam;
        EXPECT_EQ(user.life(), c.wantLives) << progress;
        EXPECT_EQ(user.max_life, c.wantCap) << progress;
        EXPECT_EQ(user.money(), c.wantCoins) << progress;
    }
}

// Both cases finish without asking the mob server: one has no internet, the other already has a
// network code. The callback runs before AUTH_OK, and both have happened when connectLocal
// returns.
TEST_F(MobServerProfileTest, TheOfflineStartCallsBackFirstAndEndsOnceWithAuthOk) {
    struct Case {
        std::string name;
        std::string network;
        bool internet;
        bool online;
    };
    for (const Case& c :
         {Case{"device offline", "", false, false}, Case{"network code kept", "okm", true, true}}) {
        SCOPED_TRACE(c.name);
        steps.clear();
        // Starting offline shows that the second case is switched to online by the start itself.
        Config::setIsOnline(false);
        KroSocApi::network = c.network;
        ConnectMobServer::hooks().isInternet = [&] { return c.internet; };
        Connection::connectLocal([this] { steps.push_back("callback"); });
        EXPECT_THAT(steps, ElementsAre("callback", "auth_ok"));
        EXPECT_EQ(Config::isOnline(), c.online);
        ASSERT_TRUE(Config::iam);
        EXPECT_TRUE(http->sent().empty());
    }
}

// With internet and no wait-free way out, the callback still runs at once, but AUTH_OK is held
// back until the "auth_mob" request is answered.
TEST_F(MobServerProfileTest, TheOfflineStartWaitsForTheMobServersAnswer) {
    ConnectMobServer::hooks().isInternet = [] { return true; };
    Connection::connectLocal([this] { steps.push_back("callback"); });
    EXPECT_THAT(steps, ElementsAre("callback"));
    ASSERT_EQ(http->held().size(), 1u);
    EXPECT_EQ(commandOf(http->held()[0].request)["act"], "auth_mob");
    http->reply(http->held()[0].id, okReply({{"gc_sync", {{"use_local", 1}}}}));
    // The reply is delivered by the pump, so the loop has to run before the event can be expected.
    vexel::FrameLoop::instance().advance(50);
    EXPECT_THAT(steps, ElementsAre("callback", "auth_ok"));
    // A later mob-server reply reaches the same callback, but the start is over.
    ConnectMobServer::updateDataUser();
    // The first request has been answered, so the one now at the front is the update. Its reply
    // must not add a second "auth_ok".
    http->reply(http->held().at(0).id, okReply({{"gc_sync", {{"use_local", 1}}}}));
    vexel::FrameLoop::instance().advance(50);
    EXPECT_THAT(steps, ElementsAre("callback", "auth_ok"));
}

}  // namespace
}  // namespace nestora::test
